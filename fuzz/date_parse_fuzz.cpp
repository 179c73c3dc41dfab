// ParseDate and ParseDateTime on any text, with the computer's year drawn from the input.
//
// Properties:
// - ParseDate either gives a whole day of the years 1..9999 whose "yyyy/mm/dd" text parses back
//   to the same day, or refuses with exactly "'<text>' is not a valid date";
// - ParseDateTime accepts every text that ParseDate accepts, with the same day;
// - ParseDateTime gives a day of the years 1..9999 (or day 0 for a time alone) plus a time of
//   day that is a whole number of milliseconds and keeps the serial on that day, or refuses
//   with its own message.

#include <cmath>
#include <string>

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "fuzz/fuzz_support.h"
#include "platform/program/app_error.h"

using namespace lumivo;

namespace {

constexpr double kFirstDay = -693593;  // 1 January of year 1
constexpr double kLastDay = 2958465;   // 31 December 9999
constexpr double kMsPerDay = 86400000;

std::optional<DaySerial> TryParseDate(const std::string& text, const DateTextSettings& settings) {
    try {
        return ParseDate(text, settings);
    } catch (const EConvertError& error) {
        LUMIVO_FUZZ_REQUIRE(error.message() == "'" + text + "' is not a valid date");
        return std::nullopt;
    }
}

std::optional<DaySerial> TryParseDateTime(const std::string& text,
                                          const DateTextSettings& settings) {
    try {
        return ParseDateTime(text, settings);
    } catch (const EConvertError& error) {
        LUMIVO_FUZZ_REQUIRE(error.message() == "'" + text + "' is not a valid date and time");
        return std::nullopt;
    }
}

void CheckDate(DaySerial day, const DateTextSettings& settings) {
    LUMIVO_FUZZ_REQUIRE(day == std::trunc(day));
    LUMIVO_FUZZ_REQUIRE(day >= kFirstDay && day <= kLastDay);
    const auto again = TryParseDate(FormatDate("yyyy/mm/dd", day, settings), settings);
    LUMIVO_FUZZ_REQUIRE(again && *again == day);
}

void CheckDateTime(DaySerial serial) {
    LUMIVO_FUZZ_REQUIRE(std::isfinite(serial));
    const double day = std::trunc(serial);
    LUMIVO_FUZZ_REQUIRE(day >= kFirstDay && day <= kLastDay);
    // Whole milliseconds as far as a serial of year 9999 can tell (its last bit is 0.04 ms).
    const double ms = std::fabs(serial - day) * kMsPerDay;
    LUMIVO_FUZZ_REQUIRE(std::fabs(ms - std::nearbyint(ms)) < 0.1);
    LUMIVO_FUZZ_REQUIRE(std::nearbyint(ms) < kMsPerDay);
    LUMIVO_FUZZ_REQUIRE(DecodeDay(serial) == DecodeDay(day));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const DateTextSettings& settings = fuzz::SettingsFor(input.ConsumeBool());
    const int year = input.ConsumeIntegralInRange(1, 9999);
    SetFixedToday(CivilDate{year, 1, 1});
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto date = TryParseDate(text, settings);
    if (date) {
        CheckDate(*date, settings);
    }
    const auto dateTime = TryParseDateTime(text, settings);
    if (date) {
        LUMIVO_FUZZ_REQUIRE(dateTime && *dateTime == *date);
    }
    if (dateTime) {
        CheckDateTime(*dateTime);
    }
    return 0;
}
