/*
 * Checks DueReminders, which takes the persons, today's date, the lead days and the previous run's
 * record and picks the reminders to say now, so that each one is said once however the runs are
 * spaced. Play replays a scenario's runs in order and passes each run's record to the next through
 * ReminderRecordText and ParseReminderRecord, as if it were written to a file in between. Further
 * tests cover the order of lines, leap-day birthdays, the last day of the calendar, the left-out
 * count, the record format and CalendarAnniversaries.
 */
#include "calendar/reminders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_anniversaries.h"
#include "calendar/date_parse.h"
#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

using Persons = std::vector<AnniversaryPerson>;
using Lines = std::vector<std::string>;

AnniversaryPerson Person(const char* name, const char* birthday) {
    return {Sjis(name), Sjis(birthday)};
}

// 太郎くん is on his 10,000th day on 2004/11/19 (金); his 10,100th is 2005/2/27 (日).
const Persons kTaro = {Person("太郎くん", "1977/7/5")};
const Persons kTaroRenamed = {Person("太郎", "1977/7/5")};
const Persons kNobody = {};

// One run: the day, the table as it is then, the lead times, and what it says (UTF-8 lines,
// then the count of anniversaries left out).
struct Step {
    // A date text read by ParseDate.
    const char* on;
    const Persons* persons;
    std::vector<int> ahead;
    Lines said;
    // Missed anniversaries too old to be said; they are only counted.
    int leftOut = 0;
};

struct Scenario {
    const char* name;
    std::vector<Step> runs;  // in order, each with the record the one before left
};

Lines SaidLines(const ReminderRun& run, DaySerial today) {
    Lines lines;
    for (const DueReminder& reminder : run.said) {
        // ReminderLine gives CP932, so each line is converted to compare with UTF-8 literals.
        lines.push_back(Cp932ToUtf8(ReminderLine(reminder, today)));
    }
    return lines;
}

class Reminders : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }

    // Runs the scenario, each run's record going to the next; returns nothing, checks each run.
    static void Play(const Scenario& scenario) {
        // Starts empty, as on a first run, which says the last week's anniversaries as missed.
        ReminderRecord record;
        for (const Step& step : scenario.runs) {
            const DaySerial today = ParseDate(step.on);
            const ReminderRun run = DueReminders(*step.persons, today, step.ahead, record);
            EXPECT_EQ(SaidLines(run, today), step.said) << scenario.name << ", run on " << step.on;
            EXPECT_EQ(run.leftOut, step.leftOut) << scenario.name << ", run on " << step.on;
            // The record is kept as a file between runs.
            const std::optional<ReminderRecord> kept =
                ParseReminderRecord(ReminderRecordText(run.record));
            ASSERT_TRUE(kept.has_value());
            record = *kept;
        }
    }
};

