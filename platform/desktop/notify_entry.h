#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/reminder_schedule.h"

namespace lumivo {

// The UTF-8 text of an autostart entry that runs, at log-in, the schedule's command
//   lumivo-days remind TABLE [--ahead N]...
// so that the reminders of the table file that are due (today's, those ahead, and those
// missed while the machine was off) come up as a desktop notification, once each. Both
// paths are quoted for the Exec key; TryExec names lumivo-days, so that the entry does nothing
// once the program is gone, and StartupWMClass the application id like the program's entries.
std::string NotifyEntryText(const std::filesystem::path& lumivoDays,
                            const ReminderSchedule& schedule);

// The arguments the entry's Exec key starts, as a launcher reads them; nothing when the entry
// has no Exec key or one this program would not write.
std::optional<std::vector<std::string>> NotifyEntryCommand(std::string_view entryText);

// The entry's file in a folder: ルミボ記念日通知.desktop, beside the program's own entry.
std::filesystem::path NotifyEntryPath(const std::filesystem::path& folder);

// Throws AppError "表のファイル %s のパスには、デスクトップエントリに書けない文字があります" when
// the table's path cannot stand in an entry as an argument (see UsableInEntry).
void CheckTableForEntry(const std::filesystem::path& table);

// Writes the entry atomically over any old one. Throws the AppError of CheckProgramForEntry
// (for lumivo-days) and of CheckTableForEntry without writing anything, and the EFileError of
// SaveFileOrThrow.
void WriteNotifyEntry(const std::filesystem::path& entryPath,
                      const std::filesystem::path& lumivoDays, const ReminderSchedule& schedule);

}  // namespace lumivo
