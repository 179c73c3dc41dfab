/*
 * Tests AnniversaryList and Anniversaries with Japanese date texts, which the fixture installs
 * before each test. Person turns UTF-8 literals into code page 932, the form the functions take,
 * and Lines turns their output back into UTF-8 so it compares with readable literals. The cases
 * cover hundredth-day and birthday lines within a 366-day window, leap-day birthdays, births after
 * the start date, order within a day, a rejected date, the fields of each Anniversary, and the
 * number of days asked for.
 */
#include "calendar/anniversary_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

class AnniversaryListJapanese : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }
};

AnniversaryPerson Person(const char* name, const char* birthday) {
    return {Sjis(name), Sjis(birthday)};
}

std::vector<std::string> Lines(const std::vector<AnniversaryPerson>& persons, DaySerial from) {
    std::vector<std::string> utf8;
    for (const std::string& line : AnniversaryList(persons, from)) {
        utf8.push_back(Cp932ToUtf8(line));
    }
    return utf8;
}

using Expected = std::vector<std::string>;

// The birth day counts as day 1. 2005/3/3 is day 5,400, and 80 days later 2005/5/22 is day 5,480:
// 15 years of 365 days plus 4 leap days is 5,479, plus 1.
TEST_F(AnniversaryListJapanese, HundredthDaysAndTheBirthdayOfAYear) {
    EXPECT_EQ(Lines({Person("太郎くん", "1990/5/22")}, EncodeDay(2005, 1, 1)),
              (Expected{
                  "2005/03/03(木) 太郎くん 5,400日め",
                  "2005/05/22(日) 太郎くん 5,480日め 15才誕生日",
                  "2005/06/11(土) 太郎くん 5,500日め",
                  "2005/09/19(月) 太郎くん 5,600日め",
                  "2005/12/28(水) 太郎くん 5,700日め",
              }));
}

// 2006/1/1 is day 2,193: six years from 2000/1/1 are 2,192 days, 2000 and 2004 being leap years,
// plus 1 for the birth day.
TEST_F(AnniversaryListJapanese, WindowOf366DaysFromTheTruncatedReferenceDate) {
    // From 1 January of a common year the window reaches 1 January of the next; the time of
    // day of the reference date does not move it.
    EXPECT_EQ(Lines({Person("元日", "2000/1/1")}, EncodeDay(2005, 1, 1) + 0.9),
              (Expected{
                  "2005/01/01(土) 元日 1,828日め 5才誕生日",
                  "2005/03/14(月) 元日 1,900日め",
                  "2005/06/22(水) 元日 2,000日め",
                  "2005/09/30(金) 元日 2,100日め",
                  "2006/01/01(日) 元日 2,193日め 6才誕生日",
              }));
}

// In the window from 2005/1/1 no 29 February occurs, so no birthday line appears. From 2007/6/1
// the window reaches 2008/2/29, which is day 2,923: 8×365 + 2 leap days + 1.
TEST_F(AnniversaryListJapanese, TwentyNinthOfFebruaryOnlyInALeapYear) {
    const std::vector<AnniversaryPerson> leap = {Person("閏", "2000/2/29")};
    for (const std::string& line : Lines(leap, EncodeDay(2005, 1, 1))) {
        EXPECT_EQ(line.find("才誕生日"), std::string::npos) << line;
    }
    EXPECT_EQ(Lines(leap, EncodeDay(2007, 6, 1)), (Expected{
                                                      "2007/07/21(土) 閏 2,700日め",
                                                      "2007/10/29(月) 閏 2,800日め",
                                                      "2008/02/06(水) 閏 2,900日め",
                                                      "2008/02/29(金) 閏 2,923日め 8才誕生日",
                                                      "2008/05/16(金) 閏 3,000日め",
                                                  }));
}

// 2004/11/29 lies 101 days before the birth, so it is day −100, written with the minus after the
// name. The day before the birth is day 0, the birth day is day 1 with age 0, and 2005/6/17 is day
// 100.
TEST_F(AnniversaryListJapanese, FutureBirthGivesDayZeroAndDayOne) {
    const Expected lines = Lines({Person("花子", "2005/3/10")}, EncodeDay(2004, 11, 1));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Expected(lines.begin(), lines.begin() + 4), (Expected{
                                                              "2004/11/29(月) 花子- 100日め",
                                                              "2005/03/09(水) 花子 0日め",
                                                              "2005/03/10(木) 花子 1日め 0才誕生日",
                                                              "2005/06/17(金) 花子 100日め",
                                                          }));
}

