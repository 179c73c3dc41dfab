/*
 * Tests the main window through the MainWindowTest fixture: its state and layout at start, how it
 * lays out again when resized, how load errors are reported, hover captions, accessibility, menus
 * and window hints, plus one run of the built program. Each test starts its own form through the
 * fixture's Start or StartShown, then reaches the widgets through a MainWindowControls built on
 * that form. Message boxes are not shown; the fixture's dialogs_ records each one, with its text,
 * caption, icon and buttons, so tests count and inspect them.
 */
#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>

#include "platform/desktop/window_functions.h"
#include "platform/program/app_error.h"
#include "platform/qt/text_bridge.h"
#include "tests/ui/main_window_fixture.h"
#include "ui/main/number_field.h"
#include "ui/main/radio_group.h"
#include "ui/main/up_down.h"

namespace lumivo::testing {
namespace {

using MainWindow = MainWindowTest;

TEST_F(MainWindow, StartsWithTheThreeSamplesWithoutAMessage) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);

    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(form.windowTitle(), U("ルミボ"));
    EXPECT_EQ(ui.SpeedButton2->text(), U("今日は 2004(平成16)年10月18日(月) です。"));
    ASSERT_EQ(form.session().PersonCount(), 3);
    EXPECT_EQ(ui.Panel1->width(), 378);
    // Panel1 is 378 wide and each button is 125 wide from x = 1, so the lefts are 1, 1 + 125 = 126
    // and 1 + 250 = 251.
    const int lefts[] = {1, 126, 251};
    const char* names[] = {"太郎くん", "次郎くん", "花子ちゃん"};
    for (int i = 1; i <= 3; ++i) {
        QPushButton* button = ui.PersonButtons[i];
        EXPECT_TRUE(button->isVisible()) << i;
        EXPECT_EQ(button->x(), lefts[i - 1]) << i;
        EXPECT_EQ(button->width(), 125) << i;
        EXPECT_EQ(button->text(), U(names[i - 1])) << i;
    }
    EXPECT_EQ(ui.Button1->toolTip(), U("たろうくんを表示します"));
    EXPECT_FALSE(ui.Button4->isVisible());
    EXPECT_FALSE(ui.Button5->isVisible());

    // Nothing is shown for a person yet: the spinner parts and the birthday line are disabled.
    EXPECT_TRUE(ui.Label1->text().isEmpty());
    EXPECT_TRUE(ui.Label2->text().isEmpty());
    EXPECT_FALSE(ui.SpeedButton3->isEnabled());
    EXPECT_FALSE(ui.Edit1->isEnabled());
    EXPECT_FALSE(ui.UpDown1->isEnabled());
    EXPECT_FALSE(ui.RadioGroup1->isEnabled());
    EXPECT_FALSE(form.session().Modified());
}

TEST_F(MainWindow, WideningRelaysTheButtonsAndCentresPanel2WhileTheHeightStays) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    const int height = form.height();

    // The added 150 of height is asked for but must not take, since the window's height is fixed.
    form.resize(600, height + 150);
    QCoreApplication::processEvents();

    EXPECT_EQ(form.height(), height);
    // Panel1 keeps a margin of 14 to the window's width: 600 - 14 = 586.
    ASSERT_EQ(ui.Panel1->width(), 600 - 14);
    // The three buttons share the panel's width less the left pixel: (586 - 1) / 3 = 195, so they
    // stand at x = 1, 196 and 391.
    const int width = (586 - 1) / 3;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ui.PersonButtons[i]->x(), 1 + (i - 1) * width) << i;
        EXPECT_EQ(ui.PersonButtons[i]->width(), width) << i;
    }
    // Panel2, 357 wide, is centred in the panel: (586 - 357) / 2 = 114.
    EXPECT_EQ(ui.Panel2->x(), (586 - 357) / 2);
    // The date line and the birthday line grow by the panel's own growth, 586 - 378 = 208.
    EXPECT_EQ(ui.SpeedButton2->width(), 365 + 208);
    EXPECT_EQ(ui.Label2->width(), 368 + 208);

    form.resize(200, height);
    QCoreApplication::processEvents();
    // A width below the minimum is held at kClientWidth.
    EXPECT_EQ(form.width(), TForm1::kClientWidth);  // the minimum width
}

