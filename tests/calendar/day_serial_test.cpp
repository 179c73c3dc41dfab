/*
 * Tests the day serial, which counts days from 30 December 1899 as serial 0 and keeps the time of
 * day as a fraction. EncodeDay and TryEncodeDay are checked against an independent civil-date
 * formula for every day of years 1 to 9999. The tests also cover decoding of negative, rounded and
 * out-of-range serials, weekdays, WholeDays and Today.
 */
#include "calendar/day_serial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calendar/date_format.h"
#include "calendar/date_text_settings.h"
#include "platform/program/app_error.h"
#include "platform/time/clock.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

// Days from 1 January 1970 by the civil-date formula of the proleptic Gregorian calendar
// (era of 400 years, March-based year), written independently of the code under test.
std::int64_t CivilDays(std::int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day falls last and
    // needs no special case.
    y -= m <= 2;
    // An era of 400 years holds 146097 days, and subtracting 399 makes the division floor for
    // negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // This is the day of the March-based year. For 22 May it is (153 × 2 + 2) / 5 + 21 = 82.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1 January 1970 gives era 4 and 135080 days into it, so subtracting 4 × 146097 + 135080 =
    // 719468 makes that day 0.
    return era * 146097 + doe - 719468;
}

constexpr std::int64_t kSerialOf1970 = 25569;  // 1 January 1970

TEST(DaySerial, EveryDayOfTheYears1To9999RoundTrips) {
    // Walk the calendar by hand: each next day is the previous one plus one, and every day agrees
    // with the civil-date formula and with 1 January 1970 being a Thursday.
    int monthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the serial of 1 January of year 1. After the loop it has passed 31 December 9999.
    std::int64_t expectedSerial = -693593;
    std::string firstMismatch;
    for (int y = 1; y <= 9999 && firstMismatch.empty(); ++y) {
        monthLength[2] = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 29 : 28;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= monthLength[m]; ++d, ++expectedSerial) {
                const std::int64_t civil = CivilDays(y, m, d) + kSerialOf1970;
                const DaySerial serial = EncodeDay(y, m, d);
                // A time of day moves a negative serial away from zero.
                const CivilDate back = DecodeDay(serial < 0 ? serial - 0.75 : serial + 0.75);
                // Sunday counts as 1. Day 0 from 1970 gives (0 + 7 + 4) % 7 + 1 = 5, Thursday, and
                // the + 7 keeps negative remainders from dropping below zero.
                const int weekday = static_cast<int>(((civil - kSerialOf1970) % 7 + 7 + 4) % 7) + 1;
                if (civil != expectedSerial || serial != static_cast<double>(civil) ||
                    back != CivilDate{std::uint16_t(y), std::uint16_t(m), std::uint16_t(d)} ||
                    WeekdayOf(serial) != weekday || YearOfDay(serial) != y) {
                    firstMismatch =
                        std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
                }
            }
        }
    }
    EXPECT_EQ(firstMismatch, "");
    EXPECT_EQ(expectedSerial, 2958466);
}

