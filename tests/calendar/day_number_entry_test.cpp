/*
 * Pins how ReadDayNumberEntry reads a day-number field. It keeps only ASCII digits, so commas,
 * signs, letters and full-width digits vanish, and reads the rest as a number. No digits or zero
 * give kFirstDay with day 1, and values up to 32767 are kAsTyped. Beyond that, values up to the
 * 32-bit limit give kOutOfRange with day 0, and larger ones give kNotANumber. Only the two errors
 * carry a message.
 */
#include "calendar/day_number_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

using Outcome = DayNumberEntry::Outcome;

TEST(DayNumberEntry, OnlyTheAsciiDigitsOfTheFieldCount) {
    const struct {
        const char* text;  // UTF-8
        Outcome outcome;
        std::int32_t day;
    } cases[] = {
        {"1000", Outcome::kAsTyped, 1000},
        {"1,000", Outcome::kAsTyped, 1000},
        {"00012", Outcome::kAsTyped, 12},
        {"1", Outcome::kAsTyped, 1},
        {"32,767", Outcome::kAsTyped, 32767},
        {"-5", Outcome::kAsTyped, 5},    // the sign is no digit
        {"1a2", Outcome::kAsTyped, 12},  // nor is a letter
        {"abc", Outcome::kFirstDay, 1},  // no digits read as 0
        {"", Outcome::kFirstDay, 1},
        {"0", Outcome::kFirstDay, 1},
        {"００７", Outcome::kFirstDay, 1},  // full-width digits are dropped
        {"日め", Outcome::kFirstDay, 1},
        {"32768", Outcome::kOutOfRange, 0},
        {"99999", Outcome::kOutOfRange, 0},
        {"2147483647", Outcome::kOutOfRange, 0},
        {"2147483648", Outcome::kNotANumber, 0},  // beyond 32 bits
        {"99999999999", Outcome::kNotANumber, 0},
    };
    for (const auto& c : cases) {
        // The UTF-8 case text goes through Sjis before reading.
        const DayNumberEntry entry = ReadDayNumberEntry(Sjis(c.text));
        EXPECT_EQ(entry.outcome, c.outcome) << c.text;
        EXPECT_EQ(entry.day, c.day) << c.text;
    }
}

TEST(DayNumberEntry, EachErrorHasItsOwnMessage) {
    const std::string notANumber = Sjis("日数は1～32767 の数値で指定して下さい");
    const std::string outOfRange = Sjis("日数は1～32767 の範囲で指定して下さい");
    EXPECT_EQ(ReadDayNumberEntry("99999999999").message(), notANumber);
    EXPECT_EQ(ReadDayNumberEntry("40000").message(), outOfRange);
    // A separator or a zero is no error, so the message is empty.
    EXPECT_EQ(ReadDayNumberEntry("1,000").message(), "");
    EXPECT_EQ(ReadDayNumberEntry("0").message(), "");
    EXPECT_EQ(DayNumberNotANumberMessage(), notANumber);
    EXPECT_EQ(DayNumberOutOfRangeMessage(), outOfRange);
}

}  // namespace
}  // namespace lumivo
