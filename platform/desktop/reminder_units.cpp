/*
 * Writes and parses the systemd user service and timer for the reminders. The service's ExecStart
 * starts with ':' so that systemd expands no environment variables, and each argument is quoted
 * with '%' doubled. The timer fires daily at the schedule's time and, with Persistent=true, also
 * runs after a missed time. ParseReminderUnits reverses both: KeyValue finds the values,
 * ParseDailyTime and SplitUnitCommand undo the formatting, and ScheduleFromCommand recognizes the
 * command. KeyValue also serves the autostart entry.
 */
#include "platform/desktop/reminder_units.h"

#include <cstdio>

#include "platform/program/app_error.h"
#include "platform/program/application_title.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// The command waits at most five minutes for a click on its notification.
constexpr std::string_view kStartTimeout = "10min";

std::string TimeText(const ReminderSchedule& schedule) {
    char text[8];
    // Two-digit fields: hour 9 and minute 5 give "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", schedule.hour, schedule.minute);
    return text;
}

// The escapes NextWord accepts after a backslash; any other, such as \n, makes the line
// unreadable.
std::optional<char> UnescapedCharacter(char c) {
    switch (c) {
        case '\\':
        case '"':
        case '\'':
            return c;
        case 's':
            return ' ';
        default:
            return std::nullopt;
    }
}

// Undoes the doubled '%' of one argument, and the doubled '$' where variables are expanded.
std::optional<std::string> UndoubleMarks(const std::string& word, bool expandsVariables) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        // Example: "100%%" gives "100%". A lone '%' (a specifier such as %h) refuses the word, and
        // so does a lone '$' when variables expand.
        if (c == '%' || (c == '$' && expandsVariables)) {
            if (i + 1 >= word.size() || word[i + 1] != c) {
                return std::nullopt;
            }
            ++i;
        }
        out += c;
    }
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One word of a command line from `at`, its quotes and escapes undone; `at` moves past it.
std::optional<std::string> NextWord(std::string_view value, std::size_t& at) {
    std::string word;
    char quote = 0;
    for (; at < value.size(); ++at) {
        const char c = value[at];
        if (quote == 0 && IsBlank(c)) {
            // Stops on the blank without consuming it; SplitUnitCommand skips it next.
            break;
        }
        // A backslash escapes inside either kind of quote as well as outside.
        if (c == '\\') {
            const std::optional<char> escaped =
                at + 1 < value.size() ? UnescapedCharacter(value[at + 1]) : std::nullopt;
            if (!escaped) {
                return std::nullopt;
            }
            word += *escaped;
            ++at;
        } else if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else {
            word += c;
        }
    }
    if (quote != 0) {
        return std::nullopt;
    }
    return word;
}

std::string DailyCalendar(const ReminderSchedule& schedule) {
    return "*-*-* " + TimeText(schedule) + ":00";
}

// The hour and minute of an OnCalendar= value as this program writes it.
std::optional<std::pair<int, int>> ParseDailyTime(std::string_view value) {
    int hour = -1;
    int minute = -1;
    const std::string text(value);
    if (std::sscanf(text.c_str(), "*-*-* %2d:%2d", &hour, &minute) != 2 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || DailyCalendar({{}, hour, minute, {}}) != text) {
        return std::nullopt;
    }
    return std::pair{hour, minute};
}

}  // namespace

void CheckProgramForUnit(const std::filesystem::path& program) {
    static const std::string kHead = Sjis("プログラムのパス ");
    static const std::string kTail = Sjis(" には、systemd のユニットに書けない文字があります");
    // Besides these three characters, lexical normalization must leave the path unchanged, so
    // "/usr//bin/x" or "/usr/./bin/x" throws.
    if (program.native().find_first_of("\"'\\") != std::string::npos ||
        program.lexically_normal() != program) {
        throw AppError(kHead + PathForMessage(program) + kTail);
    }
}

std::string QuoteUnitArgument(std::string_view argument) {
    std::string out = "\"";
    for (char c : argument) {
        // Backslash and quote get a backslash before them and '%' is doubled. '$' stays as it is
        // because the service's ':' prefix turns off variable expansion.
        if (c == '\\' || c == '"') {
            out += '\\';
        } else if (c == '%') {
            out += c;
        }
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::vector<std::string>> SplitUnitCommand(std::string_view value) {
    std::vector<std::string> words;
    // A leading ':' is skipped and makes '$' literal; without it, "$$" must stand for each '$'. An
    // empty or all-blank value gives no words.
    const bool expandsVariables = value.empty() || value.front() != ':';
    std::size_t at = expandsVariables ? 0 : 1;
    while (true) {
        while (at < value.size() && IsBlank(value[at])) {
            ++at;
        }
        if (at >= value.size()) {
            return words;
        }
        const std::optional<std::string> word = NextWord(value, at);
        const std::optional<std::string> plain =
            word ? UndoubleMarks(*word, expandsVariables) : std::nullopt;
        if (!plain) {
            return std::nullopt;
        }
        words.push_back(*plain);
    }
}

std::string ReminderServiceText(const std::filesystem::path& lumivoDays,
                                const ReminderSchedule& schedule) {
    std::string exec = ":";
    for (const std::string& argument : RemindCommand(lumivoDays, schedule)) {
        // The separator is added only once something follows the ':'.
        exec += (exec.size() > 1 ? " " : "") + QuoteUnitArgument(argument);
    }
    return "[Unit]\n"
           "Description=" +
           std::string(kApplicationTitle) +
           " 記念日の通知\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" +
           exec +
           "\n"
           "TimeoutStartSec=" +
           std::string(kStartTimeout) + "\n";
}

std::string ReminderTimerText(const ReminderSchedule& schedule) {
    return "[Unit]\n"
           "Description=" +
           std::string(kApplicationTitle) + " 記念日の通知（毎日 " + TimeText(schedule) +
           "）\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=" +
           DailyCalendar(schedule) +
           "\n"
           "Persistent=true\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

std::optional<ReminderSchedule> ParseReminderUnits(std::string_view timerText,
                                                   std::string_view serviceText) {
    const std::optional<std::string> calendar = KeyValue(timerText, "OnCalendar");
    const std::optional<std::string> exec = KeyValue(serviceText, "ExecStart");
    // Each step yields nothing when an earlier one failed, so a missing key or an unreadable value
    // anywhere ends in nothing.
    const auto time = calendar ? ParseDailyTime(*calendar) : std::nullopt;
    const auto command = exec ? SplitUnitCommand(*exec) : std::nullopt;
    std::optional<ReminderSchedule> schedule =
        command ? ScheduleFromCommand(*command) : std::nullopt;
    if (!time || !schedule) {
        return std::nullopt;
    }
    // The table and lead times come from the service, the time of day from the timer.
    schedule->hour = time->first;
    schedule->minute = time->second;
    return schedule;
}

std::optional<std::string> KeyValue(std::string_view text, std::string_view key) {
    // Takes the first matching line anywhere in the text, whatever its section; no spaces around
    // '=' are allowed.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        // The character after the key must be '=', so "ExecStartPre=" never matches "ExecStart". A
        // bare "ExecStart=" yields an empty value.
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace lumivo
