// The main window over midnight: the clock stands a tenth of a second before midnight of
// 2004-10-17 until the test moves it on, and the window notices the new day by itself.
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/time/clock.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/dialogs/anniversary_window.h"
#include "ui/main/today_watch.h"

namespace lumivo::testing {
namespace {

constexpr std::int64_t kLastTenthOfADay = 86'399'900;
constexpr int kLongWaitMs = 10'000;

class MainWindowTodayTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetFixedMoment(LocalMoment{{2004, 10, 17}, kLastTenthOfADay});
    }

    // ゆき, born 1990/5/22, shown: day 5,263 on the 17th.
    TForm1& ShowYuki() {
        TForm1& form = StartShown();
        LoadPersons(form, {{"ゆき", "ゆき", "1990/5/22", ""}});
        MainWindowControls(form).Button1->click();
        return form;
    }

    // Moves the clock to the first moment of the 18th and waits until the window has taken the
    // new day.
    static void PassMidnight(TForm1& form) {
        QSignalSpy dayChanged(form.findChild<TodayWatch*>(), &TodayWatch::dayChanged);
        SetFixedMoment(LocalMoment{{2004, 10, 18}, 0});
        ASSERT_TRUE(QTest::qWaitFor([&] { return dayChanged.count() == 1; }, kLongWaitMs));
    }

    static void Warp(TForm1& form, QDate date) {
        lumivo::testing::RunDialogCommand(form, &TForm1::Warp1Click, [date](QDialog* dialog) {
            dialog->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(date);
            dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
    }
};

TEST_F(MainWindowTodayTest, TheReferenceDateAndTheDayCountMoveToTheNewDay) {
    TForm1& form = ShowYuki();
    const MainWindowControls ui(form);
    ASSERT_EQ(ui.SpeedButton2->text(), U("今日は 2004(平成16)年10月17日(日) です。"));
    ASSERT_EQ(ui.Label2->text(), U("今日で 5,263日め （14才4ヵ月）です。"));
    ASSERT_EQ(ui.Edit1->text(), QStringLiteral("5,263"));

    PassMidnight(form);

    EXPECT_EQ(ui.SpeedButton2->text(), U("今日は 2004(平成16)年10月18日(月) です。"));
    EXPECT_EQ(ui.Label2->text(), U("今日で 5,264日め （14才4ヵ月）です。"));
    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("5,264")) << "the field showed the day count";
    EXPECT_EQ(ui.SpeedButton3->text(), U("ゆきの誕生日は 1990(平成2)年5月22日(火)"));
    EXPECT_FALSE(ui.SpeedButton2->font().underline());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTodayTest, ADayPickedStaysAndItsSentenceFollowsTheNewDay) {
    TForm1& form = ShowYuki();
    const MainWindowControls ui(form);
    ui.Edit1->setText(QStringLiteral("5263"));
    QTest::keyClick(ui.Edit1, Qt::Key_Return);
    ASSERT_EQ(ui.SpeedButton1->text(), U("2004(平成16)年10月17日(日) です。"));

    PassMidnight(form);

    EXPECT_EQ(ui.Edit1->text(), QStringLiteral("5,263"));
    EXPECT_EQ(ui.Label3->text(), U("日め （14才4ヵ月）は"));
    EXPECT_EQ(ui.SpeedButton1->text(), U("2004(平成16)年10月17日(日) でした。"));
    EXPECT_EQ(ui.Label2->text(), U("今日で 5,264日め （14才4ヵ月）です。"));
    EXPECT_EQ(form.session().dayNumber(), 5263);
}

TEST_F(MainWindowTodayTest, AWarpedDateStaysWarpedAndTodayReachingItEndsTheWarp) {
    struct Case {
        const char* what;
        QDate warpedTo;
        const char* lineAfterMidnight;
        bool underlinedAfterMidnight;
    };
    const Case cases[] = {
        {"warped to the new year", QDate(2005, 1, 1), "今日は 2005(平成17)年1月1日(土) です。",
         true},
        {"warped to the coming day", QDate(2004, 10, 18),
         "今日は 2004(平成16)年10月18日(月) です。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFixedMoment(LocalMoment{{2004, 10, 17}, kLastTenthOfADay});
        TForm1& form = StartShown();
        const MainWindowControls ui(form);
        Warp(form, c.warpedTo);
        ASSERT_TRUE(ui.SpeedButton2->font().underline());

        PassMidnight(form);

        EXPECT_EQ(ui.SpeedButton2->text(), U(c.lineAfterMidnight));
        EXPECT_EQ(ui.SpeedButton2->font().underline(), c.underlinedAfterMidnight);
        EXPECT_EQ(ui.Label2->font().underline(), c.underlinedAfterMidnight);
    }
}

// Open over midnight: the list of today, not edited, is made again for the new day; an edited
// one stays as the user left it.
TEST_F(MainWindowTodayTest, AnOpenAnniversaryListOfTodayFollowsUnlessEdited) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as listed");
        SetFixedMoment(LocalMoment{{2004, 10, 17}, kLastTenthOfADay});
        TForm1& form = StartShown();
        // Listed from the 17th, the year's last day is 2005/10/17; from the 18th, 2005/10/18.
        LoadPersons(form, {{"なぎ", "なぎ", "1990/10/18", ""}});
        QString caption;
        QString text;
        dialogs_.answers = {Answer::No};  // not saved on closing
        lumivo::testing::RunDialogCommand(form, &TForm1::Event1Click, [&](QDialog* dialog) {
            auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            if (edited) {
                QTest::keyClicks(memo, "x");
            }
            const QString before = memo->toPlainText();
            PassMidnight(form);
            caption = dialog->windowTitle();
            text = memo->toPlainText();
            EXPECT_EQ(text == before, edited);
            dialog->close();
        });
        EXPECT_EQ(caption, edited ? U("イベント表示 - 2004/10/17(日) から１年間")
                                  : U("イベント表示 - 2004/10/18(月) から１年間"));
        EXPECT_EQ(text.contains(U("2005/10/18(火) なぎ 5,480日め 15才誕生日")), !edited);
    }
}

