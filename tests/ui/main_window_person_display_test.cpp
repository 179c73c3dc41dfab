/*
 * Tests the main window's figures for one person: each test loads a two-person table, presses the
 * first person's button, then reads the labels, the day field and the date button, where "today"
 * is 2004-10-18. The day field, the spinner arrows and the step radio group then move the
 * session's day number, which stays within 1 to 32767. Enter checks the typed number and either
 * shows that day, resets the field or raises a plain message. The last test checks NumberField's
 * five-character typing limit on its own.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <string>

#include "calendar/day_serial.h"
#include "platform/qt/text_bridge.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo::testing {
namespace {

// One person born 1990/5/22, shown on 2004-10-18: day 5,264, 14 years 4 months.
class MainWindowPersonDisplayTest : public MainWindowTest {
  protected:
    // Both persons are loaded so that Button1 and Button2 exist, but only the first is pressed;
    // the birthday and sign parameters change only ゆき, and そら stays as a second person.
    TForm1& ShowPerson(const char* birthday = "1990/5/22", const char* sign = "") {
        TForm1& form = StartShown();
        LoadPersons(form, {{"ゆき", "ゆき", birthday, sign}, {"そら", "そら", "1992/1/1", ""}});
        MainWindowControls(form).Button1->click();
        return form;
    }

    // Replaces the whole field text before Return, so every case starts from exactly the text
    // given and none of the earlier field content is left.
    void Enter(TForm1& form, const QString& text) {
        NumberField* field = MainWindowControls(form).Edit1;
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// 5,264 is the day count with the birthday as day 1: 1990/5/22 to 2004/5/22 is 14×365 plus 4 leap
// days, 5,114 days; May 22 to Oct 18 adds 149, which makes 5,263; plus 1 gives 5,264.
TEST_F(MainWindowPersonDisplayTest, PressingAPersonButtonShowsTheirFigures) {
    TForm1& form = ShowPerson();
    const MainWindowControls ui(form);

    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(ui.SpeedButton2->text(), U("今日は 2004(平成16)年10月18日(月) です。"));
    EXPECT_EQ(ui.SpeedButton3->text(), U("ゆきの誕生日は 1990(平成2)年5月22日(火)"));
    EXPECT_EQ(ui.Label1->text(), U("午(うま)年の、双子(ふたご)座 です。"));
    EXPECT_EQ(ui.Label2->text(), U("今日で 5,264日め （14才4ヵ月）です。"));
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("5,264"));
    EXPECT_EQ(form.session().DaysLived(), 5264);
    EXPECT_EQ(form.session().dayNumber(), 5264);
    // Item 1 of the radio group is the step of 10; items 0 and 2 are 100 and 1, as the later tests
    // show.
    EXPECT_EQ(ui.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(form.session().Increment(), 10);
    for (QWidget* w :
         {static_cast<QWidget*>(ui.Edit1), static_cast<QWidget*>(ui.UpDown1),
          static_cast<QWidget*>(ui.RadioGroup1), static_cast<QWidget*>(ui.SpeedButton3)}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(ui.Label3->text().isEmpty());
    EXPECT_TRUE(ui.SpeedButton1->text().isEmpty());
}

TEST_F(MainWindowPersonDisplayTest, SignCellIsShownVerbatimAndTheDayCountFollowsTheReferenceDate) {
    EXPECT_EQ(MainWindowControls(ShowPerson("1990/5/22", "ふたご")).Label1->text(),
              U("午(うま)年の、ふたご です。"));
    // On the birthday itself: day 1, no age yet.
    EXPECT_EQ(MainWindowControls(ShowPerson("2004/10/18")).Label2->text(),
              U("今日で 1日め （0才0ヵ月）です。"));
    // One day before the birth the count is 0, which the pattern leaves empty.
    EXPECT_EQ(MainWindowControls(ShowPerson("2004/10/19")).Label2->text().left(6),
              U("今日で 日め"));
}

// The table is loaded again and ゆき is shown first, so the rejected click on そら's button has a
// display to leave unchanged.
TEST_F(MainWindowPersonDisplayTest, RejectedBirthdayKeepsThePreviousDisplay) {
    TForm1& form = ShowPerson();
    const MainWindowControls ui(form);
    const QString line = ui.Label2->text();
    // Laid out, the rejected birthday ends the layout after its own button.
    LoadPersons(form, {{"ゆき", "ゆき", "1990/5/22", ""}, {"そら", "そら", "1992/02/30", ""}});
    ui.Button1->click();
    dialogs_.messages.clear();

    ui.Button2->click();

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "'1992/02/30' is not a valid date.");
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    // Neither the label nor the session's days lived may move to the failed person.
    EXPECT_EQ(ui.Label2->text(), line);
    EXPECT_EQ(form.session().DaysLived(), 5264);
}

TEST_F(MainWindowPersonDisplayTest, ArrowsStepAndShowTheDateOfThatDay) {
    TForm1& form = ShowPerson();
    const MainWindowControls ui(form);

    // 5,264 + 10 = 5,274, and day 5,274 falls on 2004/10/28.
    ui.UpDown1->upArrow()->click();  // step 10
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("5,274"));
    EXPECT_EQ(ui.Label3->text(), U("日め （14才5ヵ月）は"));
    EXPECT_EQ(ui.SpeedButton1->text(), U("2004(平成16)年10月28日(木) です。"));

    // The reference date itself still "is"; the day before "was".
    ui.RadioGroup1->button(2)->click();  // step 1
    EXPECT_EQ(form.session().Increment(), 1);
    // 5,265 less the step of 1 is 5,264, the reference date itself, so the text ends in です; one
    // more step down gives 10/17 and でした.
    ui.Edit1->setText(QStringLiteral("5,265"));
    QTest::keyClick(ui.Edit1, Qt::Key_Down);  // the Down key acts as the arrow
    EXPECT_EQ(ui.SpeedButton1->text(), U("2004(平成16)年10月18日(月) です。"));
    ui.UpDown1->downArrow()->click();
    EXPECT_EQ(ui.SpeedButton1->text(), U("2004(平成16)年10月17日(日) でした。"));
}

TEST_F(MainWindowPersonDisplayTest, UpArrowStopsAt32767AndDoesNothingThere) {
    TForm1& form = ShowPerson();
    const MainWindowControls ui(form);
    ui.RadioGroup1->button(0)->click();  // step 100
    ui.Edit1->setText(QStringLiteral("32,700"));

    // 32,700 + 100 would be 32,800, so the step stops at the upper bound of 32,767 rather than
    // being refused.
    QTest::keyClick(ui.Edit1, Qt::Key_Up);
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("32,767"));
    EXPECT_EQ(ui.SpeedButton1->text(), U("2080(令和62)年2月5日(月) です。"));

    // At the end nothing changes but the field, written again with its separator.
    const QString age = ui.Label3->text();
    // Written without a separator, the field lets the check show that the arrow at the bound still
    // formats it again as 32,767.
    ui.Edit1->setText(QStringLiteral("32767"));
    ui.UpDown1->upArrow()->click();
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("32,767"));
    EXPECT_EQ(ui.Label3->text(), age);
    EXPECT_EQ(ui.SpeedButton1->text(), U("2080(令和62)年2月5日(月) です。"));
    EXPECT_EQ(form.session().dayNumber(), 32767);
}

TEST_F(MainWindowPersonDisplayTest, EnterInTheFieldShowsTheDayOrResetsTheField) {
    const char* range = "日数は1～32767 の範囲で指定して下さい";
    const char* number = "日数は1～32767 の数値で指定して下さい";
    const struct {
        const char* typed;
        const char* message;  // a plain message, or nullptr
        const char* field;
        const char* label3;
        const char* date;
    } cases[] = {
        {"1,000", nullptr, "1,000", "日め （2才8ヵ月）は", "1993(平成5)年2月14日(日) でした。"},
        {"abc", nullptr, "1", "日め （0才0ヵ月）は", "1990(平成2)年5月22日(火) でした。"},
        {"１２", nullptr, "1", "日め （0才0ヵ月）は", "1990(平成2)年5月22日(火) でした。"},
        {"99999", range, "5,264", "日め （14才4ヵ月）は", "2004(平成16)年10月18日(月) です。"},
        {"123456789012", number, "5264", "", ""},
    };
    // Each case starts a new window, so a reset or a message in one case cannot carry over into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_.messages.clear();
        TForm1& form = ShowPerson();
        const MainWindowControls ui(form);
        Enter(form, U(c.typed));
        if (c.message) {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].text, Sjis(c.message));
            EXPECT_EQ(dialogs_.messages[0].caption, Sjis("ルミボ"));
            EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
        } else {
            EXPECT_TRUE(dialogs_.messages.empty());
        }
        // "abc" and the full-width "１２" reset the field to 1 without a message. 99999 gives the
        // range message and goes back to the days lived, 5,264. A 12-digit number gives the number
        // message, leaves 5264 without a separator and clears Label3 and the date.
        EXPECT_EQ(ui.Edit1->text(), U(c.field));
        EXPECT_EQ(ui.Label3->text(), U(c.label3));
        EXPECT_EQ(ui.SpeedButton1->text(), U(c.date));
        // Label2 belongs to today, so no entry in the day field may change it.
        EXPECT_EQ(ui.Label2->text(), U("今日で 5,264日め （14才4ヵ月）です。"));
    }
}

TEST_F(MainWindowPersonDisplayTest, DayCountBeyondTheSpinnerRangeIsClampedForItsPosition) {
    // Born 1900/1/1: 38,277 days on the reference date, more than the spinner holds.
    TForm1& form = ShowPerson("1900/1/1");
    const MainWindowControls ui(form);
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("38,277"));

    // 38,277 is above 32,767; the spinner works from the bound, so one step of 10 down gives
    // 32,767 − 10 = 32,757.
    ui.UpDown1->downArrow()->click();
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("32,757"));

    Enter(form, QStringLiteral("40000"));
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("32,767"));
}

// What the typing limit takes back never reaches the day number: Enter takes what the field
// shows.
TEST_F(MainWindowPersonDisplayTest, EnterTakesTheFieldAsShownAfterTheTypingLimit) {
    const struct {
        const char* typed;
        const char* committed;  // by an input method, after the keys
        int day;
    } cases[] = {
        {"100005", "", 10000},
        {"1000", "野家", 1000},
        {"1000", "𠮷", 1000},
    };
    // One window serves all cases; selectAll before typing replaces the previous case's text.
    TForm1& form = ShowPerson();
    const MainWindowControls ui(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + c.committed);
        ui.Edit1->setFocus();
        ui.Edit1->selectAll();
        QTest::keyClicks(ui.Edit1, QString::fromLatin1(c.typed));
        QInputMethodEvent commit;
        commit.setCommitString(U(c.committed));
        QApplication::sendEvent(ui.Edit1, &commit);
        // The session's view must follow the field as it is shown after the limit, before Return
        // is pressed.
        EXPECT_EQ(form.session().view().dayField, FromQString(ui.Edit1->text()));
        QTest::keyClick(ui.Edit1, Qt::Key_Return);
        // "100005" is cut to "10000" by the limit; in the other cases the day stays 1000, so
        // nothing of the committed text reaches the number.
        EXPECT_EQ(form.session().dayNumber(), c.day);
        EXPECT_TRUE(dialogs_.messages.empty());
    }
}

TEST(NumberField, TypingStopsAtFiveCharactersButLongerProgramTextsStay) {
    NumberField field;
    field.show();
    QTest::keyClicks(&field, QStringLiteral("1234567"));
    EXPECT_EQ(field.text(), QStringLiteral("12345"));

    field.setText(QStringLiteral("32,767"));
    EXPECT_EQ(field.text(), QStringLiteral("32,767"));
    // At six characters the field is already over the limit, so a typed key is refused while
    // Backspace still shortens it.
    QTest::keyClick(&field, Qt::Key_9);
    EXPECT_EQ(field.text(), QStringLiteral("32,767"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("32,76"));
}

}  // namespace
}  // namespace lumivo::testing
