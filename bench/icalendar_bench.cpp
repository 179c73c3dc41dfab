// The five-person anniversary list exported as an iCalendar file, against the same list as the
// text the anniversary window saves. Both include building the list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/date_text_settings.h"
#include "calendar/icalendar.h"
#include "platform/cp932.h"
#include "platform/locale_data.h"

namespace lumivo {
namespace {

void InstallJapanese() {
    static const DateTextSettings settings = [] {
        DateTextSettings s = SettingsFromLocale(LoadLocaleData("ja_JP"));
        FixProgramEntries(s);
        return s;
    }();
    InstallDateTextSettings(settings);
}

std::vector<AnniversaryPerson> FivePersons() {
    return {
        {Sjis("太郎くん"), "1990/5/22"},    {Sjis("次郎くん"), "1993/5/4"},
        {Sjis("花子ちゃん"), "1995/12/25"}, {Sjis("一郎"), "1960/2/29"},
        {Sjis("桜"), "2004/4/1"},
    };
}

void BM_TextListFivePersons(benchmark::State& state) {
    InstallJapanese();
    const std::vector<AnniversaryPerson> persons = FivePersons();
    const DaySerial from = EncodeDay(2005, 1, 1);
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
    InstallJapanese();
    const std::vector<AnniversaryPerson> persons = FivePersons();
    const DaySerial from = EncodeDay(2005, 1, 1);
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
}  // namespace lumivo
