// The reminder command of the shortcut menu: the reminder dialog shows what the files on disk
// say, OK writes or removes them, and the user's service manager is told.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/notify_entry.h"
#include "platform/desktop/reminder_files.h"
#include "platform/desktop/reminder_units.h"
#include "platform/desktop/user_unit_manager.h"
#include "platform/files/file_locations.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/shortcut_fixture.h"
#include "ui/dialogs/reminder_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/reminder_registration.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Replaces the service manager with a log: each unitsChanged call appends the timer's name and
// whether reminders were switched on, so a test compares the whole sequence, for example a single
// {"lumivo-reminders.timer", true} after OK with the box checked.
class RecordingUnitManager : public UserUnitManager {
  public:
    void unitsChanged(const std::string& timer, bool enabled) override {
        calls.emplace_back(timer, enabled);
    }
    // Kept in call order. The tests expect it empty after a refusal before the dialog, and
    // unchanged in size after Cancel.
    std::vector<std::pair<std::string, bool>> calls;
};

// What the dialog shows.
struct Shown {
    bool notify;
    QString time;
    QString ahead1;
    QString ahead2;
    bool settingsEnabled;
    QString table;
};

// Each control is found by its object name, so renaming a widget in the dialog breaks these
// lookups. settingsEnabled is read from EditAhead1 alone.
Shown ShownIn(const TReminderDialog& dialog) {
    const auto* ahead1 = dialog.findChild<QSpinBox*>(QStringLiteral("EditAhead1"));
    return {dialog.findChild<QCheckBox*>(QStringLiteral("CheckNotify"))->isChecked(),
            dialog.findChild<QTimeEdit*>(QStringLiteral("EditTime"))->text(),
            ahead1->text(),
            dialog.findChild<QSpinBox*>(QStringLiteral("EditAhead2"))->text(),
            ahead1->isEnabled(),
            dialog.findChild<QLabel*>(QStringLiteral("LabelTable"))->text()};
}

class ReminderDialogTest : public ShortcutTest {
  protected:
    // Every test gets a saved table at table_ that holds only its header row. The program and
    // table paths contain spaces, non-ASCII characters and a percent sign, so every file written
    // has to quote them.
    void SetUp() override {
        fs::create_directories(program_.parent_path());
        fs::create_directories(table_.parent_path());
        WriteBytes(table_, "Name,Reading,Birthday,Sign\r\n");
    }

