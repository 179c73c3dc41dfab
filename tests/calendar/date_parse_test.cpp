/*
 * Tests ParseDate and ParseDateTime under the fall-back settings, with today fixed at 15 June
 * 2024. The cases cover accepted and refused date shapes, the two-digit-year window that follows
 * the clock, year-less dates, times with 12-hour markers and the locale's own markers. Refusals
 * are expected as EConvertError, and the helpers check that the message quotes the input.
 */
#include "calendar/date_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calendar/date_text_settings.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

// The serial of 22 May 1992.
constexpr double kMay22Of1992 = 33746;

const DateTextSettings& FallBackTexts() {
    return testing::FallBackDateTexts();
}

class DateParse : public ::testing::Test {
  protected:
    // Each test starts from this date, and SetFixedToday can move it within a test.
    testing::FixedToday today_{CivilDate{2024, 6, 15}};
};

// Turns a refusal into nullopt so that cases can compare results, after checking that the message
// quotes the text exactly.
std::optional<DaySerial> TryParseDate(const std::string& text) {
    try {
        return ParseDate(text, FallBackTexts());
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'" + text + "' is not a valid date");
        return std::nullopt;
    }
}

std::optional<DaySerial> TryParseDateTime(const std::string& text,
                                          const DateTextSettings& settings = FallBackTexts()) {
    try {
        return ParseDateTime(text, settings);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'" + text + "' is not a valid date and time");
        return std::nullopt;
    }
}

TEST_F(DateParse, AcceptedDates) {
    const struct {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"1992/5/22", 1992, 5, 22},    {"1992/05/22", 1992, 5, 22},
        {"1992/005/022", 1992, 5, 22}, {"  1992 /  5 / 22  ", 1992, 5, 22},
        {"1992/5/22/", 1992, 5, 22},   {"1992/5/22 / ", 1992, 5, 22},
        {"5/22", 2024, 5, 22},         {" 5 / 22 ", 2024, 5, 22},
        {"92/5/22", 1992, 5, 22},      {"74/5/22", 1974, 5, 22},
        {"73/5/22", 2073, 5, 22},      {"1/2/3", 2001, 2, 3},
        {"0/1/1", 2000, 1, 1},         {"00/1/1", 2000, 1, 1},
        {"092/5/22", 92, 5, 22},       {"0092/5/22", 92, 5, 22},
        {"01990/1/2", 1990, 1, 2},     {"2000/2/29", 2000, 2, 29},
        {"9999/12/31", 9999, 12, 31},  {"0001/1/1", 1, 1, 1},
    };
    // With today in 2024 and a window of 50, a one- or two-digit year lands at or after 1974: 74
    // is 1974 and 73 is 2073. Three or more digits are taken as written, so 092 is year 92 and
    // 01990 is 1990. A single trailing slash is accepted only after a full date.
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseDate(c.text), EncodeDay(c.y, c.m, c.d)) << c.text;
    }
    EXPECT_EQ(ParseDate("1992/5/22", FallBackTexts()), kMay22Of1992);
}

TEST_F(DateParse, RefusedDates) {
    for (const std::string text :
         {"", "   ", "5/22/", "1992-5-22", "1992.5.22", "1992/5/22 10:00", "1991/2/29", "1992/13/1",
          "0000/1/1", "12345/1/1", "1992/5", "1992//5/22", "/5/22", "1992/5/22//", "\t1992/5/22",
          "1992/5/22\t", "5", "abc", "1992/5/22x"}) {
        EXPECT_EQ(TryParseDate(text), std::nullopt) << text;
    }
    // Full-width digits and slash.
    for (const std::string& text : {Sjis("１９９２/5/22"), Sjis("1992／5／22")}) {
        EXPECT_EQ(TryParseDate(text), std::nullopt);
    }
}

// In 2041 the lower limit becomes 1991, so 90 turns into 2090 while 91 stays 1991.
TEST_F(DateParse, TwoDigitYearsFollowTheClocksYearAtTheMomentOfParsing) {
    EXPECT_EQ(ParseDate("74/1/1", FallBackTexts()), EncodeDay(1974, 1, 1));
    EXPECT_EQ(ParseDate("90/1/1", FallBackTexts()), EncodeDay(1990, 1, 1));
    SetFixedToday(CivilDate{2041, 1, 1});
    EXPECT_EQ(ParseDate("90/1/1", FallBackTexts()), EncodeDay(2090, 1, 1));
    EXPECT_EQ(ParseDate("91/1/1", FallBackTexts()), EncodeDay(1991, 1, 1));
    EXPECT_EQ(ParseDate("5/22", FallBackTexts()), EncodeDay(2041, 5, 22));
}

