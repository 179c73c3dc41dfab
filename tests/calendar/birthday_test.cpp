/*
 * Exercises the birthday arithmetic on day serials: the day number of a life, age in years and
 * months with its normalizing step, the zodiac animal of the birth year, the Western sign of the
 * birth day and the date of a given day number. Dates are built with EncodeDay, and the expected
 * texts are UTF-8 literals passed through Sjis before comparing.
 */
#include "calendar/birthday.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

class Birthday : public ::testing::Test {};

// The day number is the difference plus one, so the day before birth is 0 and two days before is
// -1. 22 May 1990 and 18 October 2004 are 5263 days apart, which gives 5264.
TEST_F(Birthday, DayNumberCountsTheBirthdayAsDayOne) {
    const DaySerial born = EncodeDay(1990, 5, 22);
    EXPECT_EQ(DaysLivedOn(born, born), 1);
    EXPECT_EQ(DaysLivedOn(born, born + 1), 2);
    EXPECT_EQ(DaysLivedOn(born, born - 1), 0);
    EXPECT_EQ(DaysLivedOn(born, born - 2), -1);
    EXPECT_EQ(DaysLivedOn(born, EncodeDay(2004, 10, 18)), 5264);
}

TEST_F(Birthday, DayNumberTruncatesTheFractionTowardZero) {
    const DaySerial born = EncodeDay(2000, 1, 1) + 0.75;  // a birthday with a time of day
    EXPECT_EQ(DaysLivedOn(born, born - 1.5), 0);          // -0.5 days: zero, not -1
    EXPECT_EQ(DaysLivedOn(born, born - 2.25), -1);        // -1.25 days
    EXPECT_EQ(DaysLivedOn(born, born + 0.9), 1);
    // Serial -693593 to 2958465 is 3652058 days apart, plus one for the first day.
    EXPECT_EQ(DaysLivedOn(EncodeDay(1, 1, 1), EncodeDay(9999, 12, 31)), 3652059);
}

