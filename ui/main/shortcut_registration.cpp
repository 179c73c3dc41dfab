/*
 * Registers a desktop entry for the program in a shortcut folder: it checks the program path, asks
 * a Yes/No question built from the folder's name, and on Yes creates the folder, writes the entry
 * and reports where it went. In installed use the applications folder gets the application entry's
 * file name and kind; every other case gets the desktop entry path and the Shortcut kind.
 */
#include "ui/main/shortcut_registration.h"

#include <string>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/xdg_folders.h"
#include "platform/qt/user_dialogs.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// For the applications folder, kOfPrograms goes between the name and kRegister; every other folder
// gets name + kRegister.
std::string QuestionOf(ShortcutFolder place) {
    static const std::string kOfPrograms = Sjis("のプログラム");
    static const std::string kRegister = Sjis("に登録しますか？");
    const std::string& name = ShortcutFolderName(place);
    return place == ShortcutFolder::Applications ? name + kOfPrograms + kRegister
                                                 : name + kRegister;
}

bool Confirmed(const std::string& question, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kCaption = Sjis("確認");
    return dialogs.showMessage(parent, question, kCaption, MessageIcon::Question,
                               MessageButtons::YesNo) == Answer::Yes;
}

// Builds the question from the folder, then shows it through the string overload.
bool Confirmed(ShortcutFolder place, UserDialogs& dialogs, QWidget* parent) {
    return Confirmed(QuestionOf(place), dialogs, parent);
}

void ConfirmRegistered(const std::filesystem::path& entry, UserDialogs& dialogs, QWidget* parent) {
    static const std::string kRegistered = Sjis(" に登録しました。");
    dialogs.plainMessage(parent, PathForMessage(entry) + kRegistered);
}

// The file the command writes in the folder, and what its entry is for.
struct EntryFile {
    std::filesystem::path path;
    EntryKind kind;
};

// Only installed use together with the applications folder picks the application entry; installed
// use with the desktop folder, for example, still writes a Shortcut entry.
EntryFile EntryFileIn(const std::filesystem::path& folder, ShortcutFolder place, bool installed) {
    if (installed && place == ShortcutFolder::Applications) {
        return {ApplicationEntryPath(folder), EntryKind::ApplicationEntry};
    }
    return {DesktopEntryPath(folder), EntryKind::Shortcut};
}

void WriteAndConfirm(const std::filesystem::path& folder, ShortcutFolder place, bool installed,
                     UserDialogs& dialogs, QWidget* parent, const std::filesystem::path& program,
                     const std::string& icon) {
    CreateFolderIfMissing(folder);
    const EntryFile entry = EntryFileIn(folder, place, installed);
    WriteDesktopEntry(entry.path, program, icon, entry.kind);
    ConfirmRegistered(entry.path, dialogs, parent);
}

}  // namespace

void RegisterShortcut(ShortcutFolder place, UserDialogs& dialogs, QWidget* parent,
                      const std::filesystem::path& program, const std::string& icon,
                      bool installed) {
    // The program check runs for every place before any question is asked.
    CheckProgramForEntry(program);
    // The applications folder is looked up only after Yes, so answering No never reaches the
    // lookup.
    if (place == ShortcutFolder::Applications) {
        if (Confirmed(place, dialogs, parent)) {
            WriteAndConfirm(ShortcutFolderPath(place), place, installed, dialogs, parent, program,
                            icon);
        }
        return;
    }
    // An unknown folder is reported before anything is asked.
    std::filesystem::path folder = ShortcutFolderPath(place);
    if (Confirmed(place, dialogs, parent)) {
        WriteAndConfirm(folder, place, installed, dialogs, parent, program, icon);
    }
}

}  // namespace lumivo
