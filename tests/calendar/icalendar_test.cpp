/*
 * Checks the iCalendar export: folding to 75 octets without cutting a UTF-8 character, escaping of
 * TEXT values, the whole VCALENDAR text built from an anniversary list, alarm triggers, dates past
 * 9999 and event UIDs. PhysicalLines and Unfolded take folded output apart again so it can be
 * compared with the logical line it came from. Names go in as CP932 through Sjis, while the
 * expected calendar text is UTF-8. The fixture installs Japanese date texts and fixes the time
 * written as DTSTAMP.
 */
#include "calendar/icalendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo {
namespace {

// The physical lines of a folded text, without their CR LF.
std::vector<std::string> PhysicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        // Every physical line, the last one included, must end in CR LF.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string Unfolded(const std::string& text) {
    std::string out = text;
    // A CR LF followed by one space is a fold, so erasing those 3 octets joins the continuation to
    // its line; the final CR LF stays because no space follows it.
    for (std::size_t at; (at = out.find("\r\n ")) != std::string::npos;) {
        out.erase(at, 3);
    }
    return out;
}

bool StartsInsideACharacter(const std::string& line) {
    // UTF-8 continuation octets have the form 10xxxxxx, so a first octet that masks to 0x80 under
    // 0xC0 lies inside a character.
    return !line.empty() && (static_cast<unsigned char>(line[0]) & 0xC0) == 0x80;
}

TEST(ICalendarFold, LinesStayWithin75OctetsAndCharactersWhole) {
    std::string japanese = "SUMMARY:";
    for (int i = 0; i < 60; ++i) {
        japanese += "寿限無";  // 3 octets each: cuts cannot fall on a multiple of 75
    }
    // 75 'a' fits and 76 needs a fold. The Japanese line has 8 + 180 = 188 octets; 8 + 67 octets
    // would fill the first line, but 67 = 22 × 3 + 1 would split a character, so that line must
    // end at 74. The shifted copies put the cut at the other offsets within a character.
    const std::string cases[] = {
        "SUMMARY:short",
        std::string(75, 'a'),
        std::string(76, 'a'),
        std::string(300, 'b'),
        japanese,
        "SUMMARY:a" + japanese.substr(8),  // shifted by one octet
        "SUMMARY:ab" + japanese.substr(8),
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE(line.substr(0, 20) + "... (" + std::to_string(line.size()) + ")");
        const std::string folded = FoldICalendarLine(line);
        const std::vector<std::string> lines = PhysicalLines(folded);
        ASSERT_FALSE(lines.empty());
        // A line folds exactly when it is longer than 75 octets.
        EXPECT_EQ(lines.size() > 1, line.size() > 75);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 75u) << i;
            if (i > 0) {
                ASSERT_EQ(lines[i][0], ' ');
                EXPECT_FALSE(StartsInsideACharacter(lines[i].substr(1))) << i;
                // Only a character that would not fit is carried over.
                EXPECT_GT(lines[i - 1].size(), 72u) << i;
            }
        }
        // Unfolding gives back the input plus the CR LF the folder ends it with.
        EXPECT_EQ(Unfolded(folded), line + "\r\n");
    }
}

// A comma, semicolon or backslash gains a backslash; CR LF, LF and CR each become one \n escape; a
// tab is kept, while other control characters such as BEL and DEL are dropped; other UTF-8 text
// passes through.
TEST(ICalendarEscape, TextValuesEscapeSeparatorsAndLineBreaks) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"太郎くん 5,400日め", "太郎くん 5\\,400日め"},
        {"a;b\\c", "a\\;b\\\\c"},
        {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
        {"tab\tstays, bell\a and del\x7f go", "tab\tstays\\, bell and del go"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeICalendarText(c.text), c.escaped) << c.text;
    }
}

const CalendarAlarms kNoAlarms{.enabled = false, .minuteOfDay = 9 * 60, .daysAhead = {}};

class ICalendarJapanese : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }
    const UtcDateTime stamp_{2004, 10, 18, 9, 5, 3};
};

