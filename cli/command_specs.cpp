/*
 * Holds the fixed table of commands and options from which the usage lines, the help pages and the
 * parser are made, and looks commands up in it by name. Each command's options are a constexpr
 * array that its CommandSpec views through a span, so the arrays last as long as the program and
 * the spans never dangle. Commands() hands out the whole table in its written order, which is the
 * order the usage and overview lines list the commands in. FindCommand searches that same table by
 * exact name.
 */
#include "cli/command_specs.h"

#include <algorithm>
#include <array>

namespace lumivo::cli {
namespace {

// The options of show; their order here is the order of the synopsis and of the Options list on
// its help page. Every options array in this file ends with --help, which the synopsis leaves out.
constexpr std::array kShowOptions = {
    OptionSpec{"--on", "DATE", "the reference date (default: today)"},
    OptionSpec{"--sign", "TEXT", "the zodiac sign to show instead of the computed one"},
    OptionSpec{"--day", "N",
               "also the date of day N of the life and the age on it (1 to 32767, written 1000 "
               "or 1,000)"},
    OptionSpec{"--format", "text|json",
               "text: the window's lines (default); json: one object with the figures"},
    OptionSpec{"--help", "", "show this help"},
};

// The help texts of --alarm, --ahead and --no-alarm tie them to --format ics; in
// events_command.cpp their values reach only the calendar output, through AlarmsOf.
constexpr std::array kEventsOptions = {
    OptionSpec{"--on", "DATE", "the first day of the list (default: today)"},
    OptionSpec{"--days", "N", "how many days the list covers, 1 to 366 (default: 366)"},
    OptionSpec{"--format", "text|json|ics",
               "text: one line per anniversary (default); json: an array of objects; "
               "ics: an iCalendar file (days after 9999-12-31 left out)"},
    OptionSpec{"--notify", "",
               "send the list as one desktop notification instead of printing it; "
               "nothing is sent when the list is empty"},
    OptionSpec{"--alarm", "HH:MM",
               "with --format ics: the time of day of each event's alarms (default: 09:00)"},
    OptionSpec{"--ahead", "N",
               "with --format ics: also an alarm N days before the day, 1 to 366; may be "
               "repeated"},
    OptionSpec{"--no-alarm", "", "with --format ics: events without alarms"},
    OptionSpec{"--help", "", "show this help"},
};

// remind's --ahead has the name and the 1 to 366 range of events' --ahead, but its text speaks of
// reminders rather than calendar alarms.
constexpr std::array kRemindOptions = {
    OptionSpec{"--ahead", "N",
               "also remind N days before each anniversary, 1 to 366; may be repeated "
               "(default: on the day only)"},
    OptionSpec{"--on", "DATE", "the day of the run (default: today)"},
    OptionSpec{"--dry-run", "", "print what would be sent; send and record nothing"},
    OptionSpec{"--format", "text|json",
               "text: the notification's lines (default); json: an array of objects"},
    OptionSpec{"--help", "", "show this help"},
};

// table takes no date option, and its CommandSpec keeps readsDates false, so its help page leaves
// out the date forms.
constexpr std::array kTableOptions = {
    OptionSpec{"--compact", "", "move the persons up and fill in the samples as the program does"},
    OptionSpec{"--save", "OUT.csv", "also write the table to OUT.csv (Shift-JIS, CR LF)"},
    OptionSpec{"--help", "", "show this help"},
};

// Even help's own page lists --help under Options, since only the synopsis skips it.
constexpr std::array kHelpOptions = {
    OptionSpec{"--help", "", "show this help"},
};

// The order here sets the order of the usage lines and of the overview's command list. show,
// events and remind pass true for readsDates, so their pages add the date forms; table and help
// keep the default false. There is no version entry: "--version" is added only by UsageText and
// handled in main.
constexpr std::array kCommands = {
    CommandSpec{"show", "BIRTHDAY", "the day count, age, animal and sign of a birthday",
                "Prints what the main window shows for a person born on BIRTHDAY: the reference "
                "date, the birthday, the animal and sign, and the day count with the age. Date "
                "texts are Japanese (day names and era) whatever the locale; numbers are grouped "
                "with the locale's thousands separator.",
                kShowOptions, true},
    CommandSpec{"events", "TABLE.csv", "the anniversaries of a table file",
                "Lists every hundredth day of life and every birthday of the persons in "
                "TABLE.csv (a table file as the program saves it; \"-\" reads standard input "
                "from where it stands) in the days from the reference date, in date order. A "
                "table without persons lists nothing (the program's sample persons are never "
                "used) and says so on standard error.",
                kEventsOptions, true},
    CommandSpec{"remind", "TABLE.csv", "send the reminders of a table file that are due",
                "Sends, as one desktop notification, the reminders of TABLE.csv's anniversaries "
                "that are due and were not sent yet: those of today, those --ahead days before "
                "an anniversary, and those whose day passed since the last run while the "
                "machine was off (anniversaries more than 7 days past are only counted). What "
                "was sent is recorded per table file in $XDG_STATE_HOME/lumivo/, so a second "
                "run on the same day, at log-in or from a timer, sends nothing twice. The lines "
                "are also printed. A person born on 29 February is reminded on 28 February in "
                "common years. A table file that cannot be read, or no notification service, "
                "is an error and records nothing.",
                kRemindOptions, true},
    CommandSpec{"table", "TABLE.csv", "the rows of a table file as JSON",
                "Prints the six rows of TABLE.csv (\"-\" reads standard input from where it "
                "stands) as one JSON array of six arrays of four strings.",
                kTableOptions},
    CommandSpec{"help", "[COMMAND]", "this help, or the options of one command",
                "Prints the commands, or the options of COMMAND.", kHelpOptions},
};

}  // namespace

// The span views the static array, so it stays valid for the program's whole run.
std::span<const CommandSpec> Commands() {
    return kCommands;
}

// A linear search by exact, case-sensitive name over the five entries.
const CommandSpec* FindCommand(std::string_view name) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const CommandSpec& c) { return c.name == name; });
    // A pointer into the static table, never a copy; nullptr for a name matching no entry, such as
    // "version" or an empty name.
    return it == kCommands.end() ? nullptr : &*it;
}

}  // namespace lumivo::cli
