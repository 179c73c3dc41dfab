#include "ui/main/shortcut_registration.h"

#include <string>

#include "platform/cp932.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/notify_entry.h"
#include "platform/qt/user_dialogs.h"
#include "platform/qt/xdg_folders.h"

namespace lumivo {
namespace {

const std::string& QuestionOf(ShortcutFolder place) {
    static const std::string kDesktop = Sjis("デスクトップに登録しますか？");
    static const std::string kStartup = Sjis("スタートアップに登録しますか？");
    static const std::string kStartMenu = Sjis("スタートメニューのプログラムに登録しますか？");
    switch (place) {
        case ShortcutFolder::Desktop:
            return kDesktop;
        case ShortcutFolder::Autostart:
            return kStartup;
        case ShortcutFolder::Applications:
            break;
    }
    return kStartMenu;
}

bool Confirmed(const std::string& question, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kCaption = Sjis("確認");
    return dialogs.showMessage(parent, question, kCaption, MessageIcon::Question,
                               MessageButtons::YesNo) == Answer::Yes;
}

bool Confirmed(ShortcutFolder place, UserDialogs& dialogs, QWidget* parent) {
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

void RegisterShortcut(ShortcutFolder place, UserDialogs& dialogs, QWidget* parent,
                      const std::filesystem::path& program, const std::string& icon) {
    if (place == ShortcutFolder::Applications) {
        if (Confirmed(place, dialogs, parent)) {
            WriteAndConfirm(ShortcutFolderPath(place), dialogs, parent, program, icon);
        }
        return;
    }
    // An unknown folder is reported before anything is asked.
    std::filesystem::path folder = ShortcutFolderPath(place);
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
