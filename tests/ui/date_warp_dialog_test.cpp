/*
 * Tests the date warp dialog (TForm3) and the main window's warp command. The dialog is prepared
 * with a day serial and shows it in a QDateEdit. Its preset buttons count from the fixed today set
 * by SetFixedToday; each one disables itself and moves the focus to OK, and changing the picker
 * enables them all again. The main window tests open the dialog through Warp1Click and check the
 * session's reference date, the date line, and the warped marking on SpeedButton2 and Label2.
 */
#include "ui/dialogs/date_warp_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "calendar/day_serial.h"
#include "platform/time/clock.h"
#include "tests/support/date_texts.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/main_window.h"

namespace lumivo {
namespace {

using testing::FakeDialogs;
using testing::FindControl;

class DateWarpDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::InstallJapaneseDateTexts(); }
    // The fixed today is shared state, so it is cleared after each test so that no later test
    // inherits it.
    void TearDown() override { SetFixedToday(std::nullopt); }

    QPushButton* button(const char* name) { return form_.findChild<QPushButton*>(name); }
    QDateEdit* picker() { return form_.findChild<QDateEdit*>("DateTimePicker1"); }

    FakeDialogs dialogs_;
    // Declared after dialogs_, which it takes at construction.
    TForm3 form_{dialogs_};
};

TEST_F(DateWarpDialogTest, BuildsTheDesignWindow) {
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("今日の日付をワープ"));
    EXPECT_EQ(form_.size(), QSize(384, 218));
    EXPECT_FALSE(form_.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(picker()->calendarPopup());
    // The picker's range runs from 1752/9/14 to 9999/12/31, so presets past year 9999 must be
    // refused, as a later test checks.
    EXPECT_EQ(picker()->minimumDate(), QDate(1752, 9, 14));
    EXPECT_EQ(picker()->maximumDate(), QDate(9999, 12, 31));
    EXPECT_EQ(button("ButtonNext")->toolTip(), QStringLiteral("次のお正月に設定します"));
    EXPECT_EQ(button("Button10Year")->text(), QStringLiteral("１０年後の今日(&T)"));
    EXPECT_EQ(button("ButtonToday")->toolTip(), QStringLiteral("今日の日付に戻します"));
    // OK is the default button, so Return anywhere in the dialog accepts it.
    EXPECT_TRUE(button("BitBtn1")->isDefault());
}

// Today's date, the preset button to click, and the date the picker should then show.
struct PresetCase {
    CivilDate today;
    const char* button;
    CivilDate expected;
};

class DateWarpDialogPresetTest : public DateWarpDialogTest,
                                 public ::testing::WithParamInterface<PresetCase> {};

TEST_P(DateWarpDialogPresetTest, PresetSetsThePickerDisablesItselfAndFocusesOk) {
    const PresetCase& c = GetParam();
    SetFixedToday(c.today);
    // The prepared date lies far from every expected date, so the results show that presets ignore
    // it.
    form_.prepare(EncodeDay(1990, 5, 22));

    QTest::mouseClick(button(c.button), Qt::LeftButton);

    const auto& e = c.expected;
    EXPECT_EQ(form_.pickedDate(), EncodeDay(e.year, e.month, e.day));
    EXPECT_EQ(picker()->date(), QDate(e.year, e.month, e.day));
    for (const char* name : {"ButtonNext", "Button1Year", "Button10Year", "ButtonToday"}) {
        // Only the clicked preset is disabled; every other preset stays enabled.
        EXPECT_EQ(button(name)->isEnabled(), std::string(name) != c.button) << name;
    }
    EXPECT_EQ(form_.focusWidget(), button("BitBtn1"));
    EXPECT_TRUE(dialogs_.messages.empty());
}

