#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivo {

// The day numbers the spinner and the command line take: a signed 16-bit position, from 1.
constexpr std::int32_t kFirstDayNumber = 1;
constexpr std::int32_t kLastDayNumber = 32767;

// The number pattern of the day-number field ("1,234").
constexpr std::string_view kDayNumberFieldPattern = "##,##0";

// "日数は1～32767 の数値で指定して下さい" and "日数は1～32767 の範囲で指定して下さい" (code page
// 932).
const std::string& DayNumberNotANumberMessage();
const std::string& DayNumberOutOfRangeMessage();

// What Enter in the day-number field makes of the field's text. Only the ASCII digits of the
// text count, in order (separators, signs, full-width digits and the rest are dropped); no
// digits at all read as 0.
struct DayNumberEntry {
    enum class Outcome {
        kAsTyped,     // 1..32767: the field keeps its text and the spinner reads its day from it
        kFirstDay,    // 0: the field is set to day 1, without a message
        kNotANumber,  // too many digits for a 32-bit number: the not-a-number message
        kOutOfRange,  // above 32767: the out-of-range message
    };
    Outcome outcome;
    std::int32_t day;  // the digits' number with kAsTyped, 1 with kFirstDay, 0 otherwise

    // The message the user is shown: empty unless the outcome is one of the two errors.
    const std::string& message() const;
};

// fieldText: code page 932 (a trail byte is never an ASCII digit) or any ASCII-based text.
DayNumberEntry ReadDayNumberEntry(std::string_view fieldText);

}  // namespace lumivo
