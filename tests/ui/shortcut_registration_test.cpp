/*
 * Checks RegisterShortcut for the desktop, start-up and start-menu places inside the sandboxed
 * HOME and XDG folders, driving it through the fake dialogs. A yes-or-no question comes first,
 * then either a confirmation naming the written entry or an AppError. Each test reads the written
 * file back byte for byte and compares it with DesktopEntryText or with literal entry text, which
 * pins key order and escaping. Errors about the program path or an unusable folder are checked for
 * coming before or after the question and for writing nothing. The last tests drive the same
 * commands and the help page through the main window's actions, with QDesktopServices' file
 * handler routed to a UrlRecorder.
 */
#include "ui/main/shortcut_registration.h"
#include "platform/files/file_locations.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/help_page.h"
#include "platform/program/app_error.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"
#include "tests/support/url_recorder.h"
#include "tests/ui/main_window_controls.h"
#include "tests/ui/shortcut_fixture.h"
#include "ui/main/main_window.h"

namespace lumivo::testing {
namespace {

namespace fs = std::filesystem;

// Returns the bare file names in directory-iteration order, which is unspecified, so callers
// should compare it only against a single expected name.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// One shortcut place with the question it must ask and the folder, relative to the sandbox root,
// where its entry must land.
struct PlaceCase {
    ShortcutFolder place;
    const char* question;
    const char* folder;  // inside the sandbox
};

// Desktop maps to a folder under the sandboxed HOME, Autostart to one under the XDG config folder,
// and Applications to one under the XDG data folder.
const PlaceCase kPlaces[] = {
    {ShortcutFolder::Desktop, "デスクトップに登録しますか？", "home/Desktop"},
    {ShortcutFolder::Autostart, "スタートアップに登録しますか？", "config/autostart"},
    {ShortcutFolder::Applications, "スタートメニューのプログラムに登録しますか？",
     "data/applications"},
};

class ShortcutRegistrationTest : public ShortcutTest {
  protected:
    // The space and non-ASCII characters make Exec quote the path, while TryExec keeps it bare, as
    // the expected entry text shows.
    fs::path program_ = "/opt/ルミボ 1.9/lumivo";
};

TEST_F(ShortcutRegistrationTest, YesWritesAnExecutableEntryAndConfirms) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.folder);
        // dialogs_ lives across the loop, so each pass starts from an empty message list to keep
        // its indexes at 0 and 1.
        dialogs_.messages.clear();
        fs::path entry = sandbox_.folder() / c.folder / "ルミボ.desktop";
        // No answers are queued, yet the entry gets written, so an unanswered question counts as
        // yes here.
        RegisterShortcut(c.place, dialogs_, nullptr, program_, "lumivo");

        ASSERT_EQ(dialogs_.messages.size(), 2u);
        EXPECT_EQ(dialogs_.messages[0].text, Sjis(c.question));
        EXPECT_EQ(dialogs_.messages[0].caption, Sjis("確認"));
        EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(dialogs_.messages[1].text, PathForMessage(entry) + Sjis(" に登録しました。"));
        EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::None);

        EXPECT_EQ(ReadBytes(entry),
                  "[Desktop Entry]\nType=Application\nName=ルミボ\n"
                  "Comment=誕生日から何日めかと年齢を数えます\nIcon=lumivo\n"
                  "Exec=\"/opt/ルミボ 1.9/lumivo\"\n"
                  "TryExec=/opt/ルミボ 1.9/lumivo\n"
                  "StartupWMClass=io.github.lumivo.Lumivo\n");
        // Only the owner's execute bit is required on the entry.
        EXPECT_NE(fs::status(entry).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
}

TEST_F(ShortcutRegistrationTest, AnExistingEntryIsReplaced) {
    fs::path folder = sandbox_.folder() / "home/Desktop";
    fs::create_directories(folder);
    WriteBytes(folder / "ルミボ.desktop", "old entry");
    RegisterShortcut(ShortcutFolder::Desktop, dialogs_, nullptr, program_, "lumivo");
    EXPECT_EQ(ReadBytes(folder / "ルミボ.desktop"), DesktopEntryText(program_, "lumivo"));
    // After the old file is overwritten, the folder's first entry is still the same name, so no
    // second copy was written next to it.
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "ルミボ.desktop");
}

TEST_F(ShortcutRegistrationTest, NoWritesNothingAndSaysNothingMore) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.folder);
        dialogs_.messages.clear();
        // The answer is queued afresh in each pass.
        dialogs_.answers = {Answer::No};
        RegisterShortcut(c.place, dialogs_, nullptr, program_, "lumivo");
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, Sjis(c.question));
        // On no, the place's folder is not even created.
        EXPECT_FALSE(fs::exists(sandbox_.folder() / c.folder));
    }
}