// From Feb 29, one or ten years on gives Mar 1 when the target year has no Feb 29 (2005, 2013,
// 2014, 2018, 2022). ButtonNext gives the next Jan 1 even when today is Jan 1, and from Dec 31
// that is the following day.
INSTANTIATE_TEST_SUITE_P(
    Presets, DateWarpDialogPresetTest,
    ::testing::Values(PresetCase{{2004, 2, 29}, "Button1Year", {2005, 3, 1}},
                      PresetCase{{2004, 2, 29}, "Button10Year", {2014, 3, 1}},
                      PresetCase{{2008, 2, 29}, "Button10Year", {2018, 3, 1}},
                      PresetCase{{2012, 2, 29}, "Button1Year", {2013, 3, 1}},
                      PresetCase{{2012, 2, 29}, "Button10Year", {2022, 3, 1}},
                      PresetCase{{2012, 2, 29}, "ButtonNext", {2013, 1, 1}},
                      PresetCase{{2005, 1, 1}, "ButtonNext", {2006, 1, 1}},
                      PresetCase{{2004, 12, 31}, "ButtonNext", {2005, 1, 1}},
                      PresetCase{{2004, 10, 18}, "Button1Year", {2005, 10, 18}},
                      PresetCase{{2004, 10, 18}, "ButtonToday", {2004, 10, 18}}));

TEST_F(DateWarpDialogTest, PresetsCountFromTheRealTodayNotTheWarpedDate) {
    SetFixedToday(CivilDate{2004, 10, 18});
    // The warped date is in 2030, but one year on is counted from the real today, giving
    // 2005/10/18.
    form_.prepare(EncodeDay(2030, 6, 1));
    form_.Button1YearClick();
    EXPECT_EQ(form_.pickedDate(), EncodeDay(2005, 10, 18));
}

TEST_F(DateWarpDialogTest, OpeningDisablesReturnToTodayOnlyWhenTheDateIsToday) {
    SetFixedToday(CivilDate{2004, 10, 18});
    // Disables ButtonNext, so the prepare below must enable it again.
    form_.ButtonNextClick();  // leaves ButtonNext disabled from the last opening

    // Only the day part is compared with today: 0.75 of a day later still disables ButtonToday,
    // and pickedDate drops the time.
    form_.prepare(EncodeDay(2004, 10, 18) + 0.75);  // a time of day does not count
    EXPECT_FALSE(button("ButtonToday")->isEnabled());
    EXPECT_TRUE(button("ButtonNext")->isEnabled());
    EXPECT_TRUE(button("Button1Year")->isEnabled());
    EXPECT_TRUE(button("Button10Year")->isEnabled());
    EXPECT_EQ(form_.pickedDate(), EncodeDay(2004, 10, 18));

    form_.prepare(EncodeDay(2004, 10, 19));
    EXPECT_TRUE(button("ButtonToday")->isEnabled());
}

TEST_F(DateWarpDialogTest, ChangingThePickerEnablesEveryPreset) {
    SetFixedToday(CivilDate{2004, 10, 18});
    form_.prepare(EncodeDay(2004, 10, 18));
    form_.show();
    form_.Button10YearClick();
    ASSERT_FALSE(button("Button10Year")->isEnabled());

    picker()->setFocus();
    picker()->setCurrentSection(QDateTimeEdit::DaySection);
    // Moves the day from 2014/10/18 to 2014/10/19. Any change of the picker enables every preset,
    // and the focus ends on OK even though the picker had it.
    QTest::keyClick(picker(), Qt::Key_Up);

    EXPECT_EQ(form_.pickedDate(), EncodeDay(2014, 10, 19));
    for (QPushButton* button : {button("ButtonNext"), button("Button1Year"), button("Button10Year"),
                                button("ButtonToday")}) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
    EXPECT_EQ(form_.focusWidget(), button("BitBtn1"));
}

TEST_F(DateWarpDialogTest, ThePickersFieldsWrapAsADatePickersDo) {
    form_.prepare(EncodeDay(2004, 12, 31));
    QDateEdit* field = picker();
    field->setCurrentSection(QDateTimeEdit::MonthSection);
    field->stepBy(1);
    // The section wraps without carrying into the year, so 2004/12/31 goes to 2004/1/31 rather
    // than 2005/1/31.
    EXPECT_EQ(field->date(), QDate(2004, 1, 31));  // month 12 up gives month 1, same year
    field->stepBy(-1);
    EXPECT_EQ(field->date(), QDate(2004, 12, 31));
}

