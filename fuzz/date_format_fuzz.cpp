// FormatDate with any pattern and any day serial (NaN, infinities, huge, negative, fractions),
// and the calendar conversions beneath it.
//
// Properties:
// - FormatDate never returns more than 256 bytes;
// - a serial decodes to a real month and day; one that decodes to a date of the years 1..9999
//   is that date's EncodeDay serial once rounded to whole milliseconds and cut to its day
//   toward zero, and its "yyyy/mm/dd" text parses back to that day;
// - WeekdayOf follows the seven-day cycle from day 0, a Saturday, and "aaaa" writes that
//   weekday's full name.

#include <cmath>
#include <string>

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "fuzz/fuzz_support.h"

using namespace lumivo;

namespace {

constexpr double kMsPerDay = 86400000;
constexpr std::size_t kMaxResult = 256;

// The day a serial belongs to: rounded to whole milliseconds (halves to even), then cut toward
// zero. Nothing for serials whose milliseconds do not fit 64 bits.
std::optional<double> DayOf(DaySerial serial) {
    const double ms = std::nearbyint(serial * kMsPerDay);
    if (!(std::fabs(ms) < 0x1p63)) {
        return std::nullopt;
    }
    return std::trunc(ms / kMsPerDay);
}

// 1 = Sunday .. 7 = Saturday; day 0 is a Saturday.
int ExpectedWeekday(double day) {
    const auto d = static_cast<std::int64_t>(day);
    return static_cast<int>(((d % 7) + 7 + 6) % 7) + 1;
}

void CheckCalendar(DaySerial serial, const DateTextSettings& settings) {
    const CivilDate date = DecodeDay(serial);
    if (date.year == 0) {
        LUMIVO_FUZZ_REQUIRE(date.month == 0 && date.day == 0);
        return;
    }
    LUMIVO_FUZZ_REQUIRE(date.month >= 1 && date.month <= 12);
    LUMIVO_FUZZ_REQUIRE(date.day >= 1 && date.day <= DaysInMonth(date.year, date.month));
    if (date.year > 9999) {  // past the calendar's range the date is still told, as it comes
        return;
    }
    DaySerial encoded = 0;
    LUMIVO_FUZZ_REQUIRE(TryEncodeDay(date.year, date.month, date.day, encoded));
    const auto day = DayOf(serial);
    LUMIVO_FUZZ_REQUIRE(day && encoded == *day);
    LUMIVO_FUZZ_REQUIRE(YearOfDay(serial) == date.year);
    LUMIVO_FUZZ_REQUIRE(ParseDate(FormatDate("yyyy/mm/dd", serial, settings), settings) == encoded);

    const int weekday = WeekdayOf(serial);
    LUMIVO_FUZZ_REQUIRE(weekday == ExpectedWeekday(encoded));
    LUMIVO_FUZZ_REQUIRE(FormatDate("aaaa", serial, settings) == settings.longDayNames[weekday]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetFixedToday(CivilDate{2024, 5, 22});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const DateTextSettings& settings = fuzz::SettingsFor(input.ConsumeBool());
    const DaySerial serial = fuzz::SerialFrom(input);
    const std::string pattern = input.ConsumeRemainingBytesAsString();

    LUMIVO_FUZZ_REQUIRE(FormatDate(pattern, serial, settings).size() <= kMaxResult);
    CheckCalendar(serial, settings);
    return 0;
}