// Both persons share 22 May, so the two birthday lines fall on one day and keep the order of the
// person list.
TEST_F(AnniversaryListJapanese, PersonsInTableOrderWithinADay) {
    const Expected lines =
        Lines({Person("兄", "1990/5/22"), Person("弟", "1995/5/22")}, EncodeDay(2005, 5, 22));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2005/05/22(日) 兄 5,480日め 15才誕生日");
    EXPECT_EQ(lines[1], "2005/05/22(日) 弟 3,654日め 10才誕生日");
}

// 2095/1/1 is both day 34,700 (95×365 + 24 leap days + 1) and the 95th birthday; the hundredth-day
// line comes before the birthday line.
TEST_F(AnniversaryListJapanese, HundredthDayBeforeTheBirthdayLineOfTheSameDay) {
    const Expected lines = Lines({Person("百", "2000/1/1")}, EncodeDay(2095, 1, 1));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(Expected(lines.begin(), lines.begin() + 2),
              (Expected{
                  "2095/01/01(土) 百 34,700日め",
                  "2095/01/01(土) 百 34,700日め 95才誕生日",
              }));
}

// The second person's 30 February throws EConvertError out of the whole call, so no list comes
// back, not even for the valid first person.
TEST_F(AnniversaryListJapanese, RejectedBirthdayAbandonsTheList) {
    try {
        AnniversaryList({Person("太郎くん", "1990/5/22"), Person("次郎", "1990/2/30")},
                        EncodeDay(2005, 1, 1));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'1990/2/30' is not a valid date");
    }
}

TEST_F(AnniversaryListJapanese, EveryLineCarriesItsFigures) {
    const std::vector<AnniversaryPerson> persons = {Person("兄", "1990/5/22"),
                                                    Person("花子", "2005/3/10")};
    const std::vector<Anniversary> list = Anniversaries(persons, EncodeDay(2005, 3, 9), 2);
    // An age of −1 marks a day before the birth. From 2005/3/9 over 2 days, only 花子's day 0 and
    // birthday fall inside; 兄's next hundredth day is 6/11.
    struct Expect {
        CivilDate date;
        std::size_t person;
        AnniversaryKind kind;
        std::int32_t dayNumber;
        std::int32_t age;
        const char* text;
    } expected[] = {
        {{2005, 3, 9}, 1, AnniversaryKind::HundredthDay, 0, -1, "花子 0日め"},
        {{2005, 3, 10}, 1, AnniversaryKind::Birthday, 1, 0, "花子 1日め 0才誕生日"},
    };
    ASSERT_EQ(list.size(), std::size(expected));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].date, expected[i].date);
        EXPECT_EQ(list[i].day, WholeDays(EncodeDay(expected[i].date.year, expected[i].date.month,
                                                   expected[i].date.day)));
        EXPECT_EQ(list[i].person, expected[i].person);
        EXPECT_EQ(list[i].born, (CivilDate{2005, 3, 10}));
        EXPECT_EQ(list[i].kind, expected[i].kind);
        EXPECT_EQ(list[i].dayNumber, expected[i].dayNumber);
        EXPECT_EQ(list[i].age, expected[i].age);
        EXPECT_EQ(Cp932ToUtf8(list[i].text()), expected[i].text);
    }
    // A hundredth day carries the whole years reached on it.
    const std::vector<Anniversary> taro = Anniversaries(persons, EncodeDay(2005, 6, 11), 1);
    ASSERT_EQ(taro.size(), 1u);
    EXPECT_EQ(Cp932ToUtf8(taro[0].line), "2005/06/11(土) 兄 5,500日め");
    EXPECT_EQ(taro[0].age, 15);
}

// The window counts from the first day itself: 3/3 through 5/21 is 80 days, so the 5/22 birthday
// comes inside only when the start moves one day later. A 366-day window matches AnniversaryList.
TEST_F(AnniversaryListJapanese, TheListCoversTheDaysAskedFor) {
    const std::vector<AnniversaryPerson> taro = {Person("太郎くん", "1990/5/22")};
    const DaySerial from = EncodeDay(2005, 3, 3);
    EXPECT_EQ(Anniversaries(taro, from, 1).size(), 1u);       // 5,400th day on the first
    EXPECT_EQ(Anniversaries(taro, from, 80).size(), 1u);      // 05/21 is the 80th day
    EXPECT_EQ(Anniversaries(taro, from + 1, 80).size(), 1u);  // 05/22, the birthday, now inside
    EXPECT_EQ(Anniversaries(taro, from, 366).size(), AnniversaryList(taro, from).size());
}

// An empty person list gives an empty list, not an error.
TEST_F(AnniversaryListJapanese, NoPersonsNoLines) {
    EXPECT_TRUE(AnniversaryList({}, EncodeDay(2005, 1, 1)).empty());
}

}  // namespace
}  // namespace lumivo
