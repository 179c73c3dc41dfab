// The day number of the person shown: typed texts and Enter, the arrows, and what the field, the
// age on that day and its date show afterwards.
#include <gtest/gtest.h>

#include "calendar/day_number_entry.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "session/day_field.h"
#include "session/session.h"
#include "tests/session/message_texts.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

using testing::MessageTexts;

// How the typed text is finished: Enter reads it, and the arrows call stepDayNumber with +1 or -1.
enum class Key { kEnter, kUp, kDown };

// Today 2004-10-18. The person shown is in row 1; row 2 holds another, born 1980/1/1.
struct DayCase {
    const char* what;
    const char* birthday;      // row 1
    const char* earlierEntry;  // typed and entered for the other person first, or nullptr
    const char* typed;         // the field's text before the key
    Key key;
    const char* field;    // what the field then shows (UTF-8)
    const char* age;      // the age label
    const char* date;     // the date line
    const char* message;  // a plain message shown, or nullptr
};

// kRange comes when the field holds a number beyond 32767, as "99999" does. kNumber comes for
// "123456789012": after it the field shows the bare count "5264" and the age and date stay empty.
const char* const kRange = "日数は1～32767 の範囲で指定して下さい";
const char* const kNumber = "日数は1～32767 の数値で指定して下さい";

// Day 1 is the birthday itself, so day N falls N-1 days after it. For 1990/5/22, "1,000" lands 999
// days later on 1993/2/14, and "-5" is read as 5, which gives 1990/5/26. On 2004/10/18 this person
// is on day 5264. Enter keeps a text's digits ("1a2" becomes 12), while an arrow over an
// unreadable text steps from the day already shown: 5264 plus the step of 10 gives 5,274.
const DayCase kDayCases[] = {
    {"digits with a separator", "1990/5/22", nullptr, "1,000", Key::kEnter, "1,000",
     "日め （2才8ヵ月）は", "1993(平成5)年2月14日(日) でした。", nullptr},
    {"the entry rule's digits, not a position left from another person", "1990/5/22", "12345",
     "1a2", Key::kEnter, "12", "日め （0才0ヵ月）は", "1990(平成2)年6月2日(土) でした。", nullptr},
    {"a minus sign is no digit", "1990/5/22", nullptr, "-5", Key::kEnter, "5",
     "日め （0才0ヵ月）は", "1990(平成2)年5月26日(土) でした。", nullptr},
    {"a full stop is no digit", "1990/5/22", nullptr, "1.000", Key::kEnter, "1,000",
     "日め （2才8ヵ月）は", "1993(平成5)年2月14日(日) でした。", nullptr},
    {"a blank is no digit", "1990/5/22", nullptr, "5 000", Key::kEnter, "5,000",
     "日め （13才8ヵ月）は", "2004(平成16)年1月28日(水) でした。", nullptr},
    {"no digits: day 1", "1990/5/22", nullptr, "abc", Key::kEnter, "1", "日め （0才0ヵ月）は",
     "1990(平成2)年5月22日(火) でした。", nullptr},
    {"the reference date itself is", "1990/5/22", nullptr, "5264", Key::kEnter, "5,264",
     "日め （14才4ヵ月）は", "2004(平成16)年10月18日(月) です。", nullptr},
    {"beyond 32767: the message, then the day count", "1990/5/22", nullptr, "99999", Key::kEnter,
     "5,264", "日め （14才4ヵ月）は", "2004(平成16)年10月18日(月) です。", kRange},
    {"too many digits: the message and the day count, no date", "1990/5/22", nullptr,
     "123456789012", Key::kEnter, "5264", "", "", kNumber},
    {"older than 32767 days, beyond 32767", "1900/1/1", nullptr, "99999", Key::kEnter, "32,767",
     "日め （89才8ヵ月）は", "1989(平成1)年9月17日(日) でした。", kRange},
    {"older than 32767 days, the arrow steps from 32767", "1900/1/1", nullptr, "38,277", Key::kDown,
     "32,757", "日め （89才8ヵ月）は", "1989(平成1)年9月7日(木) でした。", nullptr},
    {"born after today, the field's count read by the entry rule", "2005/1/1", nullptr, "-74",
     Key::kEnter, "74", "日め （0才2ヵ月）は", "2005(平成17)年3月15日(火) です。", nullptr},
    {"born after today, beyond 32767: day 1", "2005/1/1", nullptr, "99999", Key::kEnter, "1",
     "日め （0才0ヵ月）は", "2005(平成17)年1月1日(土) です。", kRange},
    {"born after today, the arrow steps from day 1", "2005/1/1", nullptr, "-74", Key::kUp, "11",
     "日め （0才0ヵ月）は", "2005(平成17)年1月11日(火) です。", nullptr},
    {"an arrow steps from the field's number", "1990/5/22", nullptr, "5,265", Key::kDown, "5,255",
     "日め （14才4ヵ月）は", "2004(平成16)年10月9日(土) でした。", nullptr},
    {"an arrow over an unreadable text steps from the day shown", "1990/5/22", "12345", "1a2",
     Key::kUp, "5,274", "日め （14才5ヵ月）は", "2004(平成16)年10月28日(木) です。", nullptr},
};

