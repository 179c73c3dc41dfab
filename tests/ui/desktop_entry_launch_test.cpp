// The entries the program writes, read by the desktop's own tools: desktop-file-validate finds
// nothing to report, and GLib's launcher (gio launch) starts exactly the program and the
// arguments they name, from a folder whose name needs every kind of quoting.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/notify_entry.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/shortcut_fixture.h"
#include "ui/main/shortcut_registration.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// exitCode stays -1 for a tool that did not finish in time or did not exit normally; output is
// then empty in the first case.
struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Standard output and error go into one stream, so a warning on either counts as output. A tool
// still running after 30 seconds gives the default ToolRun, with exit code -1 and empty output.
// One that crashed gives -1 with what it printed.
ToolRun RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll().toStdString()};
}

// The path's bytes are read as UTF-8, so the Japanese and punctuation in the folder names reach
// QProcess unchanged.
QString Native(const fs::path& path) {
    return QString::fromStdString(path.native());
}

class DesktopEntryLaunchTest : public ShortcutTest {
  protected:
    // Both scripts write $0 and then each argument, each followed by a NUL, into record_.
    // owner_all makes them executable. record_ lies outside folder_, so the quoted path inside the
    // script holds none of folder_'s quotes, backquotes or $.
    void SetUp() override {
        fs::create_directories(folder_);
        // Each stand-in program records its own path and its arguments, NUL-separated.
        for (const char* name : {"lumivo", "lumivo-days"}) {
            WriteBytes(folder_ / name,
                       "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"" + record_.native() + "\"\n");
            fs::permissions(folder_ / name, fs::perms::owner_all);
        }
    }

    // Validates the entry, launches it with gio and returns what the program was started with.
    std::vector<std::string> ValidateAndLaunch(const fs::path& entry,
                                               const QStringList& files = {}) {
        const ToolRun validation =
            RunTool(QStringLiteral("desktop-file-validate"), {Native(entry)});
        // Exit status 0 and no output at all: a warning from the validator fails the case as well
        // as an error.
        EXPECT_EQ(validation.exitCode, 0);
        EXPECT_EQ(validation.output, "");
        // A record left by an earlier case would otherwise pass for this launch.
        fs::remove(record_);
        const ToolRun launch = RunTool(
            QStringLiteral("gio"), QStringList{QStringLiteral("launch"), Native(entry)} + files);
        EXPECT_EQ(launch.exitCode, 0) << launch.output;
        // gio can return before the program has written its record, so this polls for up to 20
        // seconds until the file exists and is non-empty.
        if (!QTest::qWaitFor([this] { return fs::exists(record_) && fs::file_size(record_) > 0; },
                             20000)) {
            ADD_FAILURE() << "the entry started nothing";
            return {};
        }
        std::vector<std::string> started;
        const std::string bytes = ReadBytes(record_);
        // Each field ends in a NUL, so "/p/lumivo\0a.csv\0" splits into "/p/lumivo" and "a.csv".
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\0', at);
            started.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        return started;
    }

    // Space, $, backquotes, double quotes, backslash, & and ; each need escaping in the entry's
    // Exec line. Otherwise gio would split, expand or cut the program path.
    const fs::path folder_ = sandbox_.folder() / "ルミボ 1.9 $HOME `id` \"q\" back\\slash &;";
    const fs::path program_ = folder_ / "lumivo";
    const fs::path record_ = sandbox_.folder() / "started";
};

TEST_F(DesktopEntryLaunchTest, EveryShortcutValidatesAndStartsTheProgram) {
    const struct {
        ShortcutFolder place;
        bool installed;
        fs::path entry;
    } cases[] = {
        {ShortcutFolder::Desktop, false, sandbox_.folder() / "home/Desktop/ルミボ.desktop"},
        {ShortcutFolder::Autostart, false, sandbox_.folder() / "config/autostart/ルミボ.desktop"},
        {ShortcutFolder::Applications, false,
         sandbox_.folder() / "data/applications/ルミボ.desktop"},
        {ShortcutFolder::Applications, true,
         sandbox_.folder() / "data/applications/io.github.lumivo.Lumivo.desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.string());
        // Launched without files, every entry must start exactly program_ with no argument. The
        // installed flag selects the entry file name under applications, as the fourth case shows.
        RegisterShortcut(c.place, dialogs_, nullptr, program_, "lumivo", c.installed);
        EXPECT_EQ(ValidateAndLaunch(c.entry), std::vector<std::string>{program_.native()});
    }
    // The entry standing in for the installed one opens the file it is given.
    const fs::path table = sandbox_.folder() / "家族 100%.csv";
    // The name has a space and a %, and it must still arrive as one argument.
    EXPECT_EQ(ValidateAndLaunch(cases[3].entry, {Native(table)}),
              (std::vector<std::string>{program_.native(), table.native()}));
}

TEST_F(DesktopEntryLaunchTest, TheNotificationEntryValidatesAndStartsLumivoDaysForTheTable) {
    // A literal %f in the path checks that the entry escapes % as well as the shell characters. An
    // unescaped %f would be taken as a field code.
    const fs::path table = sandbox_.folder() / "表 100% %f $x `id` \"q\" \\.csv";
    WriteBytes(table, "Name,Reading,Birthday,Sign\r\n");
    fs::create_directories(sandbox_.folder() / "config/autostart");
    // The expected arguments show {7, 14} becoming one --ahead option per value, in order, after
    // remind and the table path.
    WriteNotifyEntry(sandbox_.folder() / "config/autostart/ルミボ記念日通知.desktop",
                     folder_ / "lumivo-days", {table, 9, 0, {7, 14}});
    EXPECT_EQ(ValidateAndLaunch(sandbox_.folder() / "config/autostart/ルミボ記念日通知.desktop"),
              (std::vector<std::string>{(folder_ / "lumivo-days").native(), "remind",
                                        table.native(), "--ahead", "7", "--ahead", "14"}));
}

}  // namespace
}  // namespace lumivo::testing