TEST_F(MainWindow, RejectedBirthdayIsReportedAndStopsTheLayoutAtThatPerson) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    // Showing the first person fills Label2, so the test can later check that the reset skipped
    // it.
    ui.Button1->click();
    const QString shownLine = ui.Label2->text();
    ASSERT_FALSE(shownLine.isEmpty());

    // The second birthday has month 13, so the layout stops at that person.
    LoadPersons(form, {{"一郎", "いちろう", "1990/5/22", ""},
                       {"二郎", "じろう", "1990/13/1", ""},
                       {"三郎", "さぶろう", "1992/1/1", ""}});

    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "'1990/13/1' is not a valid date.");
    EXPECT_EQ(dialogs_.messages[0].caption, Sjis("ルミボ"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::Ok);
    // All three persons are kept although one birthday was rejected; only the buttons after it go
    // unlaid.
    EXPECT_EQ(form.session().PersonCount(), 3);
    EXPECT_TRUE(ui.Button1->isVisible());
    EXPECT_TRUE(ui.Button2->isVisible());
    EXPECT_EQ(ui.Button2->text(), U("二郎"));
    EXPECT_FALSE(ui.Button3->isVisible());
    // The display reset after the layout was skipped: the last person's texts are still there.
    EXPECT_EQ(ui.Label2->text(), shownLine);
    EXPECT_TRUE(form.isVisible());

    // The next change of the width lays out every person again.
    form.resize(500, form.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.Button3->isVisible());
    // With a width of 500 the panel is 486 wide, so the third button stands at 1 + 2 * ((486 - 1)
    // / 3) = 1 + 2 * 161 = 323.
    EXPECT_EQ(ui.Button3->x(), 1 + 2 * ((486 - 1) / 3));
}

// An error of the start-up load is shown, and the rest of the window's creation still runs: the
// window stands where the settings file says, takes drops, and keeps that place at the close.
TEST_F(MainWindow, AnErrorOfTheStartUpLoadStillPlacesTheWindowAndTakesDrops) {
    const std::string settings = "[POSITION]\r\nTop=10\r\nLeft=20\r\nWidth=600\r\n";
    WriteBytes(
        folder_ / "rejected.csv",
        Sjis("名前,読み,誕生日,星座\r\nA,a,1990/5/22,\r\nB,b,yesterday,\r\nC,c,1992/1/1,\r\n"));
    // buttons is the number of person buttons expected to be visible once the width changes: 3
    // when the file loads with a rejected birthday, 0 when the file cannot be read.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* message;
        int buttons;
    } cases[] = {
        {"a rejected birthday",
         {(folder_ / "rejected.csv").string()},
         "'yesterday' is not a valid date.",
         3},
        {"a file that cannot be read", {(folder_ / "missing.csv").string()}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder_ / "lumivo.ini", settings);
        dialogs_.messages.clear();

        TForm1& form = Start(c.arguments);
        const MainWindowControls ui(form);

        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
        // The text of a read failure is not checked; only that one error was reported.
        if (c.message != nullptr) {
            EXPECT_EQ(dialogs_.messages[0].text, c.message);
        }
        EXPECT_EQ(form.pos(), QPoint(20, 10));
        EXPECT_TRUE(form.acceptDrops());
        form.show();
        // The outer width is applied again once the frame is known.
        for (int i = 0;
             i < 3000 && form.frameGeometry() != QRect(20, 10, 600, form.frameGeometry().height());
             ++i) {
            QTest::qWait(10);
        }
        // The loop above waits up to 3000 × 10 ms for the frame to reach the stored place and
        // width, and this line handles the events left from it.
        QCoreApplication::processEvents();
        EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(20, 10));
        EXPECT_EQ(form.frameGeometry().width(), 600);
        // The new width laid every person's button out again.
        for (int i = 1; i <= 5; ++i) {
            // Button i is visible only for i up to c.buttons, so a missing file shows none of the
            // five.
            EXPECT_EQ(ui.PersonButtons[i]->isVisible(), i <= c.buttons) << i;
        }

        // The close event is sent straight to the form; accepting it without a question box lets
        // the settings be written at once.
        QCloseEvent close;
        QCoreApplication::sendEvent(&form, &close);
        EXPECT_TRUE(close.isAccepted());
        const std::string ini = ReadBytes(folder_ / "lumivo.ini");
        // The written settings must still hold the starting place and the 600 width.
        EXPECT_NE(ini.find("Top=10\r\nLeft=20\r\nWidth=600\r\n"), std::string::npos) << ini;
    }
}

