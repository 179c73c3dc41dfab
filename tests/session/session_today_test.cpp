// The session when the computer's date changes under it (midnight, a resume, the clock set).
#include <gtest/gtest.h>

#include <functional>

#include "calendar/date_warp.h"
#include "platform/text/cp932.h"
#include "session/session.h"
#include "tests/support/date_texts.h"
#include "tests/support/fixed_today.h"

namespace lumivo {
namespace {

// Shown on 2004-10-17, then the clock says 2004-10-18. A, born 1990/5/22, is on day 5,263 on
// the 17th and 5,264 on the 18th.
struct TodayCase {
    const char* what;
    // Runs after session.start and while the clock still says the 17th, so it can show a person,
    // type a day number or warp before the date changes.
    std::function<void(Session&)> before;  // run on the 17th
    // Whether followToday reports a change on the 18th; the test also expects view().warped to be
    // its opposite.
    bool moved;
    const char* referenceLine;
    const char* dayCount;
    const char* field;
    const char* dayDate;
};

// The reference line expected once the session follows the clock to the 18th; it is converted with
// Sjis before comparing, like every expected text here.
const char* const kOn18 = "今日は 2004(平成16)年10月18日(月) です。";

// Row 0 is the header and A sits in row 1, so showPerson(1) shows A.
void ShowA(Session& session) {
    PersonTable table;
    table.setCell(0, PersonTable::kName, "Name");
    table.setCell(1, PersonTable::kName, "A");
    table.setCell(1, PersonTable::kBirthday, "1990/5/22");
    session.takeEditedTable(table);
    session.showPerson(1);
}

// Typing alone leaves the text pending, as the "12" case shows; entering it is what picks a day.
void Enter(Session& session, const char* text) {
    session.typeDayText(text);
    session.enterDayText();
}

const TodayCase kTodayCases[] = {
    {"no person shown", [](Session&) {}, true, kOn18, "", "", ""},
    {"the field shows the day count", ShowA, true, kOn18, "今日で 5,264日め （14才4ヵ月）です。",
     "5,264", ""},
    {"a day picked keeps its number; its sentence follows",
     [](Session& s) {
         ShowA(s);
         Enter(s, "5263");
     },
     true, kOn18, "今日で 5,264日め （14才4ヵ月）です。", "5,263",
     "2004(平成16)年10月17日(日) でした。"},
    {"a number typed and not entered stays",
     [](Session& s) {
         ShowA(s);
         s.typeDayText("12");
     },
     true, kOn18, "今日で 5,264日め （14才4ヵ月）です。", "12", ""},
    {"a warped date stays",
     [](Session& s) {
         // Warped to 2005-01-01 before A is shown: day 5,339, and the date change on the 18th must
         // leave the reference line and the count alone.
         s.warpTo(EncodeDay(2005, 1, 1));
         ShowA(s);
     },
     false, "今日は 2005(平成17)年1月1日(土) です。", "今日で 5,339日め （14才7ヵ月）です。",
     "5,339", ""},
};

class SessionTodayTest : public ::testing::TestWithParam<TodayCase> {
  protected:
    // Every case compares Japanese texts, so the Japanese date names and eras are installed before
    // each test.
    SessionTodayTest() { testing::InstallJapaneseDateTexts(); }
};

TEST_P(SessionTodayTest, AReferenceDateOfTodayFollowsTheClock) {
    const TodayCase& c = GetParam();
    Session session{FileLocations{}};
    {
        // The 17th lives only in this block; its destructor restores the real clock, so it must
        // end before the 18th is fixed or it would undo that.
        const testing::FixedToday the17th{CivilDate{2004, 10, 17}};
        session.start({});
        c.before(session);
        // On the day the session started there is nothing to follow.
        ASSERT_FALSE(session.followToday()) << "the same day";
    }
    const testing::FixedToday the18th{CivilDate{2004, 10, 18}};

    EXPECT_EQ(session.followToday(), c.moved);

    EXPECT_EQ(session.view().referenceLine, Sjis(c.referenceLine));
    EXPECT_EQ(session.view().dayCount, Sjis(c.dayCount));
    EXPECT_EQ(session.view().dayField, Sjis(c.field));
    EXPECT_EQ(session.view().dayDate, Sjis(c.dayDate));
    EXPECT_EQ(session.view().warped, !c.moved);
    // The date change is taken once; a second call on the same 18th finds nothing new.
    EXPECT_FALSE(session.followToday()) << "once";
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionTodayTest, ::testing::ValuesIn(kTodayCases));

}  // namespace
}  // namespace lumivo
