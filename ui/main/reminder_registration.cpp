/*
 * Runs the reminder command: it checks lumivo-days beside the program and the table file before
 * the dialog, fills the reminder dialog from the reminder files on disk, and on OK either writes
 * or removes those files and tells the unit manager about the timer.
 */
#include "ui/main/reminder_registration.h"

#include <string>
#include <system_error>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/notify_entry.h"
#include "platform/desktop/reminder_files.h"
#include "platform/desktop/reminder_units.h"
#include "platform/desktop/user_unit_manager.h"
#include "platform/qt/user_dialogs.h"
#include "platform/text/cp932.h"
#include "ui/dialogs/reminder_dialog.h"

namespace lumivo {
namespace {

// The reminders read the table file every day: it must be a file that was saved.
bool IsSavedFile(const std::filesystem::path& table) {
    // The error_code overload does not throw, so a missing or unreadable path gives false and the
    // user sees the save-first message.
    std::error_code ec;
    return std::filesystem::is_regular_file(table, ec);
}

void AskToSaveFirst(UserDialogs& dialogs, QWidget* parent) {
    static const std::string kSaveFirst = Sjis(
        "記念日の通知は保存された表のファイルを読みます。先に表をファイルに保存してください。");
    dialogs.plainMessage(parent, kSaveFirst);
}

}  // namespace

void ConfigureReminders(UserDialogs& dialogs, QWidget* parent, const std::filesystem::path& program,
                        const std::filesystem::path& table, UserUnitManager& manager) {
    const std::filesystem::path lumivoDays =
        (program.parent_path() / "lumivo-days").lexically_normal();
    // Made absolute and normalized, so the dialog sees one spelling of the table path whatever
    // relative form came in.
    const std::filesystem::path tableFile = std::filesystem::absolute(table).lexically_normal();
    // The program check runs before the saved-file check, so its error comes first even for an
    // unsaved table.
    CheckProgramForReminders(lumivoDays);
    if (!IsSavedFile(tableFile)) {
        AskToSaveFirst(dialogs, parent);
        return;
    }
    CheckTableForEntry(tableFile);
    const ReminderFolders folders = UserReminderFolders();
    TReminderDialog dialog(parent);
    dialog.prepare(ReadReminderFiles(folders), tableFile);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Both branches report the same timer name; the bool tells the manager which branch ran.
    const std::string timer(kReminderTimerName);
    if (dialog.notifyChecked()) {
        WriteReminderFiles(folders, lumivoDays, dialog.chosenSchedule());
        manager.unitsChanged(timer, true);
    } else {
        RemoveReminderFiles(folders);
        manager.unitsChanged(timer, false);
    }
}

}  // namespace lumivo