TEST_F(ICalendarJapanese, OneAllDayEventPerAnniversary) {
    const std::vector<AnniversaryPerson> persons = {{Sjis("花子"), "2005/3/10"}};
    // Two days from the day before the birth: day 0 on 3/9, and day 1 with the 0th birthday on
    // 3/10, which share one event whose summary joins both.
    const std::string text =
        ICalendarText(Anniversaries(persons, EncodeDay(2005, 3, 9), 2), persons, stamp_, kNoAlarms);
    const std::string uid =
        AnniversaryUid(Anniversaries(persons, EncodeDay(2005, 3, 9), 1)[0], persons[0].name);
    // All-day events end on the following date because DTEND is exclusive, and they are marked
    // transparent so they do not show as busy time.
    EXPECT_EQ(text,
              "BEGIN:VCALENDAR\r\n"
              "VERSION:2.0\r\n"
              "PRODID:-//Lumivo//Lumivo//JA\r\n"
              "CALSCALE:GREGORIAN\r\n"
              "BEGIN:VEVENT\r\n"
              "UID:" +
                  uid +
                  "\r\n"
                  "DTSTAMP:20041018T090503Z\r\n"
                  "DTSTART;VALUE=DATE:20050309\r\n"
                  "DTEND;VALUE=DATE:20050310\r\n"
                  "SUMMARY:花子 0日め\r\n"
                  "TRANSP:TRANSPARENT\r\n"
                  "END:VEVENT\r\n"
                  "BEGIN:VEVENT\r\n"
                  "UID:20050310-" +
                  uid.substr(9, 16) +
                  "-birthday0@lumivo\r\n"
                  "DTSTAMP:20041018T090503Z\r\n"
                  "DTSTART;VALUE=DATE:20050310\r\n"
                  "DTEND;VALUE=DATE:20050311\r\n"
                  "SUMMARY:花子 1日め 0才誕生日\r\n"
                  "TRANSP:TRANSPARENT\r\n"
                  "END:VEVENT\r\n"
                  "END:VCALENDAR\r\n");
    // The UID starts with the birth date, not the event date: the day 0 event is on 20050309, yet
    // its UID begins 20050310-.
    EXPECT_EQ(uid.substr(0, 9), "20050310-");
    EXPECT_EQ(uid.substr(25), "-day0@lumivo");
}

TEST_F(ICalendarJapanese, EachEventRemindsOnTheDayAndTheDaysAhead) {
    const std::vector<AnniversaryPerson> persons = {{Sjis("花子"), "2005/3/10"}};
    const std::vector<Anniversary> list = Anniversaries(persons, EncodeDay(2005, 3, 10), 1);
    // 7 days ahead at 09:00 is 7 × 24 − 9 = 159 hours, or 6 days 15 hours, before the event's
    // start at midnight; the description carries the lead-time prefix.
    const std::string alarms =
        "TRANSP:TRANSPARENT\r\n"
        "BEGIN:VALARM\r\n"
        "ACTION:DISPLAY\r\n"
        "DESCRIPTION:花子 1日め 0才誕生日\r\n"
        "TRIGGER:PT9H\r\n"
        "END:VALARM\r\n"
        "BEGIN:VALARM\r\n"
        "ACTION:DISPLAY\r\n"
        "DESCRIPTION:あと7日: 花子 1日め 0才誕生日\r\n"
        "TRIGGER:-P6DT15H\r\n"
        "END:VALARM\r\n"
        "END:VEVENT\r\n";
    EXPECT_NE(ICalendarText(list, persons, stamp_, {.daysAhead = {7}}).find(alarms),
              std::string::npos);
    // Without settings: 09:00 on the day only.
    const std::string text = ICalendarText(list, persons, stamp_);
    EXPECT_NE(text.find("TRIGGER:PT9H\r\nEND:VALARM\r\nEND:VEVENT\r\n"), std::string::npos);
    EXPECT_EQ(text.find("TRIGGER:", text.find("TRIGGER:") + 1), std::string::npos);
}

TEST(AlarmTriggerTest, IsADurationFromTheStartOfTheDay) {
    struct Case {
        int minute;
        int ahead;
        const char* trigger;
    };
    // The trigger is minute − ahead × 1440 minutes from midnight of the event day: 5 − 366 × 1440
    // = −527035 minutes, which is 365 days and 1435 minutes, hence -P365DT23H55M; 1439 − 1440
    // gives -PT1M, and zero is PT0S.
    for (const Case c :
         {Case{540, 0, "PT9H"}, Case{540, 7, "-P6DT15H"}, Case{0, 0, "PT0S"}, Case{0, 7, "-P7D"},
          Case{570, 0, "PT9H30M"}, Case{1439, 1, "-PT1M"}, Case{5, 366, "-P365DT23H55M"}}) {
        EXPECT_EQ(AlarmTrigger(c.minute, c.ahead), c.trigger) << c.minute << " " << c.ahead;
    }
}

