/*
 * Reads the day-number field's text into an outcome and a day, and builds the two range messages
 * once. ReadDayNumberEntry keeps only the ASCII digits, parses them, and sorts the value into one
 * of four outcomes; message() maps the two error outcomes to their messages.
 */
#include "calendar/day_number_entry.h"

#include "calendar/number_text.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// "日数は1～32767 の" + ending.
std::string RangeMessage(const char* ending) {
    // The bounds are inserted from the constants, so the messages follow any change to them.
    return Sjis("日数は") + IntegerText(kFirstDayNumber) + Sjis("～") +
           IntegerText(kLastDayNumber) + Sjis(ending);
}

std::string AsciiDigits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // No digits gives "0", which parses cleanly and then falls to kFirstDay.
    return digits.empty() ? std::string("0") : digits;
}

}  // namespace

const std::string& DayNumberNotANumberMessage() {
    // Built on the first call and reused afterwards.
    static const std::string message = RangeMessage(" の数値で指定して下さい");
    return message;
}

const std::string& DayNumberOutOfRangeMessage() {
    static const std::string message = RangeMessage(" の範囲で指定して下さい");
    return message;
}

const std::string& DayNumberEntry::message() const {
    static const std::string none;
    switch (outcome) {
        case Outcome::kNotANumber:
            return DayNumberNotANumberMessage();
        case Outcome::kOutOfRange:
            return DayNumberOutOfRangeMessage();
        case Outcome::kAsTyped:
        case Outcome::kFirstDay:
            break;
    }
    return none;
}

DayNumberEntry ReadDayNumberEntry(std::string_view fieldText) {
    using Outcome = DayNumberEntry::Outcome;
    std::int32_t value = 0;
    try {
        // For example, "1,234" becomes "1234", which gives 1234 and kAsTyped; "-5" reads as 5,
        // because the sign is dropped.
        value = ParseInteger(AsciiDigits(fieldText));
    } catch (const EConvertError&) {
        // Any conversion error counts as not a number.
        return {Outcome::kNotANumber, 0};
    }
    if (value < kFirstDayNumber) {
        // Only 0 can reach this branch, because the digits carry no sign.
        return {Outcome::kFirstDay, kFirstDayNumber};
    }
    if (value > kLastDayNumber) {
        return {Outcome::kOutOfRange, 0};
    }
    return {Outcome::kAsTyped, value};
}

}  // namespace lumivo
