// The shortcut menu's log-in notification: an autostart entry that runs lumivo-days for the
// current table file.

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop/notify_entry.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/shortcut_fixture.h"
#include "ui/main/main_window.h"
#include "ui/main/shortcut_registration.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// The value of a desktop entry's key, its string escapes undone.
std::string EntryValue(const std::string& entry, const std::string& key) {
    // The search pattern starts with a newline, so the key must begin a line. "Exec" therefore
    // never matches inside "TryExec", and the first line of the entry is never read as a key. A
    // key that is not found gives an empty string.
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) {
        return {};
    }
    // The value begins after the newline, the key and the '='. For "Exec" found at position at,
    // that is at + 4 + 2.
    const std::size_t start = at + key.size() + 2;
    // On a last line with no newline, find returns npos and the subtraction wraps to a very large
    // count, which substr clamps to the end of the entry.
    const std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash followed by another character collapses with it. \n, \t, \r and \s become
        // newline, tab, carriage return and space, and any other escaped character stands for
        // itself: "a\\sb" reads as "a b" and a doubled backslash as one backslash. A backslash
        // that ends the value is kept as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char c = raw[++i];
            value += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
        } else {
            value += raw[i];
        }
    }
    return value;
}

// The arguments an Exec value starts, read as a desktop launcher reads them.
std::vector<std::string> ExecArguments(const std::string& exec) {
    // The value is split on unquoted spaces, and double quotes toggle quoting and are dropped. For
    // example, "/a b/x" remind "c\"d" --ahead 7 yields /a b/x, remind, c"d, --ahead and 7.
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    // inWord tells an empty word apart from no word at all. A pair of quotes sets it, so "" still
    // yields an empty argument, while a run of spaces yields none.
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Only inside quotes does a backslash take the next character literally. Outside quotes it
        // falls through to the last branch and is kept as an ordinary character.
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            current += exec[++i];
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                args.push_back(current);
            }
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    // The last word has no space after it, so it is pushed here.
    if (inWord) {
        args.push_back(current);
    }
    return args;
}

// Shares ShortcutTest's sandbox and dialogs_. Entry() and SaveTable() give every test the same
// expected entry path and a way to make a table file exist.
class LoginNotificationTest : public ShortcutTest {
  protected:
    // The tests check that the whole autostart folder is absent, not just this file, to show
    // nothing at all was written.
    fs::path Entry() const {
        return sandbox_.folder() / "config/autostart/ルミボ記念日通知.desktop";
    }
    // A saved table file at path, its folders made.
    static void SaveTable(const fs::path& path) {
        // The folders are created first so that WriteBytes can write a table into a folder that
        // did not exist yet.
        fs::create_directories(path.parent_path());
        // A header line alone is enough here; the registration tests only need the table file to
        // exist.
        WriteBytes(path, "Name,Reading,Birthday,Sign\r\n");
    }
};

TEST_F(LoginNotificationTest, TheMainWindowAsksToSaveTheSamplesFirstThenWritesTheEntry) {
    // Keeps the application from quitting if a window closes while the test still runs.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const fs::path bin = sandbox_.folder() / "bin";
    // Because the program is bin/lumivo, the table looked for is bin/lumivo.csv, and the entry
    // runs bin/lumivo-days beside it.
    fs::create_directories(bin);  // a writable program folder: portable use
    TForm1 main(dialogs_, bin / "lumivo", {});
    // Messages raised while the window was built are dropped, so the counts below see only the
    // notification's own.
    dialogs_.messages.clear();
    EXPECT_EQ(FindControl<QAction>(main, "Notify1")->text(),
              QString::fromUtf8("ログイン時に記念日を通知(&N)"));
    // Notify1 must be the fourth item of the Shortcut1 menu.
    EXPECT_EQ(FindControl<QMenu>(main, "Shortcut1")
                  ->actions()
                  .indexOf(FindControl<QAction>(main, "Notify1")),
              3);

    // The samples are shown and lumivo.csv was never written: an entry would fail at every
    // log-in, so the user is asked to save the table first, and nothing else happens.
    FindControl<QAction>(main, "Notify1")->trigger();
    // Exactly one message and no question: registration is not even offered.
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              Sjis("ログイン時の通知は保存された表のファイルを読みます。先に表をファイルに保存して"
                   "ください。"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::None);
    EXPECT_FALSE(fs::exists(Entry().parent_path()));

    // With the table saved where the samples would go, the same action goes on to the question.
    SaveTable(bin / "lumivo.csv");
    dialogs_.messages.clear();
    FindControl<QAction>(main, "Notify1")->trigger();
    // No answer is queued here and the entry is written, so the question counts as answered yes.
    // The two messages are that question and the result.
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[0].text, Sjis("ログイン時に記念日を通知しますか？"));
    EXPECT_EQ(dialogs_.messages[0].caption, Sjis("確認"));
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs_.messages[1].text, PathForMessage(Entry()) + Sjis(" に登録しました。"));
    EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::None);
    // The entry is compared byte for byte as seven lines, each ending in '\n'. Exec quotes both
    // paths; TryExec holds the program path unquoted.
    EXPECT_EQ(ReadBytes(Entry()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=ルミボ 記念日通知\n"
              "Comment=ログイン時に、今日と7日後の記念日、見逃した記念日を通知します\n"
              "Exec=\"" +
                  (bin / "lumivo-days").string() + "\" remind \"" + (bin / "lumivo.csv").string() +
                  "\" --ahead 7\n"
                  "TryExec=" +
                  (bin / "lumivo-days").string() +
                  "\n"
                  "StartupWMClass=io.github.lumivo.Lumivo\n");

    // The context menu's twin, answered No: the entry stays as it was.
    fs::remove(Entry());
    dialogs_.messages.clear();
    // The removal above means that an entry existing afterwards could only be a new write.
    dialogs_.answers = {Answer::No};
    FindControl<QAction>(main, "PopNotify1")->trigger();
    // Only the question appears; answering No brings no result message.
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_FALSE(fs::exists(Entry()));
}