TEST_F(ShortcutRegistrationTest, AFolderThatCannotBeMadeIsAnErrorWithoutConfirmation) {
    // A regular file where the folder should be defeats even root.
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.folder);
        fs::path folder = sandbox_.folder() / c.folder;
        // Only the parent is made, so that the regular file written next takes the folder's own
        // path.
        fs::create_directories(folder.parent_path());
        WriteBytes(folder, "not a folder");
        dialogs_.messages.clear();
        try {
            RegisterShortcut(c.place, dialogs_, nullptr, program_, "lumivo");
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(),
                      Sjis("フォルダ ") + PathForMessage(folder) + Sjis(" を作成できません"));
        }
        // The question was asked and the failure came afterwards, so no confirmation follows it.
        ASSERT_EQ(dialogs_.messages.size(), 1u);  // the question only
        EXPECT_EQ(ReadBytes(folder), "not a folder");
    }
}

TEST_F(ShortcutRegistrationTest, AFolderNamedAsTheRootIsAnErrorBeforeTheQuestion) {
    fs::create_directories(sandbox_.folder() / "config");
    // The user-dirs file points the desktop at the root folder, which RegisterShortcut refuses
    // before it asks anything.
    WriteBytes(sandbox_.folder() / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/\"\n");
    dialogs_.answers = {Answer::No};  // should the question come after all, write nothing
    try {
        RegisterShortcut(ShortcutFolder::Desktop, dialogs_, nullptr, program_, "lumivo");
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), Sjis("デスクトップのフォルダが見つかりません"));
    }
    EXPECT_TRUE(dialogs_.messages.empty());
}

// A program path that cannot stand in an entry would make one that starts nothing, reported as
// registered: it is an error before anything is asked, and nothing is written.
TEST_F(ShortcutRegistrationTest, AProgramPathThatCannotBeExecutedIsAnErrorAndWritesNothing) {
    const fs::path folder = sandbox_.folder() / "home/Desktop";
    const fs::path entry = folder / "ルミボ.desktop";
    // An empty path, a relative path, raw bytes outside ASCII, a line break, ESC, DEL and a
    // percent sign must each be refused.
    for (const fs::path& program :
         {fs::path(), fs::path("lumivo"), fs::path("/tmp/\x83\x65\x81\x5B\x83\x75\x83\x8B/lumivo"),
          fs::path("/tmp/line\nbreak/lumivo"), fs::path("/tmp/esc\x1b/lumivo"),
          fs::path("/tmp/del\x7f/lumivo"), fs::path("/tmp/100%/lumivo")}) {
        SCOPED_TRACE(program.string());
        dialogs_.messages.clear();
        try {
            RegisterShortcut(ShortcutFolder::Desktop, dialogs_, nullptr, program, "lumivo");
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), Sjis("プログラムのパス ") + PathForMessage(program) +
                                       Sjis(" には、デスクトップエントリに書けない文字があります"));
        }
        EXPECT_TRUE(dialogs_.messages.empty());
        // Since the check comes before the question, the Desktop folder is never created.
        EXPECT_FALSE(fs::exists(folder));
    }
}

// Installed, the start-menu entry replaces the package's application entry for this user (same
// file name, so the menu shows one ルミボ) and keeps what that entry offers: opening table files.
// The desktop and start-up entries keep the title's name.
TEST_F(ShortcutRegistrationTest, InstalledTheStartMenuEntryTakesTheApplicationEntrysPlace) {
    const fs::path applications = sandbox_.folder() / "data/applications";
    fs::create_directories(applications);
    // The file under the application id's name must be overwritten, not kept beside a second
    // entry.
    WriteBytes(applications / "io.github.lumivo.Lumivo.desktop", "an older copy");
    // The final true selects the installed case. The Exec line then gains %f and the entry gains
    // MimeType and Categories, which is what lets it open table files.
    RegisterShortcut(ShortcutFolder::Applications, dialogs_, nullptr, "/usr/bin/lumivo", "lumivo",
                     true);
    EXPECT_EQ(ReadBytes(applications / "io.github.lumivo.Lumivo.desktop"),
              "[Desktop Entry]\nType=Application\nName=ルミボ\n"
              "Comment=誕生日から何日めかと年齢を数えます\nIcon=lumivo\n"
              "Exec=\"/usr/bin/lumivo\" %f\nTryExec=/usr/bin/lumivo\n"
              "StartupWMClass=io.github.lumivo.Lumivo\n"
              "MimeType=text/x-comma-separated-values;\nCategories=Utility;\n");
    EXPECT_EQ(FileNames(applications), std::vector<std::string>{"io.github.lumivo.Lumivo.desktop"});
    EXPECT_EQ(dialogs_.messages.back().text,
              PathForMessage(applications / "io.github.lumivo.Lumivo.desktop") +
                  Sjis(" に登録しました。"));

    // Even when installed, the desktop place still writes ルミボ.desktop with the plain entry text.
    RegisterShortcut(ShortcutFolder::Desktop, dialogs_, nullptr, "/usr/bin/lumivo", "lumivo", true);
    EXPECT_EQ(ReadBytes(sandbox_.folder() / "home/Desktop/ルミボ.desktop"),
              DesktopEntryText("/usr/bin/lumivo", "lumivo"));
}