    // Runs the command; `act` is given the dialog once it is open, from the event loop.
    void Configure(const std::function<void(TReminderDialog&)>& act) {
        bool opened = false;
        // A zero-delay timer fires only once ConfigureReminders is running the dialog's modal
        // loop, so the dialog is then the active modal widget. If no dialog opens, act never runs
        // and the check on opened fails.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<TReminderDialog*>(QApplication::activeModalWidget())) {
                opened = true;
                act(*dialog);
            }
        });
        // Returns when act closes the dialog with OK or Cancel. Any error thrown before the dialog
        // opens propagates to the test.
        ConfigureReminders(dialogs_, nullptr, program_, table_, manager_);
        EXPECT_TRUE(opened);
    }

    // A click on the button, or Space on the check box (a click in its middle misses its text).
    static void Click(TReminderDialog& dialog, const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (qobject_cast<QCheckBox*>(button) != nullptr) {
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // The units folder and the autostart folder where the tests expect the command to write, both
    // under the sandbox's config folder.
    ReminderFolders Folders() const {
        return {sandbox_.folder() / "config/systemd/user", sandbox_.folder() / "config/autostart"};
    }
    // The helper the units and the entry run sits beside the main program, so its path follows
    // from program_.
    fs::path LumivoDays() const { return program_.parent_path() / "lumivo-days"; }

    const fs::path program_ = sandbox_.folder() / "ルミボ 1.9/lumivo";
    const fs::path table_ = sandbox_.folder() / "home/家族 100%.csv";
    RecordingUnitManager manager_;
};

// With no files on disk, the dialog shows reminders off at 09:00 with leads of 7 days and none.
// The settings are disabled until the box is checked, and OK then writes the schedule {table,
// 09:00, {7}}.
TEST_F(ReminderDialogTest, TheDefaultsWrittenWithOkRunEveryDayAtNineAndAWeekAhead) {
    Configure([](TReminderDialog& dialog) {
        const Shown shown = ShownIn(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("記念日の通知"));
        EXPECT_FALSE(shown.notify);
        EXPECT_FALSE(shown.settingsEnabled);
        EXPECT_EQ(shown.time, QStringLiteral("09:00"));
        EXPECT_EQ(shown.ahead1, QStringLiteral("7 日前"));
        EXPECT_EQ(shown.ahead2, QStringLiteral("なし"));
        Click(dialog, "CheckNotify");
        EXPECT_TRUE(ShownIn(dialog).settingsEnabled);
        // Return activates the dialog's default button, which is OK.
        QTest::keyClick(&dialog, Qt::Key_Return);  // Enter is OK
    });
    EXPECT_EQ(ReadBytes(ReminderServicePath(Folders())),
              ReminderServiceText(LumivoDays(), {table_, 9, 0, {7}}));
    EXPECT_EQ(ReadBytes(ReminderTimerPath(Folders())), ReminderTimerText({table_, 9, 0, {7}}));
    // The timer is enabled through a link in timers.target.wants, matching its
    // WantedBy=timers.target, rather than by running systemctl.
    EXPECT_EQ(fs::read_symlink(ReminderTimerLinkPath(Folders())), ReminderTimerPath(Folders()));
    EXPECT_EQ(ReadBytes(NotifyEntryPath(Folders().autostart)),
              NotifyEntryText(LumivoDays(), {table_, 9, 0, {7}}));
    // Exactly one notification follows the write, with enabled set to true.
    EXPECT_EQ(manager_.calls,
              (std::vector<std::pair<std::string, bool>>{{"lumivo-reminders.timer", true}}));
    EXPECT_TRUE(dialogs_.messages.empty());
}

// The dialog reads the files each time it opens: what another run, an earlier version or the
// user's own edit left there is what it shows, and what it writes is read back the same.
TEST_F(ReminderDialogTest, TheDialogShowsWhatTheFilesOnDiskSay) {
    // The files are prepared directly, without the dialog, with 18:30 and leads of 14 and 3.
    WriteReminderFiles(Folders(), LumivoDays(), {table_, 18, 30, {14, 3}});
    Configure([](TReminderDialog& dialog) {
        const Shown shown = ShownIn(dialog);
        EXPECT_TRUE(shown.notify);
        EXPECT_TRUE(shown.settingsEnabled);
        EXPECT_EQ(shown.time, QStringLiteral("18:30"));
        EXPECT_EQ(shown.ahead1, QStringLiteral("14 日前"));
        EXPECT_EQ(shown.ahead2, QStringLiteral("3 日前"));
        // New values; the second lead time repeats the first and counts once.
        dialog.findChild<QTimeEdit*>(QStringLiteral("EditTime"))->setTime(QTime(6, 5));
        // A first lead of 0 adds no lead time, so the saved list is {366}. On reopening, 366 shows
        // in the first box and the second shows none.
        dialog.findChild<QSpinBox*>(QStringLiteral("EditAhead1"))->setValue(0);
        dialog.findChild<QSpinBox*>(QStringLiteral("EditAhead2"))->setValue(366);
        Click(dialog, "BitBtn1");
    });
    EXPECT_EQ(ReadReminderFiles(Folders()), (ReminderSchedule{table_, 6, 5, {366}}));

    Configure([](TReminderDialog& dialog) {
        const Shown shown = ShownIn(dialog);
        EXPECT_EQ(shown.time, QStringLiteral("06:05"));
        EXPECT_EQ(shown.ahead1, QStringLiteral("366 日前"));
        EXPECT_EQ(shown.ahead2, QStringLiteral("なし"));
        dialog.findChild<QSpinBox*>(QStringLiteral("EditAhead1"))->setValue(1);
        // Cancel leaves the typed 1 unsaved. manager_ keeps only the call from the first OK.
        Click(dialog, "BitBtn2");  // キャンセル changes nothing
    });
    EXPECT_EQ(ReadReminderFiles(Folders()), (ReminderSchedule{table_, 6, 5, {366}}));
    EXPECT_EQ(manager_.calls.size(), 1u);

    // The timer edited by hand to another hour.
    WriteBytes(ReminderTimerPath(Folders()), ReminderTimerText({table_, 20, 15, {}}));
    Configure([](TReminderDialog& dialog) {
        EXPECT_EQ(ShownIn(dialog).time, QStringLiteral("20:15"));
        Click(dialog, "BitBtn2");
    });
}

// Unchecking and OK delete the service, the timer, the link and the autostart entry. Only the
// empty timers.target.wants folder remains, and the manager is told false.
TEST_F(ReminderDialogTest, OffRemovesEveryFileItWrote) {
    WriteReminderFiles(Folders(), LumivoDays(), {table_, 9, 0, {7, 14}});
    Configure([](TReminderDialog& dialog) {
        Click(dialog, "CheckNotify");
        EXPECT_FALSE(ShownIn(dialog).settingsEnabled);
        Click(dialog, "BitBtn1");
    });
    EXPECT_TRUE(fs::is_empty(Folders().autostart));
    EXPECT_TRUE(fs::is_empty(Folders().units / "timers.target.wants"));
    // The folder listing has a single expected entry, so directory order cannot affect the
    // comparison.
    const std::vector<std::string> leftInUnits{"timers.target.wants"};
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folders().units)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, leftInUnits);
    EXPECT_EQ(manager_.calls,
              (std::vector<std::pair<std::string, bool>>{{"lumivo-reminders.timer", false}}));
    // With the files gone, reopening shows reminders off.
    Configure([](TReminderDialog& dialog) {
        EXPECT_FALSE(ShownIn(dialog).notify);
        Click(dialog, "BitBtn2");
    });
}

