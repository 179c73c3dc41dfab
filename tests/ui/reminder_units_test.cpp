// The reminder files: the systemd user units and the autostart entry that run lumivo-days
// remind, their quoting, what is refused, and how they are read back from disk.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/notify_entry.h"
#include "platform/desktop/reminder_files.h"
#include "platform/desktop/reminder_units.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// A helper path with a space and non-ASCII characters, so every ExecStart must quote it.
const fs::path kLumivoDays = "/opt/ルミボ 1.9/lumivo-days";

// Returns the ExecStart value, or an empty string when the key is missing, so a missing key fails
// the comparisons instead of throwing.
std::string ExecStartOf(const ReminderSchedule& schedule) {
    return KeyValue(ReminderServiceText(kLumivoDays, schedule), "ExecStart").value_or("");
}

// Every argument is double-quoted, and each % is doubled, so "/x/100%/%n%%.csv" becomes
// "/x/100%%/%%n%%%%.csv". Backslashes and double quotes are escaped with a backslash. $ and single
// quotes stay as written, because the leading colon turns off systemd's environment variable
// substitution while specifiers are still expanded.
TEST(ReminderUnitsTest, ExecStartQuotesEveryPathAsSystemdReadsIt) {
    const struct {
        std::string table;
        std::string quoted;  // the table's argument as the unit holds it
    } cases[] = {
        {"/home/a b/family.csv", "\"/home/a b/family.csv\""},
        {"/x/100%/%n%%.csv", "\"/x/100%%/%%n%%%%.csv\""},
        {"/x/$HOME/${USER}.csv", "\"/x/$HOME/${USER}.csv\""},
        {"/x/back\\slash\\n.csv", "\"/x/back\\\\slash\\\\n.csv\""},
        {"/x/\"double\" 'single'.csv", "\"/x/\\\"double\\\" 'single'.csv\""},
        {"/home/花子/家族 ルミボ.csv", "\"/home/花子/家族 ルミボ.csv\""},
        {"/x/;/-dash/--ahead.csv", "\"/x/;/-dash/--ahead.csv\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const ReminderSchedule schedule{c.table, 9, 0, {7, 14}};
        EXPECT_EQ(ExecStartOf(schedule), ":\"/opt/ルミボ 1.9/lumivo-days\" \"remind\" " + c.quoted +
                                             " \"--ahead\" \"7\" \"--ahead\" \"14\"");
        // Splitting the value back must give the argument list RemindCommand builds, so the
        // quoting round-trips for every case.
        EXPECT_EQ(SplitUnitCommand(ExecStartOf(schedule)), RemindCommand(kLumivoDays, schedule));
    }
}

// The service is a oneshot with a ten-minute start timeout. The timer fires daily at the
// zero-padded hour and minute with seconds 00, and Persistent=true makes systemd run a missed time
// when the timer next becomes active. The timer text does not depend on the table or the leads.
TEST(ReminderUnitsTest, TheServiceIsOneShotAndOutlastsTheWaitForAClick) {
    EXPECT_EQ(ReminderServiceText("/usr/bin/lumivo-days", {"/home/u/t.csv", 9, 0, {7}}),
              "[Unit]\n"
              "Description=ルミボ 記念日の通知\n"
              "\n"
              "[Service]\n"
              "Type=oneshot\n"
              "ExecStart=:\"/usr/bin/lumivo-days\" \"remind\" \"/home/u/t.csv\" \"--ahead\" \"7\"\n"
              "TimeoutStartSec=10min\n");
    EXPECT_EQ(ReminderTimerText({"/home/u/t.csv", 7, 5, {}}),
              "[Unit]\n"
              "Description=ルミボ 記念日の通知（毎日 07:05）\n"
              "\n"
              "[Timer]\n"
              "OnCalendar=*-*-* 07:05:00\n"
              "Persistent=true\n"
              "\n"
              "[Install]\n"
              "WantedBy=timers.target\n");
}

// The time comes from the timer and the table and leads from the service. The {14, 7} case reads
// back unchanged, so the leads keep their order and are not sorted. Both 0:00 with no leads and
// the bounds 1 and 366 survive.
TEST(ReminderUnitsTest, SchedulesReadBackFromTheirUnits) {
    const ReminderSchedule cases[] = {
        {"/home/u/t.csv", 9, 0, {7}},
        {"/home/u/t.csv", 0, 0, {}},
        {"/home/u/t.csv", 23, 59, {1, 366}},
        {"/x/100% $y \"q\" \\z 家族.csv", 18, 30, {14, 7}},
    };
    for (const ReminderSchedule& schedule : cases) {
        SCOPED_TRACE(schedule.table.native());
        EXPECT_EQ(ParseReminderUnits(ReminderTimerText(schedule),
                                     ReminderServiceText(kLumivoDays, schedule)),
                  schedule);
    }
}

// A valid timer is paired with services that were not written here. They have no ExecStart,
// another program, a %h specifier, or $HOME without the colon prefix. Others have an unterminated
// quote, leads of 0 or 367 outside 1..366, or an unknown option. All of them read as no schedule.
TEST(ReminderUnitsTest, UnitsThisProgramDidNotWriteReadAsNone) {
    const std::string timer = ReminderTimerText({"/t.csv", 9, 0, {7}});
    const std::string service = ReminderServiceText(kLumivoDays, {"/t.csv", 9, 0, {7}});
    const std::string strangeServices[] = {
        "[Service]\nType=oneshot\n",
        "[Service]\nExecStart=/usr/bin/true\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind \"/%h/t.csv\"\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind \"/$HOME/t.csv\"\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind \"/t.csv\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind /t.csv --ahead 0\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind /t.csv --ahead 367\n",
        "[Service]\nExecStart=\"/x/lumivo-days\" remind /t.csv --on 2020-01-01\n",
    };
    for (const std::string& strange : strangeServices) {
        SCOPED_TRACE(strange);
        EXPECT_EQ(ParseReminderUnits(timer, strange), std::nullopt);
    }
    // Only OnCalendar=*-*-* HH:MM:00 with a two-digit hour from 00 to 23 is accepted. Words,
    // single-digit hours, hour 24, nonzero seconds and weekday prefixes are refused.
    for (const char* calendar :
         {"daily", "*-*-* 9:00:00", "*-*-* 24:00:00", "*-*-* 09:00:01", "Mon *-*-* 09:00:00"}) {
        SCOPED_TRACE(calendar);
        EXPECT_EQ(
            ParseReminderUnits(std::string("[Timer]\nOnCalendar=") + calendar + "\n", service),
            std::nullopt);
    }
}

class ReminderFilesTest : public ::testing::Test {
  protected:
    // The four paths the writer owns: the service, the timer, the enabling link and the autostart
    // entry.
    std::vector<fs::path> Files() const {
        return {ReminderServicePath(folders_), ReminderTimerPath(folders_),
                ReminderTimerLinkPath(folders_), NotifyEntryPath(folders_.autostart)};
    }
    bool AnyFileExists() const {
        for (const fs::path& file : Files()) {
            // symlink_status makes a dangling link still count as present.
            if (fs::exists(fs::symlink_status(file))) {
                return true;
            }
        }
        return false;
    }

    TempFolder folder_;
    const ReminderFolders folders_{folder_ / "config/systemd/user", folder_ / "config/autostart"};
    const fs::path table_ = folder_ / "表 100%.csv";
};

// Reading before any write gives no schedule.
TEST_F(ReminderFilesTest, WrittenFilesReadBackReplaceEachOtherAndAreRemovedWhole) {
    EXPECT_EQ(ReadReminderFiles(folders_), std::nullopt);
    WriteReminderFiles(folders_, kLumivoDays, {table_, 6, 45, {14, 3}});
    EXPECT_EQ(ReadReminderFiles(folders_), (ReminderSchedule{table_, 6, 45, {14, 3}}));
    EXPECT_EQ(fs::read_symlink(ReminderTimerLinkPath(folders_)), ReminderTimerPath(folders_));
    EXPECT_EQ(
        NotifyEntryCommand(ReadBytes(NotifyEntryPath(folders_.autostart))),
        (std::vector<std::string>{kLumivoDays, "remind", table_, "--ahead", "14", "--ahead", "3"}));

    const fs::path other = folder_ / "other.csv";
    // A second write with another table, time and no leads replaces every file. The timer text
    // matches byte for byte.
    WriteReminderFiles(folders_, kLumivoDays, {other, 21, 0, {}});
    EXPECT_EQ(ReadReminderFiles(folders_), (ReminderSchedule{other, 21, 0, {}}));
    EXPECT_EQ(ReadBytes(ReminderTimerPath(folders_)), ReminderTimerText({other, 21, 0, {}}));

    RemoveReminderFiles(folders_);
    EXPECT_FALSE(AnyFileExists());
    EXPECT_EQ(ReadReminderFiles(folders_), std::nullopt);
    // A second removal, with nothing left, must not throw.
    RemoveReminderFiles(folders_);  // nothing left to remove is no error
}

// The log-in entries of earlier versions stand alone in the autostart folder: they count as on
// (at 09:00, the hour the dialog offers), and writing or removing replaces them.
TEST_F(ReminderFilesTest, EntriesOfEarlierVersionsAreReadAndReplaced) {
    // Two earlier entry forms. The events form with --days 1 --notify reads as no leads, and the
    // remind form keeps its --ahead 7. Both read as 09:00.
    const struct {
        std::string exec;
        std::vector<int> ahead;
    } cases[] = {
        {"\"/opt/l/lumivo-days\" events " + QuoteExecArgument(table_.native()) +
             " --days 1 --notify",
         {}},
        {"\"/opt/l/lumivo-days\" remind " + QuoteExecArgument(table_.native()) + " --ahead 7", {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        fs::create_directories(folders_.autostart);
        // The Exec value goes through the desktop entry escaping, the same way a real entry would
        // be written.
        WriteBytes(NotifyEntryPath(folders_.autostart),
                   "[Desktop Entry]\nType=Application\nName=ルミボ 記念日通知\nExec=" +
                       EscapeDesktopEntryValue(c.exec) + "\n");
        EXPECT_EQ(ReadReminderFiles(folders_), (ReminderSchedule{table_, 9, 0, c.ahead}));
        // Writing replaces the earlier entry with the current entry text.
        WriteReminderFiles(folders_, kLumivoDays, {table_, 9, 0, {30}});
        EXPECT_EQ(ReadBytes(NotifyEntryPath(folders_.autostart)),
                  NotifyEntryText(kLumivoDays, {table_, 9, 0, {30}}));
        RemoveReminderFiles(folders_);
        EXPECT_FALSE(AnyFileExists());
    }
}

// Paths no unit or entry can carry: an error naming the path, and nothing written.
TEST_F(ReminderFilesTest, PathsNoUnitCanCarryAreRefusedBeforeAnythingIsWritten) {
    // Line breaks, ESC, DEL or a name in another encoding refuse the table path for the desktop
    // entry. A line break or % refuses the program path there. Quotes, an apostrophe or a
    // backslash refuse it for the unit.
    const std::string kTable = " のパスには、デスクトップエントリに書けない文字があります";
    const std::string kProgram = " には、デスクトップエントリに書けない文字があります";
    const std::string kUnit = " には、systemd のユニットに書けない文字があります";
    const struct {
        fs::path lumivoDays;
        fs::path table;
        std::string message;  // code page 932
    } cases[] = {
        {kLumivoDays, "/h/line\nbreak.csv",
         Sjis("表のファイル ") + PathForMessage("/h/line\nbreak.csv") + Sjis(kTable)},
        {kLumivoDays, "/h/esc\x1b.csv",
         Sjis("表のファイル ") + PathForMessage("/h/esc\x1b.csv") + Sjis(kTable)},
        {kLumivoDays, "/h/del\x7f.csv",
         Sjis("表のファイル ") + PathForMessage("/h/del\x7f.csv") + Sjis(kTable)},
        {kLumivoDays, "/h/\x89\xc6\x91\xb0.csv",  // 家族 in Shift-JIS
         Sjis("表のファイル ") + PathForMessage("/h/\x89\xc6\x91\xb0.csv") + Sjis(kTable)},
        {"/opt/a\nb/lumivo-days", "/h/t.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/a\nb/lumivo-days") + Sjis(kProgram)},
        {"/opt/100%/lumivo-days", "/h/t.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/100%/lumivo-days") + Sjis(kProgram)},
        // systemd starts no program whose path holds quotes or a backslash.
        {"/opt/\"q\"/lumivo-days", "/h/t.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/\"q\"/lumivo-days") + Sjis(kUnit)},
        {"/opt/it's/lumivo-days", "/h/t.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/it's/lumivo-days") + Sjis(kUnit)},
        {"/opt/back\\slash/lumivo-days", "/h/t.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/back\\slash/lumivo-days") + Sjis(kUnit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.native());
        try {
            WriteReminderFiles(folders_, c.lumivoDays, {c.table, 9, 0, {7}});
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // No config folder exists afterwards, so every check runs before any folder is created.
        EXPECT_FALSE(fs::exists(folder_ / "config"));
    }
}