// A year-less date takes the current year, and 2041 has no 29 February.
TEST_F(DateParse, MonthDayOfALeapDayDependsOnTheCurrentYear) {
    EXPECT_EQ(TryParseDate("2/29"), EncodeDay(2024, 2, 29));
    SetFixedToday(CivilDate{2041, 3, 1});
    EXPECT_EQ(TryParseDate("2/29"), std::nullopt);
}

TEST_F(DateParse, DatesAndTimes) {
    constexpr double kHour = 1.0 / 24;
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1992/5/22", kMay22Of1992},
        {"1992/5/22 10:00", kMay22Of1992 + 10 * kHour},
        {"1992/5/22 PM 3:30", kMay22Of1992 + 15.5 * kHour},
        {"1992/5/22 3:30 pm", kMay22Of1992 + 15.5 * kHour},
        {"1992/5/22 am 12:15", kMay22Of1992 + 0.25 * kHour},
        {"1992/5/22 12:00 PM", kMay22Of1992 + 12 * kHour},
        {"1992/5/22 23:59:59", kMay22Of1992 + (86399.0 / 86400)},
        {"1992/5/22 0:00:01.5", kMay22Of1992 + 1.005 / 86400},
        {"1992/5/22 10:00  ", kMay22Of1992 + 10 * kHour},
        {"12:30", 0.5 + 0.5 * kHour},
        {" 12 : 30 ", 0.5 + 0.5 * kHour},
        {"1899/12/29 6:00", -1.25},
    };
    // The marker may come before or after the time, and 12 am is midnight. The digits after the
    // seconds count milliseconds, so 1.5 reads as 1.005 seconds. A time on a negative date moves
    // the serial further from zero, so 29 December 1899 at 06:00 is -1 - 0.25.
    for (const auto& c : cases) {
        const auto result = TryParseDateTime(c.text);
        ASSERT_TRUE(result) << c.text;
        EXPECT_NEAR(*result, c.expected, 1e-9) << c.text;
    }
}

TEST_F(DateParse, RefusedDatesAndTimes) {
    for (const std::string text :
         {"", "1992/5/22 13:00 PM", "1992/5/22 0:30 am", "1992/5/22 24:00", "1992/5/22 10:60",
          "1992/5/22 10:00:60", "1992/5/22 10:00:00.1000", "1992/5/22 10",
          "1992/5/22 10:", "1992/5/22 10:00:", "1992/5/22 10:00 x", "1992/5/22 10:00 10:00",
          "10:00 1992/5/22", "1992/13/1 10:00", "pm", "5/22/"}) {
        // With a marker the hour must be 1 to 12. Otherwise the limits are 23, 59 and 59, with at
        // most three fraction digits. No part may end in a colon, and the time cannot come before
        // the date.
        EXPECT_EQ(TryParseDateTime(text), std::nullopt) << text;
    }
}

// The Japanese settings bring their own morning and afternoon markers, written before the time.
TEST_F(DateParse, TimeMarkersOfTheLocale) {
    const DateTextSettings& japanese = testing::JapaneseDateTexts();
    const auto afternoon = TryParseDateTime(Sjis("1992/5/22 午後3:30"), japanese);
    ASSERT_TRUE(afternoon);
    EXPECT_NEAR(*afternoon, kMay22Of1992 + 15.5 / 24, 1e-9);
    const auto morning = TryParseDateTime(Sjis("午前 11:00"), japanese);
    ASSERT_TRUE(morning);
    EXPECT_NEAR(*morning, 11.0 / 24, 1e-9);
    // The literal AM/PM markers are always understood.
    const auto pm = TryParseDateTime("1992/5/22 3:30 PM", japanese);
    ASSERT_TRUE(pm);
    EXPECT_NEAR(*pm, kMay22Of1992 + 15.5 / 24, 1e-9);
}

}  // namespace
}  // namespace lumivo
