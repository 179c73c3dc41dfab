#include "ui/main/shortcut_registration.h"

#include <string>

#include "platform/cp932.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/notify_entry.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/xdg_folders.h"

namespace lumivo {
namespace {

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

bool Confirmed(const std::string& question, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kCaption = Sjis("確認");
    return dialogs.showMessage(parent, question, kCaption, MessageIcon::Question,
                               MessageButtons::YesNo) == Answer::Yes;
}

bool Confirmed(ShortcutPlace place, UserDialogs& dialogs, QWidget* parent) {
    return Confirmed(QuestionOf(place), dialogs, parent);
}

void ConfirmRegistered(const std::filesystem::path& entry, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kRegistered = Sjis(" に登録しました。");
    dialogs.plainMessage(parent, PathForMessage(entry) + kRegistered);
}

void WriteAndConfirm(const std::filesystem::path& folder, UserDialogs& dialogs, QWidget* parent,
                     const std::filesystem::path& program, const std::string& icon) {
    CreateFolderIfMissing(folder);
    std::filesystem::path entry = DesktopEntryPath(folder);
    WriteDesktopEntry(entry, program, icon);
    ConfirmRegistered(entry, dialogs, parent);
}

}  // namespace

void RegisterShortcut(ShortcutPlace place, UserDialogs& dialogs, QWidget* parent,
                      const std::filesystem::path& program, const std::string& icon) {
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

void RegisterLoginNotification(UserDialogs& dialogs, QWidget* parent,
                               const std::filesystem::path& program,
                               const std::filesystem::path& table) {
    static const std::string kQuestion = Sjis("ログイン時に記念日を通知しますか？");
    std::filesystem::path folder = ShortcutFolderPath(ShortcutFolder::Autostart);
    if (!Confirmed(kQuestion, dialogs, parent)) {
        return;
    }
    CreateFolderIfMissing(folder);
    std::filesystem::path entry = NotifyEntryPath(folder);
    WriteNotifyEntry(entry, program.parent_path() / "lumivo-days",
                     std::filesystem::absolute(table));
    ConfirmRegistered(entry, dialogs, parent);
}

}  // namespace lumivo
