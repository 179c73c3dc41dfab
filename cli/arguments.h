#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo::cli {

// A command line that does not name a command or its arguments correctly (exit status 2).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class OutputFormat { Text, Json, ICalendar };

// The parsed command line; texts are as given (UTF-8).
struct Arguments {
    std::string command;  // "show", "events", "remind", "table", "help" or "version"
    std::vector<std::string> operands;
    std::optional<std::string> on;
    std::optional<std::string> sign;
    std::optional<int> day;  // 1..32767
    std::optional<std::string> save;
    bool compact = false;
    int days = kAnniversaryDays;  // 1..366
    OutputFormat format = OutputFormat::Text;
    bool notify = false;
    std::vector<int> ahead;          // --ahead, each 1..366, in the order given
    bool dryRun = false;             // remind --dry-run
    std::optional<int> alarmMinute;  // --alarm HH:MM as minutes of the day
    bool noAlarm = false;            // --no-alarm
    std::string helpTopic;           // "help COMMAND" or "COMMAND --help"; empty: every command
};

// Throws UsageError for an unknown command or option, a missing or wrong value or a wrong
// operand count. "COMMAND --help" anywhere before "--" asks for that command's help.
Arguments ParseArguments(const std::vector<std::string>& args);

}  // namespace lumivo::cli