// Reminders set for another table file: the dialog names it, and OK moves them to this one.
TEST_F(ReminderDialogTest, OkMovesTheRemindersOfAnotherTableToThisOne) {
    // The table named in the existing units differs from the one the command is run with.
    const fs::path other = sandbox_.folder() / "home/友人.csv";
    WriteReminderFiles(Folders(), LumivoDays(), {other, 8, 0, {30}});
    Configure([&](TReminderDialog& dialog) {
        const Shown shown = ShownIn(dialog);
        EXPECT_TRUE(shown.notify);
        // The table label names the current table and also names the other table that the
        // reminders now point at.
        EXPECT_TRUE(shown.table.contains(QString::fromStdString(table_.native())));
        EXPECT_TRUE(shown.table.contains(QStringLiteral("いまは別の表 ") +
                                         QString::fromStdString(other.native())));
        Click(dialog, "BitBtn1");
    });
    // OK keeps the time and leads read from disk but rewrites them for table_.
    EXPECT_EQ(ReadReminderFiles(Folders()), (ReminderSchedule{table_, 8, 0, {30}}));
}

// A tab in the table path, or a percent sign in the program path, makes ConfigureReminders throw.
// No timer is queued here, so these checks rely on the throw happening before any dialog opens.
TEST_F(ReminderDialogTest, PathsNoFileCanCarryAreErrorsBeforeTheDialog) {
    const fs::path table = sandbox_.folder() / "home/tab\t.csv";
    WriteBytes(table, "Name,Reading,Birthday,Sign\r\n");
    try {
        ConfigureReminders(dialogs_, nullptr, program_, table, manager_);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        // The message is built in code page 932 with Sjis and quotes the path through
        // PathForMessage.
        EXPECT_EQ(e.message(),
                  Sjis("表のファイル ") + PathForMessage(table) +
                      Sjis(" のパスには、デスクトップエントリに書けない文字があります"));
    }
    EXPECT_THROW(ConfigureReminders(dialogs_, nullptr, "/opt/100%/lumivo", table_, manager_),
                 AppError);
    // No config folder exists and no notification was sent, so nothing was written before the
    // refusal.
    EXPECT_FALSE(fs::exists(sandbox_.folder() / "config"));
    EXPECT_TRUE(manager_.calls.empty());
}

TEST_F(ReminderDialogTest, ARelativeTablePathIsMadeAbsolute) {
    // Restores the previous working folder in its destructor, so a failing assertion does not
    // leave later tests in the home folder.
    struct WorkingFolder {
        fs::path previous = fs::current_path();
        explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(previous); }
    };
    const WorkingFolder inHome(table_.parent_path());
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<TReminderDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            Click(*dialog, "CheckNotify");
            Click(*dialog, "BitBtn1");
        }
    });
    // Only the file name is given, relative to the working folder. The schedule read back must
    // hold the absolute table_.
    ConfigureReminders(dialogs_, nullptr, program_, table_.filename(), manager_);
    EXPECT_TRUE(opened);
    EXPECT_EQ(ReadReminderFiles(Folders())->table, table_);
}