// systemd's own reading of the written units, without a running service manager: it needs only a
// runtime folder. lumivo-days stands in a folder whose name needs quoting (systemd takes no quotes
// or backslashes there), so a path the unit spells wrongly names no executable and is reported.
TEST_F(ReminderFilesTest, SystemdAcceptsTheWrittenUnits) {
    // The system's own, whatever PATH other tests leave.
    const QString analyze = QStandardPaths::findExecutable(
        QStringLiteral("systemd-analyze"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    // Skips rather than fails on systems without systemd-analyze.
    if (analyze.isEmpty()) {
        GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
    }
    // The folder name holds a space, non-ASCII text, $HOME, ${X}, backticks, ; and &. Any quoting
    // mistake in ExecStart would then name a missing executable.
    const fs::path programs = folder_ / "ルミボ 1.9 $HOME ${X} `id` ;&";
    fs::create_directories(programs);
    WriteBytes(programs / "lumivo-days", "#!/bin/sh\n");
    fs::permissions(programs / "lumivo-days", fs::perms::owner_all);
    fs::create_directories(folder_ / "runtime");
    // owner_all gives mode 0700, so the runtime folder is private to the user.
    fs::permissions(folder_ / "runtime", fs::perms::owner_all);
    WriteReminderFiles(folders_, programs / "lumivo-days",
                       {folder_ / "家族 100% %h $x \\n \"q\".csv", 9, 0, {7, 14}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR point into the temp folder, so --user verification
    // looks only at these units. Removing the session bus address keeps the running session out of
    // the check.
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder_.path()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(folder_ / "config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       QString::fromStdString(folder_ / "runtime"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess verify;
    verify.setProcessEnvironment(environment);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("--user"),
                           QString::fromStdString(ReminderTimerPath(folders_)),
                           QString::fromStdString(ReminderServicePath(folders_))});
    // Verification gets up to 60 seconds. A timeout fails the test here, before the output is
    // read.
    ASSERT_TRUE(verify.waitForFinished(60000));
    const std::string output = verify.readAll().toStdString();
    EXPECT_EQ(verify.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(verify.exitCode(), 0) << output;
    // Any line naming the units counts as a complaint, even when the exit code is 0.
    EXPECT_EQ(output.find("lumivo-reminders"), std::string::npos) << output;
}

}  // namespace
}  // namespace lumivo::testing