TEST_F(DateWarpDialogTest, OkAndEscapeCloseTheModalDialog) {
    SetFixedToday(CivilDate{2004, 10, 18});
    form_.prepare(EncodeDay(2004, 10, 18));
    QTimer::singleShot(0, &form_, [this] {
        // From 2004/10/18 the next new year is 2005/1/1, and Return on the default OK accepts it.
        form_.ButtonNextClick();
        QTest::keyClick(button("BitBtn1"), Qt::Key_Return);
    });
    EXPECT_EQ(form_.exec(), QDialog::Accepted);
    EXPECT_EQ(form_.pickedDate(), EncodeDay(2005, 1, 1));

    // The same form can be run modally again, and Escape rejects it.
    QTimer::singleShot(0, &form_, [this] { QTest::keyClick(button("BitBtn1"), Qt::Key_Escape); });
    EXPECT_EQ(form_.exec(), QDialog::Rejected);
}

TEST_F(DateWarpDialogTest, APresetPastYear9999IsReportedAndChangesNothing) {
    // From 9999/6/1 the next new year would be year 10000, which the date encoding refuses.
    SetFixedToday(CivilDate{9999, 6, 1});
    form_.prepare(EncodeDay(9999, 6, 1));
    form_.ButtonNextClick();
    // The refusal leaves the date as it was and the button enabled, and reports the error with an
    // Error icon.
    EXPECT_EQ(form_.pickedDate(), EncodeDay(9999, 6, 1));
    EXPECT_TRUE(button("ButtonNext")->isEnabled());
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "Invalid argument to date encode.");
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
}

// --- the warp command of the main window -------------------------------------------------------

// The dialog's controls, found by name.
QPushButton* Button(QDialog* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(name);
}
QDateEdit* Picker(QDialog* dialog) {
    return dialog->findChild<QDateEdit*>("DateTimePicker1");
}

class MainWindowDateWarpTest : public testing::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main_ = &Start();
    }

    // Opens the dialog through the command; `act` runs inside it and must close it.
    void runWarp(const std::function<void(TForm3*)>& act) {
        // The dialog is handed to act cast to TForm3; act must close it.
        RunDialogCommand(&TForm1::Warp1Click,
                         [&act](QDialog* dialog) { act(qobject_cast<TForm3*>(dialog)); });
    }

    // Whether a widget shows the warped marking: active-caption colour and underline.
    static bool markedWarped(const QWidget* widget, QPalette::ColorRole textRole) {
        // Compares against the application palette. Highlight plus underline means warped;
        // otherwise the text must be the plain window-text colour with no underline.
        const QPalette system = QApplication::palette();
        const QColor shown = widget->palette().color(QPalette::Active, textRole);
        const bool highlight = shown == system.color(QPalette::Highlight);
        // Colour and underline must agree, so a half-applied marking fails here even though the
        // function also returns false.
        EXPECT_EQ(highlight, widget->font().underline()) << widget->objectName().toStdString();
        if (!highlight) {
            EXPECT_EQ(shown, system.color(QPalette::WindowText));
        }
        return highlight && widget->font().underline();
    }

    bool warpedMarking() {
        // The date line and the day-count label must carry the same marking.
        const bool line =
            markedWarped(FindControl<QPushButton>(*main_, "SpeedButton2"), QPalette::ButtonText);
        EXPECT_EQ(line, markedWarped(FindControl<QLabel>(*main_, "Label2"), QPalette::WindowText));
        return line;
    }

    TForm1* main_ = nullptr;
};

TEST_F(MainWindowDateWarpTest, TheDialogIsCreatedWhenFirstOpened) {
    // No TForm3 exists before the first warp command, and both later openings return the same
    // object.
    EXPECT_EQ(main_->findChild<TForm3*>(), nullptr);
    runWarp([](TForm3* form3) { form3->reject(); });
    TForm3* created = main_->findChild<TForm3*>();
    ASSERT_NE(created, nullptr);
    runWarp([created](TForm3* form3) {
        EXPECT_EQ(form3, created) << "created once";
        form3->reject();
    });
}

