#pragma once

#include <filesystem>

class QWidget;

namespace lumivo {

class UserDialogs;
class UserUnitManager;

// The reminder command: for the table file (made absolute) the reminder dialog shows what the
// reminder files on disk say; OK with notifying on writes the systemd user timer and service and
// the autostart entry, all running lumivo-days (beside the program) remind with the chosen lead
// times, and tells the user's service manager; OK with it off removes them all. キャンセル
// changes nothing. A table that is no saved file (the samples shown, the default file not written
// yet) is answered by a message asking to save the table first, and paths no entry or unit can
// carry by an error; both before the dialog, writing nothing.
void ConfigureReminders(UserDialogs& dialogs, QWidget* parent, const std::filesystem::path& program,
                        const std::filesystem::path& table, UserUnitManager& manager);

}  // namespace lumivo
