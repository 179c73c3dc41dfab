/*
 * Builds every help, usage and version text from the command table in command_specs.cpp. UsageText
 * stacks one synopsis per command. HelpText picks either the overview of all commands or the page
 * of one command; it adds the date forms to the overview and to the pages of commands that read
 * dates, and the exit codes to every page. Option descriptions are word-wrapped by Wrapped to 79
 * columns, with the option heads in a 26-column gutter.
 */
#include "cli/help_text.h"

#include "cli/command_specs.h"
#include "platform/program/program_version.h"

namespace lumivo::cli {
namespace {

constexpr std::string_view kDateForms =
    "Dates (BIRTHDAY, --on DATE):\n"
    "  1990/5/22    year/month/day (a two-digit year is taken near the current year)\n"
    "  5/22         month/day of the current year\n"
    "  1990-05-22   ISO 8601\n"
    "  Full-width digits and separators are read too (１９９０－０５－２２, １９９０／５／２２).\n";

// These statuses are the kErrorStatus and kUsageStatus that main.cpp returns.
constexpr std::string_view kExitCodes =
    "Exit status:\n"
    "  0  done\n"
    "  1  an error: a date, number or table file that cannot be used, a save or a notification\n"
    "     that failed (the message goes to standard error)\n"
    "  2  a usage error: an unknown command or option, a missing or wrong option value\n";

std::string Synopsis(const CommandSpec& command) {
    std::string line = "lumivo-days " + std::string(command.name);
    if (!command.operand.empty()) {
        line += " " + std::string(command.operand);
    }
    for (const OptionSpec& option : command.options) {
        // --help is left out of each synopsis but still listed under Options.
        if (option.name == "--help") {
            continue;
        }
        line += " [" + std::string(option.name);
        if (!option.value.empty()) {
            line += " " + std::string(option.value);
        }
        line += "]";
    }
    return line;
}

// Option texts start at column 26; lines stop at 79 characters, except for a single word that is
// longer than that.
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kOptionColumn = 26;

std::string Padded(std::string text, std::size_t width) {
    // Padding always leaves at least one space after the text: "  --format text|json" (20
    // characters) pads to 26, while a 30-character head grows to 31 and so passes the column.
    text.resize(std::max(width, text.size() + 1), ' ');
    return text;
}

// The words of text filled into lines of at most kLineWidth: the first line after head (padded
// to the column), the others indented to it. A head too wide for the column gets its own line.
std::string Wrapped(const std::string& head, std::string_view text, std::size_t column) {
    std::string out;
    std::string line = head.empty() ? std::string(column, ' ') : Padded(head, column);
    // Because Padded adds a space, a head of exactly 26 characters becomes 27 long and also gets a
    // line of its own.
    if (line.size() > column) {
        out += head + "\n";
        line = std::string(column, ' ');
    }
    bool hasWords = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // find gives npos when no space is left, and min clamps it to the end. Two spaces in a row
        // give an empty word, which still adds a space.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        // The first word of a line is placed even when it is too long, so a word wider than the
        // line cannot loop forever.
        if (hasWords && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\n";
            line = std::string(column, ' ');
            hasWords = false;
        }
        line += hasWords ? " " : "";
        line += word;
        hasWords = true;
    }
    // An empty text gives nothing, not even the head line.
    return hasWords ? out + line + "\n" : out;
}

std::string CommandHelp(const CommandSpec& command) {
    // Column 0 starts the description flush left with no head.
    std::string out = "usage: " + Synopsis(command) + "\n\n" + Wrapped("", command.description, 0);
    if (!command.options.empty()) {
        out += "\nOptions:\n";
        for (const OptionSpec& option : command.options) {
            std::string head = "  " + std::string(option.name);
            if (!option.value.empty()) {
                head += " " + std::string(option.value);
            }
            out += Wrapped(head, option.help, kOptionColumn);
        }
    }
    return out;
}

std::string Overview() {
    std::string out = UsageText() + "\nCommands:\n";
    for (const CommandSpec& command : Commands()) {
        // Each name is padded to 10 characters, so "  show" gets 4 spaces; a longer name still
        // gets one space.
        out += Padded("  " + std::string(command.name), 10) + std::string(command.summary) + "\n";
    }
    out +=
        "\nRun \"lumivo-days help COMMAND\" or \"lumivo-days COMMAND --help\" for its options.\n"
        "Arguments are UTF-8; output is UTF-8, control characters shown as ^[ and the like.\n"
        "Date texts are Japanese (day names and era) whatever the locale; numbers use the\n"
        "thousands separator of the locale named by LC_ALL, LC_TIME or LANG.\n";
    return out;
}

}  // namespace

std::string UsageText() {
    std::string out;
    for (const CommandSpec& command : Commands()) {
        out += (out.empty() ? "usage: " : "       ") + Synopsis(command) + "\n";
    }
    out += "       lumivo-days --version\n";
    return out;
}

std::string HelpText(std::string_view topic) {
    // An unknown topic falls back to the overview instead of failing here.
    const CommandSpec* command = topic.empty() ? nullptr : FindCommand(topic);
    std::string page = command ? CommandHelp(*command) : Overview();
    // The overview also ends with the date forms, since it covers the commands that read dates.
    if (command == nullptr || command->readsDates) {
        page += "\n" + std::string(kDateForms);
    }
    return page + "\n" + std::string(kExitCodes);
}

std::string VersionText() {
    return std::string("lumivo-days ") + kProgramVersion + "\n";
}

}  // namespace lumivo::cli