TEST(NotifyEntryTest, TheExecKeyStartsExactlyTheTableFileGiven) {
    // The table paths hold spaces, shell characters, a quote, backslashes, '%' and leading dashes.
    // Each must come back as one unchanged argument.
    const std::string cases[] = {
        "/home/a b/家族.csv",
        "/x/$HOME/`id`/\"q\";rm -rf ~ &.csv",
        "/x/back\\slash/100%/%f.csv",
        "/-dash/--notify.csv",
    };
    for (const std::string& table : cases) {
        SCOPED_TRACE(table);
        const std::string entry = NotifyEntryText("/opt/ルミボ 1.9/lumivo-days", table);
        // Seven newlines show that no path character split the entry into extra lines.
        EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 7) << entry;
        // Argument 0 is the program path, which holds a space and non-ASCII text and must also
        // come back whole.
        EXPECT_EQ(ExecArguments(EntryValue(entry, "Exec")),
                  (std::vector<std::string>{"/opt/ルミボ 1.9/lumivo-days", "remind", table,
                                            "--ahead", "7"}));
    }
}

TEST_F(LoginNotificationTest, ARelativeTablePathIsMadeAbsolute) {
    // Changes the process's working folder for one block and restores it on leaving, so the tests
    // that follow keep their folder.
    struct WorkingFolder {
        fs::path previous = fs::current_path();
        explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
        ~WorkingFolder() { fs::current_path(previous); }
    };
    SaveTable(sandbox_.folder() / "family.csv");
    {
        const WorkingFolder inSandbox(sandbox_.folder().path());
        // "family.csv" is relative and resolves against the sandbox while the block lasts.
        RegisterLoginNotification(dialogs_, nullptr, "/opt/lumivo/lumivo", "family.csv");
    }
    // Argument 2 is the table: [0] is the program and [1] is "remind". It is read after the
    // working folder is restored, and must already be absolute.
    EXPECT_EQ(ExecArguments(EntryValue(ReadBytes(Entry()), "Exec"))[2],
              (sandbox_.folder() / "family.csv").string());
}

// Saved tables whose paths no entry can carry as launchers read them, and a program folder with
// '%' (GLib's launchers cannot load an entry whose program holds one): an error before the
// question, and no entry.
TEST_F(LoginNotificationTest, PathsNoEntryCanCarryAreErrorsAndWriteNothing) {
    // The two message tails differ, so the table case and the program case are told apart by text
    // as well as by prefix.
    const std::string kTable = " のパスには、デスクトップエントリに書けない文字があります";
    const std::string kProgram = " には、デスクトップエントリに書けない文字があります";
    const fs::path home = sandbox_.folder() / "home";
    // Each message is built with PathForMessage, just as the window formats a path.
    const struct Case {
        fs::path program;
        fs::path table;
        std::string message;  // code page 932
    } cases[] = {
        {"/opt/lumivo/lumivo", home / "\x89\xc6\x91\xb0.csv",  // 家族 in Shift-JIS
         Sjis("表のファイル ") + PathForMessage(home / "\x89\xc6\x91\xb0.csv") + Sjis(kTable)},
        {"/opt/lumivo/lumivo", home / "line\nbreak.csv",
         Sjis("表のファイル ") + PathForMessage(home / "line\nbreak.csv") + Sjis(kTable)},
        {"/opt/lumivo/lumivo", home / "tab\t.csv",
         Sjis("表のファイル ") + PathForMessage(home / "tab\t.csv") + Sjis(kTable)},
        {"/opt/lumivo/lumivo", home / "esc\x1b.csv",
         Sjis("表のファイル ") + PathForMessage(home / "esc\x1b.csv") + Sjis(kTable)},
        {"/opt/100%/lumivo", home / "family.csv",
         Sjis("プログラムのパス ") + PathForMessage("/opt/100%/lumivo-days") + Sjis(kProgram)},
    };
    // The last case has a valid table and a program folder with '%'. Its message names lumivo-days
    // beside the given program, which is the path the check rejects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.string());
        // Each table is saved first, so the error comes from the path's characters and not from a
        // missing file.
        SaveTable(c.table);
        dialogs_.messages.clear();
        try {
            RegisterLoginNotification(dialogs_, nullptr, c.program, c.table);
            // Reaching this line means no AppError was thrown.
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The failure reaches the caller only through the exception; no dialog is recorded.
        EXPECT_TRUE(dialogs_.messages.empty());
        EXPECT_FALSE(fs::exists(Entry().parent_path()));
    }
}

}  // namespace
}  // namespace lumivo::testing
