/*
 * Maps each shortcut place to a folder and a question, asks the user, and on Yes creates the
 * folder, writes a desktop entry for the program and icon, and reports the entry's path. The
 * TForm1 click handlers forward to RegisterShortcut with the form's dialogs, program path and
 * icon. The help command hands the help page to the desktop's default handler.
 */
#include "ui/main/shortcut_commands.h"

#include <QDesktopServices>
#include <QUrl>
#include <string>

#include "platform/cp932.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/xdg_folders.h"
#include "ui/main/form1.h"

namespace lumivo {
namespace {

// StartMenu, and any value outside the listed cases, falls out of the switch to the applications
// folder.
ShortcutFolder FolderOf(ShortcutPlace place) {
    switch (place) {
        case ShortcutPlace::Desktop:
            return ShortcutFolder::Desktop;
        case ShortcutPlace::Startup:
            return ShortcutFolder::Autostart;
        case ShortcutPlace::StartMenu:
            break;
    }
    return ShortcutFolder::Applications;
}

// The strings are static, so the returned reference stays valid after the call.
const std::string& QuestionOf(ShortcutPlace place) {
    static const std::string kDesktop = Sjis("デスクトップに登録しますか？");
    static const std::string kStartup = Sjis("スタートアップに登録しますか？");
    static const std::string kStartMenu = Sjis("スタートメニューのプログラムに登録しますか？");
    switch (place) {
        case ShortcutPlace::Desktop:
            return kDesktop;
        case ShortcutPlace::Startup:
            return kStartup;
        case ShortcutPlace::StartMenu:
            break;
    }
    return kStartMenu;
}

// Only Yes counts; any other answer writes nothing.
bool Confirmed(ShortcutPlace place, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kCaption = Sjis("確認");
    return dialogs.showMessage(parent, QuestionOf(place), kCaption, MessageIcon::Question,
                               MessageButtons::YesNo) == Answer::Yes;
}

void WriteAndConfirm(const std::filesystem::path& folder, UserDialogs& dialogs, QWidget* parent,
                     const std::filesystem::path& program, const std::string& icon) {
    static const std::string kRegistered = Sjis(" に登録しました。");
    // The folder is made before the entry path inside it is formed and written.
    CreateFolderIfMissing(folder);
    std::filesystem::path entry = DesktopEntryPath(folder);
    WriteDesktopEntry(entry, program, icon);
    dialogs.plainMessage(parent, PathForMessage(entry) + kRegistered);
}

}  // namespace

void RegisterShortcut(ShortcutPlace place, UserDialogs& dialogs, QWidget* parent,
                      const std::filesystem::path& program, const std::string& icon) {
    // For the start menu the question comes before the folder lookup, so a lookup failure can only
    // appear after Yes.
    if (place == ShortcutPlace::StartMenu) {
        if (Confirmed(place, dialogs, parent)) {
            WriteAndConfirm(ShortcutFolderPath(FolderOf(place)), dialogs, parent, program, icon);
        }
        return;
    }
    // An unknown folder is reported before anything is asked.
    std::filesystem::path folder = ShortcutFolderPath(FolderOf(place));
    if (Confirmed(place, dialogs, parent)) {
        WriteAndConfirm(folder, dialogs, parent, program, icon);
    }
}

void OpenHelpPage(const std::filesystem::path& helpPage) {
    // fromStdString reads the native string as UTF-8 before it becomes a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(helpPage.string())));
}

// The main window's commands; their errors reach the application-wide error handler.

void TForm1::DesktopClick() {
    // Each handler passes this form as the parent of its dialogs.
    RegisterShortcut(ShortcutPlace::Desktop, dialogs, this, programPath, Locations.icon);
}

void TForm1::StartupClick() {
    RegisterShortcut(ShortcutPlace::Startup, dialogs, this, programPath, Locations.icon);
}

void TForm1::Menu1Click() {
    RegisterShortcut(ShortcutPlace::StartMenu, dialogs, this, programPath, Locations.icon);
}

void TForm1::ProgramHelp1Click() {
    OpenHelpPage(Locations.helpPage);
}

}  // namespace lumivo
