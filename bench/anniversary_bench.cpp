// The anniversary list of a full table: five persons over the 366 days from the reference date.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/date_text_settings.h"
#include "calendar/person_texts.h"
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

void BM_AnniversaryListFivePersons(benchmark::State& state) {
    InstallJapanese();
    const std::vector<AnniversaryPerson> persons = FivePersons();
    const DaySerial from = EncodeDay(2005, 1, 1);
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
    InstallJapanese();
    const DaySerial on = EncodeDay(2004, 10, 18);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DescribePerson("1990/5/22", "", on));
    }
}
BENCHMARK(BM_DescribePerson);

}  // namespace
}  // namespace lumivo