TEST_F(MainWindowDateWarpTest, APresetMovesTheReferenceDateAndMarksTheWarp) {
    main_->show();
    // Showing a person first fills Label2, so the warp can be seen to clear it.
    main_->runCommand([this] { main_->ShowPerson(1); });
    runWarp([this](TForm3* form3) {
        EXPECT_EQ(form3->frameGeometry().topLeft(),
                  main_->frameGeometry().topLeft() + QPoint(14, 100));
        EXPECT_FALSE(Button(form3, "ButtonToday")->isEnabled()) << "the reference date is today";
        EXPECT_EQ(Picker(form3)->date(), QDate(2004, 10, 18));
        QTest::mouseClick(Button(form3, "Button1Year"), Qt::LeftButton);
        QTest::mouseClick(Button(form3, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(main_->session().CurrentDate(), EncodeDay(2005, 10, 18));
    EXPECT_EQ(FindControl<QPushButton>(*main_, "SpeedButton2")->text(),
              QStringLiteral("今日は 2005(平成17)年10月18日(火) です。"));
    EXPECT_TRUE(warpedMarking());
    // A warp clears the person display and disables SpeedButton3 until a person is shown again.
    EXPECT_EQ(FindControl<QLabel>(*main_, "Label2")->text(), QString())
        << "the person display starts over";
    EXPECT_FALSE(FindControl<QPushButton>(*main_, "SpeedButton3")->isEnabled());

    main_->runCommand([this] { main_->ShowPerson(1); });
    // Showing the person again fills the day count, counted from the warped date.
    EXPECT_TRUE(
        FindControl<QLabel>(*main_, "Label2")->text().startsWith(QStringLiteral("今日で ")));
}

TEST_F(MainWindowDateWarpTest, ConfirmingTodayRemovesTheWarpedMarking) {
    runWarp([](TForm3* form3) {
        // Ten years on marks the reference date as warped.
        form3->Button10YearClick();
        form3->accept();
    });
    ASSERT_TRUE(warpedMarking());

    runWarp([](TForm3* form3) {
        EXPECT_TRUE(Button(form3, "ButtonToday")->isEnabled());
        // The dialog opens on the current warped date, so returning to today is available.
        EXPECT_EQ(Picker(form3)->date(), QDate(2014, 10, 18));
        QTest::mouseClick(Button(form3, "ButtonToday"), Qt::LeftButton);
        QTest::keyClick(Button(form3, "BitBtn1"), Qt::Key_Return);
    });
    EXPECT_EQ(main_->session().CurrentDate(), EncodeDay(2004, 10, 18));
    // Confirming today again removes the marking, and the line shows the real date.
    EXPECT_FALSE(warpedMarking());
    EXPECT_EQ(FindControl<QPushButton>(*main_, "SpeedButton2")->text(),
              QStringLiteral("今日は 2004(平成16)年10月18日(月) です。"));
}

TEST_F(MainWindowDateWarpTest, CancelChangesNothing) {
    runWarp([](TForm3* form3) {
        // Warps to 2005/1/1 so there is a marking for Cancel to keep.
        form3->ButtonNextClick();
        form3->accept();
    });
    main_->runCommand([this] { main_->ShowPerson(2); });
    const QString line = FindControl<QPushButton>(*main_, "SpeedButton2")->text();
    const QString dayCount = FindControl<QLabel>(*main_, "Label2")->text();

    runWarp([](TForm3* form3) {
        form3->ButtonTodayClick();
        // ButtonToday only moves the picker; BitBtn2 then cancels, so the reference date, the
        // texts, SpeedButton3 and the marking stay as they were.
        QTest::mouseClick(Button(form3, "BitBtn2"), Qt::LeftButton);
    });
    EXPECT_EQ(main_->session().CurrentDate(), EncodeDay(2005, 1, 1));
    EXPECT_EQ(FindControl<QPushButton>(*main_, "SpeedButton2")->text(), line);
    EXPECT_EQ(FindControl<QLabel>(*main_, "Label2")->text(), dayCount);
    EXPECT_TRUE(FindControl<QPushButton>(*main_, "SpeedButton3")->isEnabled());
    EXPECT_TRUE(warpedMarking());
}

}  // namespace
}  // namespace lumivo
