/*
 * Builds the remind command line from a schedule, and turns such a line back into the schedule's
 * table and lead times. It also accepts the older log-in notification command. The program in the
 * first word is never compared when reading, and a read schedule always has the default hour and
 * minute.
 */
#include "platform/desktop/reminder_schedule.h"

#include <charconv>

namespace lumivo {
namespace {

constexpr int kLongestLead = 366;

std::optional<int> LeadDays(const std::string& text) {
    int days = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    // The whole text must be a number in 1..366: "7" passes, while "7d", "0", "367" and "+7" fail.
    if (error != std::errc() || end != text.data() + text.size() || days < 1 ||
        days > kLongestLead) {
        return std::nullopt;
    }
    return days;
}

bool IsEarlierLoginCommand(const std::vector<std::string>& command) {
    // command[0] is the program and command[2] the table; neither is compared.
    return command.size() == 6 && command[1] == "events" && command[3] == "--days" &&
           command[4] == "1" && command[5] == "--notify";
}

}  // namespace

std::vector<std::string> RemindCommand(const std::filesystem::path& lumivoDays,
                                       const ReminderSchedule& schedule) {
    std::vector<std::string> command{lumivoDays.native(), "remind", schedule.table.native()};
    for (int days : schedule.ahead) {
        command.push_back("--ahead");
        command.push_back(std::to_string(days));
    }
    return command;
}

std::optional<ReminderSchedule> ScheduleFromCommand(const std::vector<std::string>& command) {
    if (IsEarlierLoginCommand(command)) {
        // The lead list is emptied explicitly, overriding the default {7}, because that command
        // reminded on the day only.
        return ReminderSchedule{command[2], 9, 0, {}};
    }
    // The program, "remind" and the table come first, then flag and number pairs, giving sizes 3,
    // 5, 7 and so on. An even size leaves a flag without its number.
    if (command.size() < 3 || command.size() % 2 == 0 || command[1] != "remind") {
        return std::nullopt;
    }
    ReminderSchedule schedule{command[2], 9, 0, {}};
    for (std::size_t i = 3; i + 1 < command.size(); i += 2) {
        const std::optional<int> days = LeadDays(command[i + 1]);
        if (command[i] != "--ahead" || !days) {
            return std::nullopt;
        }
        schedule.ahead.push_back(*days);
    }
    return schedule;
}

}  // namespace lumivo