TEST(DaySerial, KnownDays) {
    struct Case {
        int y, m, d;
        double serial;
    };
    for (const Case& c : {Case{1899, 12, 30, 0},
                          {1899, 12, 31, 1},
                          {1900, 1, 1, 2},
                          {1996, 5, 22, 35207},
                          {2000, 1, 1, 36526},
                          {2000, 2, 29, 36585},
                          {1, 1, 1, -693593},
                          {9999, 12, 31, 2958465}}) {
        EXPECT_EQ(EncodeDay(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    }
    // Serial 0, 30 December 1899, is a Saturday, so its weekday is 7.
    EXPECT_EQ(WeekdayOf(0), 7);
    EXPECT_EQ(WeekdayOf(35207), 4);
}

TEST(DaySerial, ImpossibleDatesAreRefused) {
    struct Case {
        int y, m, d;
    };
    for (const Case& c : {Case{2001, 2, 29},
                          {1900, 2, 29},
                          {0, 1, 1},
                          {10000, 1, 1},
                          {2000, 0, 1},
                          {2000, 13, 1},
                          {2000, 4, 31},
                          {2000, 1, 0}}) {
        // A refused date must leave the output value untouched.
        DaySerial untouched = 123;
        EXPECT_FALSE(TryEncodeDay(c.y, c.m, c.d, untouched)) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(untouched, 123);
        try {
            EncodeDay(c.y, c.m, c.d);
            ADD_FAILURE() << "no error for " << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "Invalid argument to date encode");
        }
    }
}

TEST(DaySerial, NegativeSerialsKeepTheirDayTowardZero) {
    const CivilDate dec29{1899, 12, 29};
    EXPECT_EQ(DecodeDay(-1), dec29);
    EXPECT_EQ(DecodeDay(-1.5), dec29);
    EXPECT_EQ(DecodeDay(-1.25), dec29);
    EXPECT_EQ(DecodeDay(-0.25), (CivilDate{1899, 12, 30}));
    // -1.25 is 29 December 1899 at 06:00: the day part is -1 and the time 0.25 is taken further
    // from zero.
    EXPECT_EQ(WeekdayOf(-1.25), 6);
    EXPECT_EQ(FormatDate("yyyy/mm/dd hh:nn", -1.25, SettingsFromLocale(LocaleData{})),
              "1899/12/29 06:00");

    EXPECT_EQ(DecodeDay(-693593), (CivilDate{1, 1, 1}));
    // One day before year 1 decodes to the zeroed date and weekday 0.
    EXPECT_EQ(DecodeDay(-693594), CivilDate{});
    EXPECT_EQ(DecodeDay(-1e6), CivilDate{});
    EXPECT_EQ(WeekdayOf(-693594), 0);
}

TEST(DaySerial, SerialsAreRoundedToTheNearestMillisecond) {
    constexpr double kMs = 1.0 / 86400000;
    const CivilDate may22{1996, 5, 22};
    const CivilDate may23{1996, 5, 23};
    EXPECT_EQ(DecodeDay(35208 - 1 * kMs), may22);
    EXPECT_EQ(DecodeDay(35208 - 0.6 * kMs), may22);
    EXPECT_EQ(DecodeDay(35208 - 0.4 * kMs), may23);
    // Exactly half a millisecond before midnight rounds to the even count: the next day.
    ASSERT_EQ((35208 - 0.5 * kMs) * 86400000.0, 3041971199999.5);
    EXPECT_EQ(DecodeDay(35208 - 0.5 * kMs), may23);
    EXPECT_EQ(WeekdayOf(35208 - 0.4 * kMs), 5);

    const DateTextSettings plain = SettingsFromLocale(LocaleData{});
    // The millisecond field rounds ties to even: 1.5 and 2.5 both give 2, and 3.5 gives 4.
    for (const auto& [ms, text] : {std::pair{1.5, "002"}, {2.5, "002"}, {3.5, "004"}}) {
        ASSERT_EQ(ms * kMs * 86400000.0, ms);
        EXPECT_EQ(FormatDate("zzz", ms * kMs, plain), text) << ms;
    }
}

TEST(DaySerial, OutOfRangeSerialsNeverFail) {
    for (double serial : {1e300, -1e300, std::nan(""), HUGE_VAL, 1e20}) {
        EXPECT_EQ(DecodeDay(serial), CivilDate{}) << serial;
        EXPECT_EQ(WeekdayOf(serial), 0) << serial;
    }
    // Decoding reaches past year 9999, which EncodeDay refuses.
    EXPECT_EQ(DecodeDay(2958466), (CivilDate{10000, 1, 1}));
    // The last year a date holds is 65535; later days decode to no date.
    const double lastHeld = static_cast<double>(CivilDays(65535, 12, 31) + kSerialOf1970);
    EXPECT_EQ(DecodeDay(lastHeld + 0.5), (CivilDate{65535, 12, 31}));
    EXPECT_EQ(DecodeDay(lastHeld + 1), CivilDate{});
}

TEST(DaySerial, WholeDaysTruncateTowardZero) {
    EXPECT_EQ(WholeDays(7.9), 7);
    EXPECT_EQ(WholeDays(-7.9), -7);
    EXPECT_EQ(WholeDays(-0.5), 0);
    EXPECT_EQ(WholeDays(std::nan("")), 0);
    // Beyond the int64 range the count saturates, and NaN gives 0.
    EXPECT_EQ(WholeDays(1e300), INT64_MAX);
}

TEST(DaySerial, TodayIsTheClocksDateAtMidnight) {
    const testing::FixedToday today(CivilDate{1996, 5, 22});
    EXPECT_EQ(Today(), 35207);
}

}  // namespace
}  // namespace lumivo