// The last day a date value can name ends with a duration; the days after it, where a list from
// late 9999 reaches, are left out rather than written with a wrong year.
TEST_F(ICalendarJapanese, TheLastDayEndsWithADurationAndLaterDaysAreLeftOut) {
    // Born 9999-09-23: day 100 is 9999-12-31, the first birthday 10000-09-23.
    const std::vector<AnniversaryPerson> persons = {{Sjis("未来"), "9999/9/23"}};
    const std::vector<Anniversary> list = Anniversaries(persons, EncodeDay(9999, 12, 1));
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.back().date.year, 10000);
    const std::string text = ICalendarText(list, persons, stamp_, kNoAlarms);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:99991231\r\n"
                        "DURATION:P1D\r\n"
                        "SUMMARY:未来 100日め\r\n"),
              std::string::npos)
        << text;
    // The one written event would end on 10000-01-01, which an 8-digit DATE cannot hold, so it
    // uses DURATION and no event has DTEND.
    EXPECT_EQ(text.find("DTEND"), std::string::npos) << text;
    std::size_t events = 0;
    for (std::size_t at = 0; (at = text.find("BEGIN:VEVENT", at)) != std::string::npos; ++at) {
        ++events;
    }
    // Entries in year 10000 are dropped, which leaves only the day 100 event.
    EXPECT_EQ(events, 1u);
}

TEST_F(ICalendarJapanese, UidsNameThePersonAndTheAnniversaryNotTheExport) {
    const std::vector<AnniversaryPerson> persons = {{Sjis("太郎くん"), "1990/5/22"},
                                                    {Sjis("次郎"), "1990/5/22"},
                                                    {Sjis("太郎くん"), "1990/5/22"}};
    const auto uids = [&](DaySerial from) {
        std::vector<std::string> out;
        for (const Anniversary& entry : Anniversaries(persons, from, 1)) {
            out.push_back(AnniversaryUid(entry, persons[entry.person].name));
        }
        return out;
    };
    // The same birthday in a list made from another reference date.
    const std::vector<std::string> onTheDay = uids(EncodeDay(2005, 5, 22));
    ASSERT_EQ(onTheDay.size(), 3u);
    EXPECT_NE(onTheDay[0], onTheDay[1]);  // another name
    EXPECT_EQ(onTheDay[0], onTheDay[2]);  // the same person twice: made unique in the file
    std::vector<std::string> fromNewYear;
    // With no count, a list from 1 January reaches 5/22 too, and person 0's birthday must keep the
    // same UID, so the UID does not depend on the reference date.
    for (const Anniversary& entry : Anniversaries(persons, EncodeDay(2005, 1, 1))) {
        if (entry.person == 0 && entry.kind == AnniversaryKind::Birthday) {
            fromNewYear.push_back(AnniversaryUid(entry, persons[0].name));
        }
    }
    EXPECT_EQ(fromNewYear, std::vector<std::string>{onTheDay[0]});
    EXPECT_NE(uids(EncodeDay(2006, 5, 22))[0], onTheDay[0]);  // the next birthday

    const std::string text = ICalendarText(Anniversaries(persons, EncodeDay(2005, 5, 22), 1),
                                           persons, stamp_, kNoAlarms);
    const std::string first = onTheDay[0];
    // The third person's UID equals the first's; the export keeps the first as it is and gives the
    // repeat -2 before the @.
    const std::string renamed = first.substr(0, first.find('@')) + "-2@lumivo";
    EXPECT_NE(text.find("UID:" + first + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("UID:" + renamed + "\r\n"), std::string::npos);
}

TEST_F(ICalendarJapanese, ALongJapaneseNameIsFoldedAndEscaped) {
    std::string name;
    for (int i = 0; i < 12; ++i) {
        // Each repeat is 9 octets of text plus a comma, 120 octets in all, so the summary must
        // fold and its 12 commas need escaping.
        name += "寿限無,";
    }
    const std::vector<AnniversaryPerson> persons = {{Sjis(name), "1990/5/22"}};
    const std::string text = ICalendarText(Anniversaries(persons, EncodeDay(2005, 5, 22), 1),
                                           persons, stamp_, kNoAlarms);
    for (const std::string& line : PhysicalLines(text)) {
        EXPECT_LE(line.size(), 75u);
        EXPECT_FALSE(line.size() > 1 && line[0] == ' ' && StartsInsideACharacter(line.substr(1)));
    }
    std::string escaped = name;
    for (std::size_t at = 0; (at = escaped.find(',', at)) != std::string::npos; at += 2) {
        escaped.insert(at, "\\");
    }
    // The thousands comma in 5,480 is escaped too. The 15 years from 1990/5/22 hold 4 leap days,
    // which makes 5479 days, and the birth date counts as day 1, which gives 5,480.
    EXPECT_NE(Unfolded(text).find("\r\nSUMMARY:" + escaped + " 5\\,480日め 15才誕生日\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace lumivo