TEST_F(MainWindow, ARejectedBirthdayAtStartUpLeavesTheLaterButtonsHiddenUntilTheWidthChanges) {
    WriteBytes(folder_ / "lumivo.csv", Sjis("名前,読み,誕生日,星座\r\nA,a,1990/5/22,\r\n"
                                            "B,b,yesterday,\r\nC,c,1992/1/1,\r\n"));
    // The test relies on the start-up load reading the lumivo.csv written into folder_.
    TForm1& form = Start();
    const MainWindowControls ui(form);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.Button2->isVisible());
    EXPECT_FALSE(ui.Button3->isVisible());

    form.resize(500, form.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.Button3->isVisible());
}

TEST_F(MainWindow, FailedStartUpLoadLeavesNoPersonsAndResizingStillWorks) {
    TForm1& form = Start({(folder_ / "missing.csv").string()});
    const MainWindowControls ui(form);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(form.session().PersonCount(), 0);

    form.show();
    form.resize(520, form.height());
    QCoreApplication::processEvents();
    // The panel is 520 - 14 = 506 wide, so Panel2 stands at (506 - 357) / 2 = 74 even with no
    // persons loaded.
    EXPECT_EQ(ui.Panel2->x(), (506 - 357) / 2);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(ui.PersonButtons[i]->isVisible()) << i;
    }
}

TEST_F(MainWindow, ErrorHandlerAddsTheFullStopOnlyAfterCharactersAboveIt) {
    TForm1& form = Start();
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {Sjis("ファイル a.csv は開けません"), Sjis("ファイル a.csv は開けません.")},
        {"ends with a space ", "ends with a space "},
        {"(bracket)", "(bracket)"},
        {"done.", "done."},
    };
    // runCommand runs the lambda through the form's error handler, and each throw adds one
    // message, so back() is the one from this case. A space and ')' sort below '.', and '.' itself
    // gets no second one, so those three texts pass unchanged.
    for (const auto& c : cases) {
        form.runCommand([&] { throw EFileError(c.message); });
        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages.back().text, c.shown);
        EXPECT_EQ(dialogs_.messages.back().icon, MessageIcon::Error);
    }
}

TEST_F(MainWindow, EndCaptionShowsWhileThePointerRestsOnTheEmptyButton) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    // The move is sent straight to the widget at (5, 5) in its own coordinates, so no real pointer
    // is needed.
    const auto moveOver = [](QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    };

    moveOver(ui.SpeedButton1);
    EXPECT_EQ(ui.SpeedButton1->text(), U("終了(&E)"));
    moveOver(ui.Label2);  // over a label: nothing changes
    EXPECT_EQ(ui.SpeedButton1->text(), U("終了(&E)"));
    // Leaving the exit button for the bare panel clears the caption again.
    moveOver(ui.Panel1);
    EXPECT_TRUE(ui.SpeedButton1->text().isEmpty());

    // A day-N date shown on the button is never replaced by the caption.
    ui.Button1->click();
    // Stepping the spinner picks a day, which puts that day's date on SpeedButton1.
    ui.UpDown1->stepUp();
    const QString date = ui.SpeedButton1->text();
    ASSERT_FALSE(date.isEmpty());
    moveOver(ui.SpeedButton1);
    moveOver(ui.Panel1);
    EXPECT_EQ(ui.SpeedButton1->text(), date);
}

// The birthday line and the exit button show nothing until a person and a day are shown: screen
// readers then see them as not showing; with their texts, as buttons named by them.
TEST_F(MainWindow, BlankFlatButtonsAreNotShowingToScreenReaders) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    // The state comes from the widget's accessible interface, as a screen reader would read it.
    const auto state = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->state();
    };
    EXPECT_TRUE(state(ui.SpeedButton3).invisible);
    EXPECT_TRUE(state(ui.SpeedButton1).invisible);
    EXPECT_FALSE(state(ui.SpeedButton2).invisible);

    ui.Button1->click();
    ui.UpDown1->stepUp();
    // With a person and a day shown, both flat buttons carry text and must read as named buttons
    // with a description.
    for (QPushButton* button : {ui.SpeedButton3, ui.SpeedButton1}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        EXPECT_FALSE(accessible->state().invisible);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), button->text());
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }
}

