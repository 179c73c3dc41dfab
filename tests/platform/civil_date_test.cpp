#include "platform/time/civil_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lumivo {
namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::string Text(const CivilDate& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" +
           std::to_string(date.day);
}

// Walks the calendar by hand from 1 January of year `from` (counted as `firstDay`) to the end of
// year `to`: each next day is the previous one plus one, both ways. Returns the first day that
// disagrees, empty when none; `end` gets the count of the day after the walk.
std::string FirstMismatch(int from, int to, std::int64_t firstDay, std::int64_t& end) {
    int monthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t expected = firstDay;
    for (int y = from; y <= to; ++y) {
        monthLength[2] = IsLeap(y) ? 29 : 28;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= monthLength[m]; ++d, ++expected) {
                const CivilDate date{y, m, d};
                if (DaysFromCivil(y, m, d) != expected || CivilFromDays(expected) != date) {
                    return Text(date);
                }
            }
        }
    }
    end = expected;
    return "";
}

TEST(CivilDate, EveryDayOfTheYears1To9999CountsOnByOne) {
    // 1 January of year 1 is day 1 of the day serials (-693593 from 30 December 1899, which is
    // 25569 days before 1970).
    std::int64_t end = 0;
    EXPECT_EQ(FirstMismatch(1, 9999, -693593 - 25569, end), "");
    EXPECT_EQ(end, 2958466 - 25569);  // 1 January 10000
}

TEST(CivilDate, KnownDays) {
    struct Case {
        CivilDate date;
        std::int64_t days;
    };
    for (const Case& c : {Case{{1970, 1, 1}, 0},
                          {{1969, 12, 31}, -1},
                          {{1899, 12, 30}, -25569},
                          {{2000, 2, 29}, 11016},
                          {{2000, 3, 1}, 11017},
                          {{1900, 3, 1}, -25508},  // 1900 has no 29 February
                          {{0, 3, 1}, -719468},    // year 0 (1 BC) is a leap year
                          {{0, 2, 29}, -719469},
                          {{-1, 12, 31}, -719529}}) {
        EXPECT_EQ(DaysFromCivil(c.date.year, c.date.month, c.date.day), c.days) << Text(c.date);
        EXPECT_EQ(CivilFromDays(c.days), c.date) << c.days;
    }
}

TEST(CivilDate, ADayPastTheMonthsEndCountsOn) {
    EXPECT_EQ(CivilFromDays(DaysFromCivil(2023, 4, 31)), (CivilDate{2023, 5, 1}));
    EXPECT_EQ(CivilFromDays(DaysFromCivil(2023, 2, 29)), (CivilDate{2023, 3, 1}));
    EXPECT_EQ(CivilFromDays(DaysFromCivil(2024, 2, 31)), (CivilDate{2024, 3, 2}));
}

TEST(CivilDate, FarYearsAndTheEndsOfTheStatedRange) {
    std::int64_t end = 0;
    // Whole 400-year cycles before year 0 and beyond 65535 repeat the same walk.
    EXPECT_EQ(FirstMismatch(-800, -399, DaysFromCivil(-800, 1, 1), end), "");
    EXPECT_EQ(FirstMismatch(65535, 65536, DaysFromCivil(65535, 1, 1), end), "");
    struct Case {
        std::int64_t days;
        CivilDate date;
    };
    for (const Case& c : {Case{-700'000'000'000LL, {-1'916'532'935, 2, 9}},
                          {700'000'000'000LL, {1'916'536'874, 11, 22}}}) {
        EXPECT_EQ(CivilFromDays(c.days), c.date) << c.days;
        EXPECT_EQ(DaysFromCivil(c.date.year, c.date.month, c.date.day), c.days) << c.days;
    }
}

}  // namespace
}  // namespace lumivo
