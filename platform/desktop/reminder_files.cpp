#include "platform/desktop/reminder_files.h"

#include <fcntl.h>

#include <string>
#include <system_error>

#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/notify_entry.h"
#include "platform/desktop/reminder_units.h"
#include "platform/desktop/xdg_folders.h"
#include "platform/files/atomic_save.h"
#include "platform/files/file_messages.h"
#include "platform/files/read_only_file.h"
#include "platform/program/app_error.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// Far more than any file this program writes; a larger one is not ours.
constexpr std::size_t kLongestFile = 64 * 1024;

std::optional<std::string> ReadSmallFile(const fs::path& path) {
    return ReadRegularFile(path, kLongestFile, O_NONBLOCK);
}

// Points the timer's link in timers.target.wants/ at the timer, as enabling it does; whatever
// held the link's name before is replaced.
void EnableTimer(const ReminderFolders& folders) {
    const fs::path link = ReminderTimerLinkPath(folders);
    CreateFolderIfMissing(link.parent_path());
    std::error_code ec;
    const fs::path temporary = link.parent_path() / ("." + link.filename().string() + ".new");
    fs::remove(temporary, ec);
    fs::create_symlink(ReminderTimerPath(folders), temporary, ec);
    if (!ec) {
        fs::rename(temporary, link, ec);
    }
    if (ec) {
        fs::remove(temporary, ec);
        throw EFileError(CannotCreateFileMessage(link));
    }
}

void RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw EFileError(CannotRemoveFileMessage(path));
    }
}

std::optional<ReminderSchedule> ReadUnits(const ReminderFolders& folders) {
    const std::optional<std::string> timer = ReadSmallFile(ReminderTimerPath(folders));
    const std::optional<std::string> service = ReadSmallFile(ReminderServicePath(folders));
    if (!timer || !service) {
        return std::nullopt;
    }
    return ParseReminderUnits(*timer, *service);
}

std::optional<ReminderSchedule> ReadEntry(const ReminderFolders& folders) {
    const std::optional<std::string> entry = ReadSmallFile(NotifyEntryPath(folders.autostart));
    const auto command = entry ? NotifyEntryCommand(*entry) : std::nullopt;
    return command ? ScheduleFromCommand(*command) : std::nullopt;
}

}  // namespace

ReminderFolders UserReminderFolders() {
    return {UserUnitFolderPath(), ShortcutFolderPath(ShortcutFolder::Autostart)};
}

fs::path ReminderTimerPath(const ReminderFolders& folders) {
    return folders.units / kReminderTimerName;
}

fs::path ReminderServicePath(const ReminderFolders& folders) {
    return folders.units / kReminderServiceName;
}

fs::path ReminderTimerLinkPath(const ReminderFolders& folders) {
    return folders.units / "timers.target.wants" / kReminderTimerName;
}

void CheckProgramForReminders(const fs::path& lumivoDays) {
    CheckProgramForEntry(lumivoDays);
    CheckProgramForUnit(lumivoDays);
}

void WriteReminderFiles(const ReminderFolders& folders, const fs::path& lumivoDays,
                        const ReminderSchedule& schedule) {
    // Entries and units both take absolute, well-formed UTF-8 paths without control
    // characters; a table's path that an entry carries, a unit carries too.
    CheckProgramForReminders(lumivoDays);
    CheckTableForEntry(schedule.table);
    CreateFolderIfMissing(folders.units);
    SaveFileOrThrow(ReminderServicePath(folders), ReminderServiceText(lumivoDays, schedule),
                    NonRegularTarget::Replace);
    SaveFileOrThrow(ReminderTimerPath(folders), ReminderTimerText(schedule),
                    NonRegularTarget::Replace);
    EnableTimer(folders);
    CreateFolderIfMissing(folders.autostart);
    WriteNotifyEntry(NotifyEntryPath(folders.autostart), lumivoDays, schedule);
}

void RemoveReminderFiles(const ReminderFolders& folders) {
    // The link first: a timer that is no longer enabled does nothing at the next start even if
    // a later removal fails.
    RemoveFile(ReminderTimerLinkPath(folders));
    RemoveFile(ReminderTimerPath(folders));
    RemoveFile(ReminderServicePath(folders));
    RemoveFile(NotifyEntryPath(folders.autostart));
}

std::optional<ReminderSchedule> ReadReminderFiles(const ReminderFolders& folders) {
    if (std::optional<ReminderSchedule> units = ReadUnits(folders)) {
        return units;
    }
    return ReadEntry(folders);
}

}  // namespace lumivo