TEST_F(MainWindow, MenusCarryTheirEntriesAndEndClosesTheWindow) {
    TForm1& form = StartShown();
    const MainWindowControls ui(form);
    QStringList top;
    for (QAction* action : form.menuBar()->actions()) {
        top << action->text();
    }
    EXPECT_EQ(top, QStringList({U("ファイル(&F)"), U("オプション(&O)"), U("ヘルプ(&H)")}));
    QStringList popup;
    for (QAction* action : ui.PopupMenu1->actions()) {
        // Separators are recorded as "-" so that the popup's layout can be compared as a list.
        popup << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(popup, QStringList({U("ファイル(&F)"), U("オプション(&O)"), U("ヘルプ(&H)"),
                                  QStringLiteral("-"), U("終了(&E)")}));
    EXPECT_EQ(ui.PopSetting1->text(), U("誕生日設定(&B)"));

    // The end entry of the popup hides the window at once.
    ui.PopEnd2->trigger();
    EXPECT_FALSE(form.isVisible());
}

// Windows of fixed size tell the window manager so: the main window, whose height is fixed,
// offers no maximise button; the dialogs no minimise button (nor maximise, bar the anniversary
// window, which the user may resize). The hints for X11 window managers say the same: the
// functions offered (resize 2, minimise 8, maximise 16, close 32) follow the flags.
TEST_F(MainWindow, FixedSizeWindowsOfferNeitherMaximiseNorMinimise) {
    TForm1& form = StartShown();
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.minimumHeight(), form.maximumHeight());
    // Word 1 of the Motif hints holds the functions; masked to resize, minimise, maximise and
    // close, it must be 2 + 8 + 32 = 42, with no maximise.
    EXPECT_EQ(MotifHintsFor(form)[1] & (2 | 8 | 16 | 32), 2u | 8u | 32u);
    // Maximised all the same, it comes back at its own size.
    const QSize size = form.size();
    form.showMaximized();
    // QTRY_VERIFY keeps handling events until the window drops the maximised state it was asked
    // for.
    QTRY_VERIFY(!form.isMaximized());
    EXPECT_EQ(form.size(), size);

    using Command = void (TForm1::*)();
    const struct {
        Command command;
        bool fixedSize;
        std::uint32_t functions;  // beyond moving
    } dialogs[] = {
        {&TForm1::Setting1Click, true, 0},
        {&TForm1::Warp1Click, true, 0},
        {&TForm1::Event1Click, false, 2 | 32},
        {&TForm1::About1Click, true, 0},
    };
    for (const auto& d : dialogs) {
        RunDialogCommand(d.command, [&d](QDialog* dialog) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            const Qt::WindowFlags flags = dialog->windowFlags();
            EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(dialog->minimumSize() == dialog->maximumSize(), d.fixedSize);
            // 4 is the move function, so the anniversary window expects 4 + 2 + 32 = 38 and the
            // others only 4.
            EXPECT_EQ(MotifHintsFor(*dialog)[1], 4u | d.functions);
            dialog->reject();
        });
    }
}

// The whole program: a command-line file without the ".csv" extension is loaded and the program
// then ends by itself, without the close question, so it writes no settings file.
TEST(Program, EndsAfterStartUpForANonCsvArgument) {
    // The test runs the built binary from LUMIVO_BUILD_DIR, so that file must exist before the
    // test can run.
    const std::filesystem::path program = std::filesystem::path(LUMIVO_BUILD_DIR) / "lumivo";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TempFolder folder;
    // The binary runs from a copy in the temporary folder, so any settings file it writes beside
    // itself would land there.
    std::filesystem::copy_file(program, folder / "lumivo");
    WriteBytes(folder / "x.txt",
               Sjis("名前,読み,誕生日,星座\r\nA,a,1990/5/22,\r\nB,b,1991/1/1,\r\n"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run with no display, and its runtime folder is the
    // temporary one.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder.path().string()));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString((folder / "lumivo").string()),
                  {QString::fromStdString((folder / "x.txt").string())});
    // The program must end by itself within 30 seconds; no input is ever sent to it.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // No settings file may appear beside the copied program after it ends.
    EXPECT_FALSE(std::filesystem::exists(folder / "lumivo.ini"));
}

}  // namespace
}  // namespace lumivo::testing
