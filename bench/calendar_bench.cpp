// Date text operations of the calendar core beside ICU's own formatter of the Japanese calendar.
#include <benchmark/benchmark.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "calendar/date_text_settings.h"
#include "calendar/number_text.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

// Day serial of the date every formatting benchmark uses, so the patterns are compared on the same
// input; the ICU benchmark converts it to its own time scale.
constexpr DaySerial kWednesday22May1996 = 35207;

void BM_ParseDate(benchmark::State& state) {
    // The settings are fetched once outside the loop, so only the parse is timed.
    const DateTextSettings& settings = testing::JapaneseDateTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseDate("1992/5/22", settings));
    }
}
BENCHMARK(BM_ParseDate);

void BM_FormatDateReferenceLineWithEra(benchmark::State& state) {
    const DateTextSettings& settings = testing::JapaneseDateTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDate(ReferenceDatePattern(), kWednesday22May1996, settings));
    }
}
BENCHMARK(BM_FormatDateReferenceLineWithEra);

void BM_FormatDateLongPatternWithEra(benchmark::State& state) {
    const DateTextSettings& settings = testing::JapaneseDateTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDate(LongDatePattern(), kWednesday22May1996, settings));
    }
}
BENCHMARK(BM_FormatDateLongPatternWithEra);

void BM_FormatDateAnniversaryLine(benchmark::State& state) {
    const DateTextSettings& settings = testing::JapaneseDateTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDate("yyyy/mm/dd(aaa) ", kWednesday22May1996, settings));
    }
}
BENCHMARK(BM_FormatDateAnniversaryLine);

void BM_FormatNumberGrouped(benchmark::State& state) {
    const DateTextSettings& settings = testing::JapaneseDateTexts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber("##,###", 1234567, settings));
    }
}
BENCHMARK(BM_FormatNumberGrouped);

// ICU's formatter with the same texts: 1996(平成8)年5月22日(水), in UTF-16.
void BM_IcuJapaneseCalendarFormat(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    // The ICU pattern puts the Gregorian year (r) before the era and its year (Gy), the same shape
    // as the reference line.
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("r(Gy)年M月d日(E)"),
                                 icu::Locale("ja_JP@calendar=japanese"), status);
    // GMT keeps the instant at midnight of that day, so no local time zone can turn it into
    // another date.
    format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU formatter unavailable");
        return;
    }
    // UDate counts milliseconds from 1970 GMT, so the day serial is shifted by 25569 days before
    // being scaled by U_MILLIS_PER_DAY.
    const UDate may22 = (kWednesday22May1996 - 25569) * U_MILLIS_PER_DAY;
    icu::UnicodeString text;
    for (auto _ : state) {
        // Emptied on each pass because format appends to the string it is given.
        text.remove();
        format.format(may22, text);
        benchmark::DoNotOptimize(text.getBuffer());
    }
    // The last text becomes the benchmark's label, so it can be checked against the core's own
    // output.
    std::string utf8;
    text.toUTF8String(utf8);
    state.SetLabel(utf8);
}
BENCHMARK(BM_IcuJapaneseCalendarFormat);

}  // namespace
}  // namespace lumivo
