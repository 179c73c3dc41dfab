// The five-person anniversary list exported as an iCalendar file, against the same list as the
// text the anniversary window saves. Both include building the list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/five_persons.h"
#include "calendar/anniversary_list.h"
#include "calendar/date_text_settings.h"
#include "calendar/icalendar.h"
#include "platform/text/cp932.h"

namespace lumivo::bench {
namespace {

void BM_TextListFivePersons(benchmark::State& state) {
    const auto [persons, from] = FivePersonYear();
    for (auto _ : state) {
        std::string text;
        for (const std::string& line : AnniversaryList(persons, from)) {
            text += line;
            text += "\r\n";
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_TextListFivePersons)->Unit(benchmark::kMicrosecond);

void BM_ICalendarFivePersons(benchmark::State& state) {
    const auto [persons, from] = FivePersonYear();
    const UtcDateTime stamp{2005, 1, 1, 0, 0, 0};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = ICalendarText(Anniversaries(persons, from), persons, stamp);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ICalendarFivePersons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumivo::bench