// From the main window: the command keeps the log-in notification's place in the shortcut
// menu; the samples, never saved, are refused before the dialog; a saved table opens it.
TEST_F(ReminderDialogTest, TheMainWindowAsksToSaveTheSamplesFirstThenOpensTheDialog) {
    // Stops the application from quitting when the dialog, the last window shown, closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const fs::path bin = sandbox_.folder() / "bin";
    fs::create_directories(bin);  // a writable program folder: portable use
    // systemctl as the program finds it, on PATH: a stand-in that records its arguments.
    const fs::path tools = sandbox_.folder() / "tools";
    const fs::path calls = sandbox_.folder() / "systemctl-calls";
    fs::create_directories(tools);
    // The script appends each call's arguments to the calls file as one line. The next line makes
    // it executable, and PATH puts tools first so the program finds this systemctl.
    WriteBytes(tools / "systemctl", "#!/bin/sh\necho \"$*\" >> '" + calls.string() + "'\n");
    fs::permissions(tools / "systemctl", fs::perms::owner_all);
    sandbox_.Set("PATH", tools.string() + ":" + qgetenv("PATH").toStdString());
    // The window starts with no table file beside bin/lumivo, so it shows the samples. Messages
    // from start-up are cleared so that only the command's message is counted.
    TForm1 main(dialogs_, LocateFiles(bin / "lumivo"), {});
    dialogs_.messages.clear();
    auto* notify = FindControl<QAction>(main, "Notify1");
    EXPECT_EQ(notify->text(), QStringLiteral("記念日の通知(&N)..."));
    EXPECT_EQ(FindControl<QAction>(main, "PopNotify1")->text(), QStringLiteral("記念日の通知(&N)"));
    // The command sits fourth in the shortcut menu, at index 3.
    EXPECT_EQ(FindControl<QMenu>(main, "Shortcut1")->actions().indexOf(notify), 3);

    // With unsaved samples, the command shows one message with no icon and writes no config
    // folder.
    notify->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("記念日の通知は保存された表のファイルを読みます。先に表をファイルに保存して"
                   "ください。"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
    EXPECT_FALSE(fs::exists(sandbox_.folder() / "config"));

    // A table file now stands beside the program, and the window uses it, as the label check below
    // confirms.
    WriteBytes(bin / "lumivo.csv", "Name,Reading,Birthday,Sign\r\n");
    dialogs_.messages.clear();
    QString shownTable;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<TReminderDialog*>(QApplication::activeModalWidget())) {
            shownTable = ShownIn(*dialog).table;
            Click(*dialog, "CheckNotify");
            Click(*dialog, "BitBtn1");
        }
    });
    // The popup's action opens the same dialog.
    FindControl<QAction>(main, "PopNotify1")->trigger();
    EXPECT_EQ(shownTable, QStringLiteral("表のファイル: ") +
                              QString::fromStdString((bin / "lumivo.csv").native()));
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(ReadReminderFiles(Folders()), (ReminderSchedule{bin / "lumivo.csv", 9, 0, {7}}));
    // A daemon-reload comes first so that systemd reads the new unit files before restarting the
    // timer.
    const std::string told = "--user daemon-reload\n--user restart lumivo-reminders.timer\n";
    // Polls rather than reading once, since the calls file can be written after trigger returns.
    // On failure it prints what was recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(calls) && ReadBytes(calls) == told; }))
        << (fs::exists(calls) ? ReadBytes(calls) : "systemctl was not run");
}

// Each table path carries shell metacharacters, a backslash, a percent field code or leading
// dashes. Parsing the written Exec key must give back exactly the program, remind, the table,
// --ahead and 7, as five separate arguments.
TEST(NotifyEntryTest, TheExecKeyStartsExactlyTheTableFileGiven) {
    const std::string cases[] = {
        "/home/a b/家族.csv",
        "/x/$HOME/`id`/\"q\";rm -rf ~ &.csv",
        "/x/back\\slash/100%/%f.csv",
        "/-dash/--notify.csv",
    };
    for (const std::string& table : cases) {
        SCOPED_TRACE(table);
        const std::string entry =
            NotifyEntryText("/opt/ルミボ 1.9/lumivo-days", {table, 9, 0, {7}});
        EXPECT_EQ(NotifyEntryCommand(entry),
                  (std::vector<std::string>{"/opt/ルミボ 1.9/lumivo-days", "remind", table,
                                            "--ahead", "7"}));
    }
}

}  // namespace
}  // namespace lumivo::testing