TEST(DesktopEntryTest, NamesTheIconAndQuotesTheProgramPathForTheExecKey) {
    struct Case {
        const char* path;
        const char* exec;  // as it stands in the file
    } cases[] = {
        {"/opt/lumivo/lumivo", R"("/opt/lumivo/lumivo")"},
        {"/home/a b/ルミボ", R"("/home/a b/ルミボ")"},
        {"/x/$HOME/`id`/\"q\"", R"("/x/\\$HOME/\\`id\\`/\\"q\\"")"},
        {"/x/back\\slash/100%", R"("/x/back\\\\slash/100%%")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DesktopEntryText(c.path, "/opt/lumivo/lumivo.svg"),
                  std::string("[Desktop Entry]\nType=Application\nName=ルミボ\n"
                              "Comment=誕生日から何日めかと年齢を数えます\n"
                              "Icon=/opt/lumivo/lumivo.svg\nExec=") +
                      c.exec + "\nTryExec=" + EscapeDesktopEntryValue(c.path) +
                      "\nStartupWMClass=io.github.lumivo.Lumivo\n");
    }
}

TEST(MainWindowHelpTest, OpensTheHelpPage) {
    UrlRecorder recorder;
    // Routing the file scheme to the recorder keeps the test from launching a real viewer and
    // captures the URL OpenHelpPage opens.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    OpenHelpPage("/opt/lumivo/lumivo.html", nullptr, {});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(QStringLiteral("/opt/lumivo/lumivo.html")));
}

// The main window's menu entries, with the program's own path and the error handler.
TEST_F(ShortcutRegistrationTest, MainWindowEntriesRegisterTheProgramAndReportFailures) {
    // Keeps the application from quitting when the window closes at the end of the test, since
    // later tests still need the running application.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A portable folder: the entry shows the icon file beside the program.
    fs::path program = sandbox_.folder() / "bin" / "lumivo";
    fs::create_directories(program.parent_path());
    // An icon file beside the program makes the entry name that file's full path instead of a
    // theme icon name.
    WriteBytes(sandbox_.folder() / "bin/lumivo.svg", "<svg/>");
    TForm1 main(dialogs_, LocateFiles(program), {});
    dialogs_.messages.clear();

    FindControl<QAction>(main, "PopDesktop1")->trigger();
    EXPECT_EQ(ReadBytes(sandbox_.folder() / "home/Desktop/ルミボ.desktop"),
              DesktopEntryText(program, (sandbox_.folder() / "bin/lumivo.svg").string()));

    fs::create_directories(sandbox_.folder() / "config");
    // A regular file at the autostart folder's path makes folder creation fail after the question.
    WriteBytes(sandbox_.folder() / "config/autostart", "");
    dialogs_.messages.clear();
    FindControl<QAction>(main, "Startup1")->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].icon, MessageIcon::Error);
    // The window's error report ends the AppError message with a full stop, which the message
    // itself lacks.
    EXPECT_EQ(dialogs_.messages[1].text,
              Sjis("フォルダ ") + PathForMessage(sandbox_.folder() / "config/autostart") +
                  Sjis(" を作成できません."));

    dialogs_.messages.clear();
    FindControl<QAction>(main, "Menu1")->trigger();
    // Not installed, the start-menu entry keeps the title's file name rather than the application
    // id.
    EXPECT_TRUE(fs::exists(sandbox_.folder() / "data/applications/ルミボ.desktop"));
    EXPECT_EQ(dialogs_.messages.size(), 2u);

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
    FindControl<QAction>(main, "PopProgramHelp1")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile().toStdString(),
              (sandbox_.folder() / "bin/lumivo.html").string());
}

}  // namespace
}  // namespace lumivo::testing