// A session showing today's table of two persons: A born `birthday`, B born 1980/1/1.
void StartWithTwoPersons(Session& session, const char* birthday) {
    // No file locations and no arguments. Row 0 of the table is the header, so the persons sit in
    // rows 1 and 2, the rows showPerson takes.
    session.start({});
    PersonTable table;
    table.setCell(0, PersonTable::kName, "Name");
    table.setCell(1, PersonTable::kName, "A");
    table.setCell(1, PersonTable::kBirthday, birthday);
    table.setCell(2, PersonTable::kName, "B");
    table.setCell(2, PersonTable::kBirthday, "1980/1/1");
    // Takes the table in place of the started one. A birthday the layout rejects throws
    // EConvertError, as ARejectedBirthdayKeepsThePersonShown shows.
    session.takeEditedTable(table);
}

// Each entry of kDayCases runs as its own test with a fresh session.
class SessionDayNumberTest : public ::testing::TestWithParam<DayCase> {
  protected:
    SessionDayNumberTest() { testing::InstallJapaneseDateTexts(); }

    // Pins today. Every expected day count, age and date in kDayCases is worked out from
    // 2004-10-18, including the choice of です or でした.
    testing::FixedToday today_{CivilDate{2004, 10, 18}};
};

TEST_P(SessionDayNumberTest, ShowsTheDayTheFieldNames) {
    const DayCase& c = GetParam();
    Session session{FileLocations{}};
    StartWithTwoPersons(session, c.birthday);
    // Enters a day for person 2 first. The later checks then prove that showing person 1 does not
    // start from that entry. The ASSERT stops the case if this setup did not give the expected
    // date.
    if (c.earlierEntry != nullptr) {
        session.showPerson(2);
        session.typeDayText(c.earlierEntry);
        session.enterDayText();
        ASSERT_EQ(session.view().dayDate, Sjis("2013(平成25)年10月18日(金) です。"));
    }
    session.showPerson(1);
    const std::string dayCount = session.view().dayCount;

    session.typeDayText(c.typed);
    switch (c.key) {
        case Key::kEnter:
            session.enterDayText();
            break;
        case Key::kUp:
            session.stepDayNumber(+1);
            break;
        case Key::kDown:
            session.stepDayNumber(-1);
            break;
    }

    // The view holds Shift-JIS, so each UTF-8 expectation goes through Sjis.
    EXPECT_EQ(session.view().dayField, Sjis(c.field));
    EXPECT_EQ(session.view().dayAge, Sjis(c.age));
    EXPECT_EQ(session.view().dayDate, Sjis(c.date));
    // Takes the messages out of the session, so each message is compared once.
    const std::vector<std::string> messages = MessageTexts(session);
    if (c.message != nullptr) {
        EXPECT_EQ(messages, std::vector<std::string>{Sjis(c.message)});
    } else {
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(session.view().dayCount, dayCount) << "the day count stays";
    EXPECT_TRUE(session.view().personShown);
}

INSTANTIATE_TEST_SUITE_P(TypedTexts, SessionDayNumberTest, ::testing::ValuesIn(kDayCases));

class SessionSpinnerTest : public ::testing::Test {
  protected:
    SessionSpinnerTest() {
        testing::InstallJapaneseDateTexts();
        // Person A, born 1990/5/22, is on day 5264 on the pinned today.
        StartWithTwoPersons(session_, "1990/5/22");
    }

    testing::FixedToday today_{CivilDate{2004, 10, 18}};
    Session session_{FileLocations{}};
};

TEST_F(SessionSpinnerTest, ShowingAPersonSetsTheDayNumberTheStepAndTheField) {
    session_.showPerson(2);
    session_.typeDayText("12345");
    session_.enterDayText();
    session_.chooseStep(0);

    // Showing a person resets the day number, the step and the field. The age and the date stay
    // empty until a day is entered or stepped.
    session_.showPerson(1);

    EXPECT_EQ(session_.dayNumber(), 5264) << "never the number picked for another person";
    EXPECT_EQ(session_.Increment(), 10);
    EXPECT_EQ(session_.view().stepIndex, 1);
    EXPECT_EQ(session_.view().dayField, "5,264");
    EXPECT_EQ(session_.view().dayAge, "");
    EXPECT_EQ(session_.view().dayDate, "");
    EXPECT_EQ(session_.DaysLived(), 5264);
    EXPECT_EQ(session_.Birthday(), EncodeDay(1990, 5, 22));
    EXPECT_EQ(session_.view().birthdayLine, Sjis("Aの誕生日は 1990(平成2)年5月22日(火)"));
}

TEST_F(SessionSpinnerTest, TheArrowsStopAt32767AndDoNothingThere) {
    session_.showPerson(1);
    session_.chooseStep(0);
    EXPECT_EQ(session_.Increment(), 100);
    session_.typeDayText("32,700");

    // 32,700 plus the step of 100 would be 32,800; the arrow stops at 32767.
    session_.stepDayNumber(+1);
    EXPECT_EQ(session_.dayNumber(), 32767);
    EXPECT_EQ(session_.view().dayField, "32,767");
    EXPECT_EQ(session_.view().dayDate, Sjis("2080(令和62)年2月5日(月) です。"));

    // Typed again without the separator: the arrow writes the field, nothing else changes.
    session_.typeDayText("32767");
    session_.pointerOverPanel();
    const SessionView before = session_.view();
    // Already at 32767, the arrow only rewrites the field with its separator; the age and the date
    // keep what they showed.
    session_.stepDayNumber(+1);
    EXPECT_EQ(session_.view().dayField, "32,767");
    EXPECT_EQ(session_.view().dayAge, before.dayAge);
    EXPECT_EQ(session_.view().dayDate, before.dayDate);

    session_.chooseStep(2);
    session_.typeDayText("1");
    // From "1" a step down stays at 1, the lowest day, which is the birthday itself.
    session_.stepDayNumber(-1);
    EXPECT_EQ(session_.dayNumber(), 1);
    EXPECT_EQ(session_.view().dayDate, Sjis("1990(平成2)年5月22日(火) でした。"));
}

TEST_F(SessionSpinnerTest, TheEndCaptionShowsOnlyWhileTheDateLineIsEmpty) {
    const std::string end = Sjis("終了(&E)");
    // While the date line is empty, pointing at the end button puts the end caption there, and
    // leaving restores the empty line.
    session_.pointerOverEndButton();
    EXPECT_EQ(session_.view().dayDate, end);
    session_.pointerOverPanel();
    EXPECT_EQ(session_.view().dayDate, "");

    session_.showPerson(1);
    // After the step the date line holds a date, so pointing at the end button must not replace
    // it.
    session_.stepDayNumber(+1);
    const std::string date = session_.view().dayDate;
    session_.pointerOverEndButton();
    session_.pointerOverPanel();
    EXPECT_EQ(session_.view().dayDate, date);
}

TEST_F(SessionSpinnerTest, ARejectedBirthdayKeepsThePersonShown) {
    session_.showPerson(1);
    PersonTable table = session_.StringGrid1();
    const SessionView before = session_.view();
    // There is no February 30, so the table with this birthday is rejected when laid out.
    table.setCell(2, PersonTable::kBirthday, "1992/02/30");
    // Laid out, the rejected birthday ends the layout at its own button.
    EXPECT_THROW(session_.takeEditedTable(table), EConvertError);
    EXPECT_EQ(session_.view().dayCount, before.dayCount);
    // Showing the person whose birthday was rejected throws too, and person 1 stays shown with the
    // same day count.
    EXPECT_THROW(session_.showPerson(2), EConvertError);
    EXPECT_EQ(session_.view().dayCount, before.dayCount);
    EXPECT_EQ(session_.DaysLived(), 5264);
}

// The separator is an argument, so '.' is read only when it is the one passed. A sign and the
// blanks around it are accepted ("-5"). A leading separator, a letter or an empty text gives
// nullopt. This is stricter than Enter, which keeps the digits of "1a2".
TEST(ReadDayField, ReadsDecimalNumbersWithThousandsSeparators) {
    EXPECT_EQ(ReadDayField("1,234", ','), 1234);
    EXPECT_EQ(ReadDayField("32767", ','), 32767);
    EXPECT_EQ(ReadDayField(" -5 ", ','), -5);
    EXPECT_EQ(ReadDayField("1.234", '.'), 1234);
    EXPECT_EQ(ReadDayField("1.234", ','), std::nullopt);
    EXPECT_EQ(ReadDayField("abc", ','), std::nullopt);
    EXPECT_EQ(ReadDayField("", ','), std::nullopt);
    EXPECT_EQ(ReadDayField(",12", ','), std::nullopt);
    EXPECT_EQ(ReadDayField("1a2", ','), std::nullopt);
}

}  // namespace
}  // namespace lumivo
