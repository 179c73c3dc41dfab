#pragma once

#include <filesystem>
#include <optional>

#include "platform/desktop/reminder_schedule.h"

namespace lumivo {

// Where the reminder files go: the user's systemd unit folder ($XDG_CONFIG_HOME/systemd/user)
// and the autostart folder.
struct ReminderFolders {
    std::filesystem::path units;
    std::filesystem::path autostart;
};

// The user's folders as the environment names them. Throws the AppError of ShortcutFolderPath
// when it names no usable autostart folder.
ReminderFolders UserReminderFolders();

// The files the reminders consist of: the timer, its service, the timer's link in
// timers.target.wants/ that enables it, and the autostart entry for sessions without a user
// service manager and for the catch-up at log-in.
std::filesystem::path ReminderTimerPath(const ReminderFolders& folders);
std::filesystem::path ReminderServicePath(const ReminderFolders& folders);
std::filesystem::path ReminderTimerLinkPath(const ReminderFolders& folders);

// Throws the AppError of CheckProgramForEntry, then of CheckProgramForUnit, when lumivo-days
// cannot be started from an entry or a unit.
void CheckProgramForReminders(const std::filesystem::path& lumivoDays);

// Writes every reminder file for the schedule, each through the save module, replacing those of
// an earlier schedule or version. Throws the AppError of CheckProgramForReminders and
// CheckTableForEntry before anything is written, and EFileError when a folder, file or link
// cannot be made.
void WriteReminderFiles(const ReminderFolders& folders, const std::filesystem::path& lumivoDays,
                        const ReminderSchedule& schedule);

// Removes every reminder file; those already gone are no error. Throws EFileError
// "ファイル %s を削除できません" for a file that stays.
void RemoveReminderFiles(const ReminderFolders& folders);

// What the files on disk will do: the schedule of the timer and its service when both are this
// program's; else that of the autostart entry (at log-in only: the hour stays the default);
// nothing when reminders are off.
std::optional<ReminderSchedule> ReadReminderFiles(const ReminderFolders& folders);

}  // namespace lumivo