// Months count whole calendar months, less one when the day of month is before the birth day, and
// a negative month count then borrows a year. For example, 31 December 2000 to 1 January 2001 is 1
// year and -11 months, less one since 1 < 31, giving 1 year and -12 months, which normalizes to 0
// and 0.
TEST_F(Birthday, AgeInYearsAndMonths) {
    const struct {
        CivilDate born;
        CivilDate on;
        Age age;
    } cases[] = {
        {{1990, 5, 22}, {2004, 10, 18}, {14, 4}}, {{1990, 5, 22}, {2004, 5, 21}, {13, 11}},
        {{1990, 5, 22}, {2004, 5, 22}, {14, 0}},  {{1990, 5, 22}, {1990, 5, 22}, {0, 0}},
        {{1990, 5, 22}, {1990, 5, 21}, {-1, 11}}, {{2010, 5, 22}, {2010, 1, 1}, {-1, 7}},
        {{2000, 1, 31}, {2000, 2, 29}, {0, 0}},  // a new month only on day 31 or later
        {{2000, 1, 31}, {2000, 3, 31}, {0, 2}},   {{2000, 2, 29}, {2001, 2, 28}, {0, 11}},
        {{2000, 12, 31}, {2001, 1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        const DaySerial born = EncodeDay(c.born.year, c.born.month, c.born.day);
        const DaySerial on = EncodeDay(c.on.year, c.on.month, c.on.day);
        const Age age = ComputeAge(born, on);
        EXPECT_EQ(age, c.age) << c.on.year << "/" << c.on.month << "/" << c.on.day << ": "
                              << age.years << " " << age.months;
    }
}

TEST_F(Birthday, NormalizeMovesNegativeMonthsOnce) {
    // Borrowing a year adds 12 to the months, so -12 lands exactly on {2, 0}.
    Age age{3, -12};
    NormalizeAge(age);
    EXPECT_EQ(age, (Age{2, 0}));
    age = {3, -13};  // only once: still negative
    NormalizeAge(age);
    EXPECT_EQ(age, (Age{2, -1}));
    age = {3, 5};
    NormalizeAge(age);
    EXPECT_EQ(age, (Age{3, 5}));
}

TEST_F(Birthday, AnimalOfTheBirthYear) {
    const struct {
        std::uint16_t year;
        const char* text;
    } cases[] = {
        {1984, "子(ね･ねずみ)年"}, {1996, "子(ね･ねずみ)年"}, {2008, "子(ね･ねずみ)年"},
        {2020, "子(ね･ねずみ)年"}, {1985, "丑(うし)年"},      {1986, "寅(とら)年"},
        {1987, "卯(う･うさぎ)年"}, {1988, "辰(たつ)年"},      {1989, "巳(み･へび)年"},
        {1990, "午(うま)年"},      {2003, "未(ひつじ)年"},    {2004, "申(さる)年"},
        {2005, "酉(とり)年"},      {2006, "戌(いぬ)年"},      {2007, "亥(い･いのしし)年"},
    };
    for (const auto& c : cases) {
        // Only the year decides the animal, so the last day of each year is used, and years twelve
        // apart share one.
        EXPECT_EQ(EtoOf(EncodeDay(c.year, 12, 31)), Sjis(c.text)) << c.year;
    }
    // The dot is the one-byte half-width middle dot.
    EXPECT_EQ(EtoOf(EncodeDay(2008, 1, 1)),
              "\x8e\x71(\x82\xcb\xa5\x82\xcb\x82\xb8\x82\xdd)\x94\x4e");
}

TEST_F(Birthday, ZodiacSignOfTheBirthday) {
    const struct {
        std::uint16_t month, day;
        const char* text;
    } cases[] = {
        {1, 1, "山羊(やぎ)座"},       {1, 19, "山羊(やぎ)座"},     {1, 20, "水瓶(みずがめ)座"},
        {2, 18, "水瓶(みずがめ)座"},  {2, 19, "魚(うお)座"},       {2, 29, "魚(うお)座"},
        {3, 20, "魚(うお)座"},        {3, 21, "牡羊(おひつじ)座"}, {4, 19, "牡羊(おひつじ)座"},
        {4, 20, "牡牛(おうし)座"},    {5, 20, "牡牛(おうし)座"},   {5, 21, "双子(ふたご)座"},
        {5, 22, "双子(ふたご)座"},    {6, 21, "双子(ふたご)座"},   {6, 22, "蟹(かに)座"},
        {7, 22, "蟹(かに)座"},        {7, 23, "獅子(しし)座"},     {8, 21, "獅子(しし)座"},
        {8, 22, "乙女(おとめ)座"},    {9, 22, "乙女(おとめ)座"},   {9, 23, "天秤(てんびん)座"},
        {10, 23, "天秤(てんびん)座"}, {10, 24, "蠍(さそり)座"},    {11, 22, "蠍(さそり)座"},
        {11, 23, "射手(いて)座"},     {12, 21, "射手(いて)座"},    {12, 22, "山羊(やぎ)座"},
        {12, 25, "山羊(やぎ)座"},     {12, 31, "山羊(やぎ)座"},
    };
    // Both sides of each sign boundary are checked in the leap year 2000, so that 29 February
    // exists.
    for (const auto& c : cases) {
        EXPECT_EQ(ConstellationOf(EncodeDay(2000, c.month, c.day)), Sjis(c.text))
            << c.month << "/" << c.day;
    }
    // A time alone is a serial on 30 December 1899.
    EXPECT_EQ(ConstellationOf(0.5208333), Sjis("山羊(やぎ)座"));
}

TEST_F(Birthday, DateOfDayN) {
    const DaySerial born = EncodeDay(1990, 5, 22);
    EXPECT_EQ(DateOfDay(born, 1), born);
    // DateOfDay(born, n) is born + n - 1, so day 1000 is 999 days on.
    EXPECT_EQ(DateOfDay(born, 1000), EncodeDay(1993, 2, 14));
    EXPECT_EQ(DateOfDay(born, 0), born - 1);
    EXPECT_EQ(DateOfDay(born + 0.5, 2), born + 1.5);  // no truncation
}

}  // namespace
}  // namespace lumivo
