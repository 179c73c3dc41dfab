/*
 * Writes and reads back the autostart entry that runs remind at log-in. NotifyEntryText quotes
 * each argument of RemindCommand for Exec and then escapes the whole line as a string value.
 * NotifyEntryCommand undoes the two layers in reverse order: value escapes first, then quotes and
 * "%%". It yields the words for ScheduleFromCommand. Writing checks both paths before anything is
 * saved.
 */
#include "platform/desktop/notify_entry.h"

#include <string>

#include "platform/desktop/application_id.h"
#include "platform/desktop/desktop_entry.h"
#include "platform/desktop/reminder_units.h"
#include "platform/files/atomic_save.h"
#include "platform/program/app_error.h"
#include "platform/program/application_title.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// A desktop entry's string value with its escapes undone.
std::string UnescapeDesktopEntryValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        // Any other escaped character stands for itself: a doubled backslash yields one backslash,
        // and a backslash before '"' yields '"'.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
    }
    return out;
}

// The words of an Exec value: quoted words with '"', '`', '$' and '\' escaped inside, "%%" for
// '%'. Nothing for another field code or an unbalanced quote.
std::optional<std::vector<std::string>> SplitExecValue(std::string_view exec) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Backslash escapes only inside quotes; outside them it is an ordinary character.
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == '"') {
            // A quote toggles quoting without ending the word, so ab"c d" gives the single word
            // "abc d", and a lone "" gives an empty word.
            quoted = !quoted;
            inWord = true;
        } else if (c == '%') {
            // A lone '%' starts a field code such as %f, which this entry never holds, so the line
            // is refused.
            if (i + 1 >= exec.size() || exec[i + 1] != '%') {
                return std::nullopt;
            }
            current += exec[++i];
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                words.push_back(current);
            }
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inWord) {
        words.push_back(current);
    }
    return words;
}

}  // namespace

std::string NotifyEntryText(const std::filesystem::path& lumivoDays,
                            const ReminderSchedule& schedule) {
    std::string exec;
    for (const std::string& argument : RemindCommand(lumivoDays, schedule)) {
        // Example: /usr/bin/lumivo-days, table /home/u/t.csv and ahead {7} give
        // "/usr/bin/lumivo-days" "remind" "/home/u/t.csv" "--ahead" "7".
        exec += (exec.empty() ? "" : " ") + QuoteExecArgument(argument);
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(kApplicationTitle) +
           " 記念日通知\n"
           "Comment=ログイン時に、今日の記念日、前もって知らせる記念日、見逃した記念日を通知し"
           "ます\n"
           "Exec=" +
           EscapeDesktopEntryValue(exec) + "\n" +
           "TryExec=" + EscapeDesktopEntryValue(lumivoDays.native()) + "\n" +
           "StartupWMClass=" + std::string(kApplicationId) + "\n";
}

std::optional<std::vector<std::string>> NotifyEntryCommand(std::string_view entryText) {
    const std::optional<std::string> exec = KeyValue(entryText, "Exec");
    if (!exec) {
        return std::nullopt;
    }
    // KeyValue takes the first line that begins with "Exec=" exactly, so a TryExec line is never
    // taken for it.
    return SplitExecValue(UnescapeDesktopEntryValue(*exec));
}

std::filesystem::path NotifyEntryPath(const std::filesystem::path& folder) {
    return folder / (std::string(kApplicationTitle) + "記念日通知.desktop");
}

void CheckTableForEntry(const std::filesystem::path& table) {
    static const std::string kHead = Sjis("表のファイル ");
    static const std::string kTail =
        Sjis(" のパスには、デスクトップエントリに書けない文字があります");
    // The argument role lets the table path hold '%', which QuoteExecArgument doubles.
    if (!UsableInEntry(table, EntryPathRole::Argument)) {
        throw AppError(kHead + PathForMessage(table) + kTail);
    }
}

void WriteNotifyEntry(const std::filesystem::path& entryPath,
                      const std::filesystem::path& lumivoDays, const ReminderSchedule& schedule) {
    // Both checks run before SaveFileOrThrow, so a path that cannot stand in an entry leaves any
    // old entry untouched.
    CheckProgramForEntry(lumivoDays);
    CheckTableForEntry(schedule.table);
    // An autostart entry is started by the session, not launched by a click: it needs no
    // executable mark.
    SaveFileOrThrow(entryPath, NotifyEntryText(lumivoDays, schedule));
}

}  // namespace lumivo