TEST_F(Reminders, EachReminderIsSentOnceWhateverTheRunsAre) {
    // Once a reminder is in the record, no later run repeats it: the same day again, a clock set
    // back, or the day after. A run after the due day says it as missed, and a skipped week merges
    // the lead-time and on-the-day reminders into one such line. A renamed person counts as not
    // yet told. Missed ones up to 7 days old are said and older ones only counted, so 3/06 still
    // says 2/27, while 3/10 counts both.
    const Scenario scenarios[] = {
        {"a week ahead, then off on the day",
         {
             {"2004/11/10", &kTaro, {7}, {}},
             {"2004/11/12", &kTaro, {7}, {"あと7日: 11月19日(金) 太郎くん 10,000日め"}},
             {"2004/11/12", &kTaro, {7}, {}},
             {"2004/11/21",
              &kTaro,
              {7},
              {"11月19日(金)（2日前）: 太郎くん の 10,000日め でした。"}},
             {"2004/11/21", &kTaro, {7}, {}},
         }},
        {"a skipped week collapses both reminders into one line",
         {
             {"2004/11/05", &kTaro, {7}, {}},
             {"2004/11/20", &kTaro, {7}, {"11月19日(金)（昨日）: 太郎くん の 10,000日め でした。"}},
         }},
        {"on the day",
         {
             {"2004/11/19", &kTaro, {}, {"今日は 太郎くん の 10,000日め です。"}},
             {"2004/11/19", &kTaro, {}, {}},
             {"2004/11/20", &kTaro, {}, {}},
         }},
        {"the day after the longest lead and between the leads",
         {
             {"2004/11/05", &kTaro, {14, 7}, {"あと14日: 11月19日(金) 太郎くん 10,000日め"}},
             {"2004/11/06", &kTaro, {14, 7}, {}},
             {"2004/11/12", &kTaro, {14, 7}, {"あと7日: 11月19日(金) 太郎くん 10,000日め"}},
             {"2004/11/13", &kTaro, {14, 7}, {}},
             {"2004/11/19", &kTaro, {14, 7}, {"今日は 太郎くん の 10,000日め です。"}},
         }},
        {"the clock set back sends nothing again and keeps the record",
         {
             {"2004/11/19", &kTaro, {7}, {"今日は 太郎くん の 10,000日め です。"}},
             {"2004/11/12", &kTaro, {7}, {}},
             {"2004/11/19", &kTaro, {7}, {}},
             {"2004/11/20", &kTaro, {7}, {}},
         }},
        {"a renamed person is told under the new name, a removed one not at all",
         {
             {"2004/11/12", &kTaro, {7}, {"あと7日: 11月19日(金) 太郎くん 10,000日め"}},
             {"2004/11/12", &kTaroRenamed, {7}, {"あと7日: 11月19日(金) 太郎 10,000日め"}},
             {"2004/11/19", &kNobody, {7}, {}},
         }},
        {"a month off: only the last 7 days are said, the rest counted",
         {
             {"2004/11/01", &kTaro, {}, {}},
             {"2005/03/06",
              &kTaro,
              {},
              {"2月27日(日)（7日前）: 太郎くん の 10,100日め でした。"},
              1},
             {"2005/03/06", &kTaro, {}, {}},
         }},
        {"further off, nothing is said but the count",
         {
             {"2004/11/01", &kTaro, {}, {}},
             {"2005/03/10", &kTaro, {}, {}, 2},
         }},
        {"a first run says the last week's anniversaries as missed",
         {
             {"2004/11/22", &kTaro, {}, {"11月19日(金)（3日前）: 太郎くん の 10,000日め でした。"}},
         }},
    };
    for (const Scenario& scenario : scenarios) {
        Play(scenario);
    }
}

TEST_F(Reminders, TodaysLinesComeFirstThenTheComingThenTheMissed) {
    const Persons persons = {Person("太郎くん", "1977/7/5"), Person("花子", "1975/11/21"),
                             Person("次郎", "1980/11/17")};
    ReminderRecord record;
    record.lastDay = static_cast<std::int64_t>(ParseDate("2004/11/14"));
    const DaySerial today = ParseDate("2004/11/19");
    // Today's line comes first, then the coming ones within the 3-day lead, then those missed
    // since lastDay: the birthday on 11/17 falls after 11/14 and before today.
    EXPECT_EQ(SaidLines(DueReminders(persons, today, {3}, record), today),
              (Lines{
                  "今日は 太郎くん の 10,000日め です。",
                  "あと2日: 11月21日(日) 花子 29才の誕生日",
                  "11月17日(水)（2日前）: 次郎 の 24才の誕生日 でした。",
              }));
}