// Open over midnight: the preset that set the picker ("今日に戻す" when the dialog opened on
// today, or one the user pressed) sets it again from the new today; a date picked stays.
TEST_F(MainWindowTodayTest, TheDateWarpsChosenPresetFollowsTheNewDay) {
    struct Case {
        const char* what;
        const char* pressed;  // nullptr: the dialog as opened, or a date picked
        QDate picked;
        QDate afterMidnight;
    };
    const Case cases[] = {
        {"as opened", nullptr, QDate(), QDate(2004, 10, 18)},
        {"one year on", "Button1Year", QDate(), QDate(2005, 10, 18)},
        {"a date picked", nullptr, QDate(2004, 10, 20), QDate(2004, 10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFixedMoment(LocalMoment{{2004, 10, 17}, kLastTenthOfADay});
        TForm1& form = StartShown();
        QDate shown;
        lumivo::testing::RunDialogCommand(form, &TForm1::Warp1Click, [&](QDialog* dialog) {
            auto* picker = dialog->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
            if (c.pressed != nullptr) {
                dialog->findChild<QPushButton*>(QString::fromLatin1(c.pressed))->click();
            }
            if (c.picked.isValid()) {
                picker->setDate(c.picked);
            }
            PassMidnight(form);
            shown = picker->date();
            dialog->reject();
        });
        EXPECT_EQ(shown, c.afterMidnight);
    }
}

// The clock set to another day (a resume, a clock set by hand) is noticed at the watch's next
// look, at the latest its longest wait after the last one.
TEST(TodayWatch, NoticesAClockSetToAnotherDay) {
    const FixedToday today{CivilDate{2004, 10, 17}};
    TodayWatch watch(nullptr, std::chrono::milliseconds(20));
    QSignalSpy dayChanged(&watch, &TodayWatch::dayChanged);
    QTest::qWait(60);
    EXPECT_EQ(dayChanged.count(), 0) << "the same day";

    SetFixedToday(CivilDate{2004, 12, 1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dayChanged.count() == 1; }, kLongWaitMs));
    QTest::qWait(60);
    EXPECT_EQ(dayChanged.count(), 1) << "told once";
}

}  // namespace
}  // namespace lumivo::testing
