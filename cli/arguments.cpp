/*
 * Turns an argument vector whose first word is the command into Arguments, or throws UsageError.
 * ParseArguments handles help and --version first, then looks up the command's spec. A "--help"
 * before "--" turns the whole line into that command's help. Otherwise ParseCommand walks the
 * words: "--" ends the options, and a word starting with "--" is looked up in the command's
 * OptionSpec list and stored by name. All other words are operands. The checks that combine
 * options run only after every word is read, so the order of options on the line does not matter.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <string_view>

#include "calendar/day_number_entry.h"
#include "calendar/reminders.h"
#include "cli/command_specs.h"
#include "cli/count_argument.h"

namespace lumivo::cli {
namespace {

OutputFormat FormatOf(const CommandSpec& command, const std::string& value) {
    // Only the events command accepts ics, and the error message lists just the formats this
    // command allows.
    const bool icsAllowed = command.name == "events";
    if (value == "text") {
        return OutputFormat::Text;
    }
    if (value == "json") {
        return OutputFormat::Json;
    }
    if (value == "ics" && icsAllowed) {
        return OutputFormat::ICalendar;
    }
    throw UsageError("--format: '" + value + "' is not one of " +
                     (icsAllowed ? "text, json, ics" : "text, json"));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "HH:MM" (or "H:MM"), 00:00 to 23:59, as minutes of the day.
int AlarmMinute(const std::string& value) {
    const std::size_t colon = value.find(':');
    // Shaped means one colon at index 1 or 2, exactly two characters after it, and only digits
    // otherwise. "7:30" passes; "7:3" and "7:30:00" do not.
    const bool shaped =
        (colon == 1 || colon == 2) && value.size() == colon + 3 &&
        std::all_of(value.begin(), value.end(), [](char c) { return IsDigit(c) || c == ':'; }) &&
        value.find(':', colon + 1) == std::string::npos;
    // An unshaped value gets 99 so that it fails the same range check and message below. stoi only
    // ever sees one or two digits.
    const int hour = shaped ? std::stoi(value.substr(0, colon)) : 99;
    const int minute = shaped ? std::stoi(value.substr(colon + 1)) : 99;
    if (hour > 23 || minute > 59) {
        throw UsageError("--alarm: '" + value + "' is not a time from 00:00 to 23:59");
    }
    // "07:30" gives 7 * 60 + 30 = 450.
    return hour * 60 + minute;
}

void Store(const CommandSpec& command, Arguments& parsed, std::string_view name,
           std::string value) {
    // FindOption has already vetted the name; a name with no branch here is accepted and ignored.
    // A repeated option overwrites the earlier value, except --ahead, which appends.
    if (name == "--on") {
        parsed.on = std::move(value);
    } else if (name == "--sign") {
        parsed.sign = std::move(value);
    } else if (name == "--day") {
        parsed.day = CountArgument(name, "a day number", value, kFirstDayNumber, kLastDayNumber);
    } else if (name == "--save") {
        parsed.save = std::move(value);
    } else if (name == "--compact") {
        parsed.compact = true;
    } else if (name == "--days") {
        parsed.days = CountArgument(name, "a number of days", value, 1, kAnniversaryDays);
    } else if (name == "--format") {
        parsed.format = FormatOf(command, value);
    } else if (name == "--notify") {
        parsed.notify = true;
    } else if (name == "--ahead") {
        parsed.ahead.push_back(CountArgument(name, "a number of days", value, 1, kLongestLead));
    } else if (name == "--dry-run") {
        parsed.dryRun = true;
    } else if (name == "--alarm") {
        parsed.alarmMinute = AlarmMinute(value);
    } else if (name == "--no-alarm") {
        parsed.noAlarm = true;
    }
}

const OptionSpec& FindOption(const CommandSpec& command, std::string_view name) {
    const auto it = std::find_if(command.options.begin(), command.options.end(),
                                 [&](const OptionSpec& o) { return o.name == name; });
    if (it == command.options.end()) {
        throw UsageError("unknown option for " + std::string(command.name) + ": " +
                         std::string(name));
    }
    return *it;
}

// Reads the option at args[i] ("--name value" or "--name=value"); returns the next index.
std::size_t ReadOption(const CommandSpec& command, const std::vector<std::string>& args,
                       std::size_t i, Arguments& parsed) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    // With no '=', substr(0, npos) takes the whole word as the name.
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const OptionSpec& option = FindOption(command, name);
    // An empty value in the spec marks a flag, which is stored with an empty string.
    if (option.value.empty()) {
        if (equals != std::string::npos) {
            throw UsageError("option " + std::string(name) + " takes no value");
        }
        Store(command, parsed, name, {});
        return i + 1;
    }
    if (equals != std::string::npos) {
        Store(command, parsed, name, arg.substr(equals + 1));
        return i + 1;
    }
    if (i + 1 >= args.size()) {
        throw UsageError("option " + std::string(name) + " needs a value");
    }
    // The next word is taken as the value as it is, even when it starts with "--": "--on --day"
    // stores "--day" as on.
    Store(command, parsed, name, args[i + 1]);
    return i + 2;
}

bool IsOption(const std::string& arg) {
    // The length test keeps "--" itself and "-" out, so "-" stays an operand.
    return arg.size() > 2 && arg.starts_with("--");
}

// "COMMAND ... --help": the help page wins over everything else on the line.
bool AsksForHelp(const std::vector<std::string>& args) {
    // Words after "--" are operands, so a "--help" there is not a help request. Starting at
    // begin() + 1 relies on ParseArguments having refused an empty vector.
    const auto end = std::find(args.begin() + 1, args.end(), "--");
    return std::find(args.begin() + 1, end, "--help") != end;
}

// "help [COMMAND]"; "help --help" is the page of help itself.
Arguments ParseHelp(const std::vector<std::string>& args) {
    Arguments parsed;
    parsed.command = "help";
    std::vector<std::string> topics;
    bool helpOfHelp = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // "--help show" gives topic "show", "help --help" gives "help", and plain "help" gives an
        // empty topic, meaning every command.
        if (args[i] == "--help" || args[i] == "-h") {
            helpOfHelp = true;
        } else {
            topics.push_back(args[i]);
        }
    }
    if (topics.size() > 1) {
        throw UsageError("help takes at most one COMMAND");
    }
    // The topic is checked against the known commands here, so the help printer never sees an
    // unknown one.
    if (!topics.empty() && FindCommand(topics[0]) == nullptr) {
        throw UsageError("help: unknown command: " + topics[0]);
    }
    parsed.helpTopic = !topics.empty() ? topics[0] : helpOfHelp ? "help" : "";
    return parsed;
}

// The alarm options of events belong to its calendar file.
void CheckAlarmOptions(const Arguments& parsed) {
    if (parsed.command != "events") {
        return;
    }
    // alarmMinute counts when it is set at all, so "--alarm 00:00" (minute 0) still counts as an
    // alarm option.
    const bool alarmOptions = parsed.alarmMinute || parsed.noAlarm || !parsed.ahead.empty();
    if (alarmOptions && parsed.format != OutputFormat::ICalendar) {
        throw UsageError("--alarm, --ahead and --no-alarm set the alarms of --format ics");
    }
    if (parsed.noAlarm && (parsed.alarmMinute || !parsed.ahead.empty())) {
        throw UsageError("--no-alarm takes no --alarm or --ahead");
    }
}

Arguments ParseCommand(const CommandSpec& command, const std::vector<std::string>& args) {
    Arguments parsed;
    parsed.command = std::string(command.name);
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size();) {
        // Only the first "--" ends the options; a later "--" is kept as an operand.
        if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
            ++i;
        } else if (!optionsEnded && IsOption(args[i])) {
            i = ReadOption(command, args, i, parsed);
        } else {
            parsed.operands.push_back(args[i++]);
        }
    }
    // Counted after all words are read, so the operand may come before, between or after options.
    if (parsed.operands.size() != 1) {
        throw UsageError(std::string(command.name) + " needs exactly one " +
                         std::string(command.operand));
    }
    // Checked after the loop so that "--format json --notify" and "--notify --format json" fail
    // alike.
    if (parsed.notify && parsed.format != OutputFormat::Text) {
        throw UsageError("--notify sends the text lines and takes no other --format");
    }
    CheckAlarmOptions(parsed);
    // "-" is refused only for remind, because its record is kept per table file.
    if (parsed.command == "remind" && parsed.operands[0] == "-") {
        throw UsageError(
            "remind needs a table file: its record is kept per file, standard "
            "input has none");
    }
    return parsed;
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError("no command given");
    }
    const std::string& first = args[0];
    if (first == "help" || first == "--help" || first == "-h") {
        return ParseHelp(args);
    }
    if (first == "--version") {
        // --version must stand alone; anything after it is an error rather than ignored.
        if (args.size() > 1) {
            throw UsageError("--version takes no arguments");
        }
        Arguments parsed;
        parsed.command = "version";
        return parsed;
    }
    const CommandSpec* command = FindCommand(first);
    if (command == nullptr) {
        throw UsageError("unknown command: " + first);
    }
    // Runs before ParseCommand, so bad options or a wrong operand count next to "--help" still
    // bring up the help page instead of an error.
    if (AsksForHelp(args)) {
        Arguments parsed;
        parsed.command = "help";
        parsed.helpTopic = first;
        return parsed;
    }
    return ParseCommand(*command, args);
}

}  // namespace lumivo::cli
