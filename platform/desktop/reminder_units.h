#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/reminder_schedule.h"

namespace lumivo {

// The systemd user units that run the reminders every day: a timer and the one-shot service it
// starts. They are named after the program, one pair for the table whose reminders are on.

inline constexpr std::string_view kReminderTimerName = "lumivo-reminders.timer";
inline constexpr std::string_view kReminderServiceName = "lumivo-reminders.service";

// Throws AppError "プログラムのパス %s には、systemd のユニットに書けない文字があります" when
// systemd would refuse the path as a service's program: it holds a quotation mark, an apostrophe
// or a backslash (control characters are refused for entries already), or is not normalized.
void CheckProgramForUnit(const std::filesystem::path& program);

// One argument of an ExecStart= line: always in double quotes, with '\' and '"' escaped and '%'
// doubled (it would start a specifier). '$' stays as it is: the service's command line starts
// with ':', which turns off the expansion of variables (systemd would expand "$$" in the
// arguments but not in the program's own path).
std::string QuoteUnitArgument(std::string_view argument);

// The arguments an ExecStart= value starts, its quoting and escapes undone as systemd does;
// nothing when the value holds what this program never writes (an unknown escape, a specifier,
// a variable, an unbalanced quote).
std::optional<std::vector<std::string>> SplitUnitCommand(std::string_view value);

// The service's UTF-8 text: Type=oneshot, ExecStart= ':' and the remind command, and a start
// timeout that covers the command's own wait for a click on its notification.
std::string ReminderServiceText(const std::filesystem::path& lumivoDays,
                                const ReminderSchedule& schedule);

// The timer's text: OnCalendar= the schedule's time every day, Persistent=true so that a run
// missed while the computer was off or asleep happens when it is back, wanted by timers.target.
std::string ReminderTimerText(const ReminderSchedule& schedule);

// The schedule the two units carry; nothing when either is not one this program wrote.
std::optional<ReminderSchedule> ParseReminderUnits(std::string_view timerText,
                                                   std::string_view serviceText);

// The value of the first "key=" line of a unit or entry text, as written.
std::optional<std::string> KeyValue(std::string_view text, std::string_view key);

}  // namespace lumivo