TEST_F(Reminders, TheTwentyNinthOfFebruaryIsRemindedOnTheTwentyEighthInCommonYears) {
    const Persons leap = {Person("閏", "2000/2/29")};
    // In a common year the 29 February birthday is kept on the 28th with a note; in a leap year
    // the 28th says nothing and the 29th is the day.
    const Scenario scenarios[] = {
        {"a common year",
         {
             {"2005/02/21", &leap, {7}, {"あと7日: 2月28日(月) 閏 5才の誕生日（2月29日生まれ）"}},
             {"2005/02/28", &leap, {7}, {"今日は 閏 の 5才の誕生日（2月29日生まれ） です。"}},
             {"2005/03/01", &leap, {7}, {}},
         }},
        {"a leap year",
         {
             {"2004/02/22", &leap, {7}, {"あと7日: 2月29日(日) 閏 4才の誕生日"}},
             {"2004/02/28", &leap, {7}, {}},
             {"2004/02/29", &leap, {7}, {"今日は 閏 の 4才の誕生日 です。"}},
         }},
    };
    for (const Scenario& scenario : scenarios) {
        Play(scenario);
    }
}

TEST_F(Reminders, TheLastDayOfTheCalendarRemindsOfDaysBeyondIt) {
    // 未来 turns 28 on 10000/1/3; 9999/12/31 is the last day a run can have.
    const Persons future = {Person("未来", "9972/1/3")};
    // 9999/12/31 is the last day a run can have, so a first run on it also says a birthday only 3
    // days ahead, which no later run could reach at its 7-day mark.
    Play({"9999-12-31",
          {
              {"9999/12/27", &future, {7}, {"あと7日: 10000年1月3日(月) 未来 28才の誕生日"}},
              {"9999/12/31", &future, {7}, {}},
          }});
    Play({"a first run on 9999-12-31",
          {
              {"9999/12/31", &future, {7}, {"あと3日: 10000年1月3日(月) 未来 28才の誕生日"}},
          }});
}

TEST_F(Reminders, TheLeftOutLineCountsThem) {
    EXPECT_EQ(Cp932ToUtf8(LeftOutLine(3)), "このほかに、8日以上前に過ぎた記念日が 3件 あります。");
}

TEST(ReminderRecordTest, ReadsBackWhatItWroteAndRefusesWhatIsNoRecord) {
    ReminderRecord record;
    record.lastDay = 38310;
    // Any text survives the round trip as a sent entry, even one without the usual fields.
    record.sent = {"2004-11-19 0 2004-11-19 day 1977-07-05 91be", "x y"};
    EXPECT_EQ(ParseReminderRecord(ReminderRecordText(record)), record);
    EXPECT_EQ(ParseReminderRecord(ReminderRecordText(ReminderRecord{})), ReminderRecord{});
    // Refused: an empty text, a header with another number, an impossible date, and a header that
    // does not come first.
    for (const char* text : {"", "lumivo reminders 2\n", "lumivo reminders 1\nlast 2004-13-01\n",
                             "sent x\nlumivo reminders 1\n"}) {
        EXPECT_FALSE(ParseReminderRecord(text).has_value()) << text;
    }
}

TEST(CalendarAnniversariesTest, TheLeapDayBirthdayIsOnTheTwentyEighthOfCommonYearsOnly) {
    testing::InstallJapaneseDateTexts();
    const Persons leap = {Person("閏", "2000/2/29")};
    std::vector<std::string> birthdays;
    // Three years of 366 days from 2003/1/1 hold the birthdays of 2003, 2004 and 2005, and only
    // 2004 has a 29 February.
    for (const Anniversary& entry : CalendarAnniversaries(leap, ParseDate("2003/1/1"), 366 * 3)) {
        if (entry.kind == AnniversaryKind::Birthday) {
            birthdays.push_back(Cp932ToUtf8(entry.line));
        }
    }
    EXPECT_EQ(birthdays, (Lines{
                             "2003/02/28(金) 閏 1,096日め 3才誕生日（2月29日生まれ）",
                             "2004/02/29(日) 閏 1,462日め 4才誕生日",
                             "2005/02/28(月) 閏 1,827日め 5才誕生日（2月29日生まれ）",
                         }));
}

}  // namespace
}  // namespace lumivo
