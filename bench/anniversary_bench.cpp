// The anniversary list of a full table: five persons over the 366 days from the reference date.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/five_persons.h"
#include "calendar/anniversary_list.h"
#include "calendar/date_text_settings.h"
#include "calendar/person_texts.h"
#include "platform/text/cp932.h"

namespace lumivo::bench {
namespace {

void BM_AnniversaryListFivePersons(benchmark::State& state) {
    const auto [persons, from] = FivePersonYear();
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> list = AnniversaryList(persons, from);
        lines = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AnniversaryListFivePersons)->Unit(benchmark::kMicrosecond);

// What pressing a person button computes.
void BM_DescribePerson(benchmark::State& state) {
    testing::InstallJapaneseDateTexts();
    const DaySerial on = EncodeDay(2004, 10, 18);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DescribePerson("1990/5/22", "", on));
    }
}
BENCHMARK(BM_DescribePerson);

}  // namespace
}  // namespace lumivo::bench
