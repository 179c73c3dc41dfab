#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// When and for which table file the reminders of `lumivo-days remind` run: every day at
// hour:minute, on the anniversary's day and each of the lead times ahead (1..366 days).
struct ReminderSchedule {
    std::filesystem::path table;
    int hour = 9;
    int minute = 0;
    std::vector<int> ahead{7};

    bool operator==(const ReminderSchedule&) const = default;
};

// The command every reminder file runs: lumivo-days remind TABLE [--ahead N]...
std::vector<std::string> RemindCommand(const std::filesystem::path& lumivoDays,
                                       const ReminderSchedule& schedule);

// The schedule's table and lead times from a command line that runs lumivo-days: "remind TABLE
// [--ahead N]..." (the hour is left at its default), or the log-in notification of earlier
// versions, "events TABLE --days 1 --notify", which reminded on the day only. Nothing for any
// other command line.
std::optional<ReminderSchedule> ScheduleFromCommand(const std::vector<std::string>& command);

}  // namespace lumivo
