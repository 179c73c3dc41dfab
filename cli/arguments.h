#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumivo::cli {

// A command line that does not name a command or its arguments correctly (exit status 2).
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The parsed command line; texts are as given (UTF-8).
struct Arguments {
    std::string command;  // "show", "events", "table" or "help"
    std::vector<std::string> operands;
    std::optional<std::string> on;
    std::optional<std::string> sign;
    std::optional<std::string> day;
    std::optional<std::string> save;
    bool compact = false;
};

// Throws UsageError for an unknown command or option, a missing value or a wrong operand count.
Arguments ParseArguments(const std::vector<std::string>& args);

// The usage text printed with a usage error and for "help".
const char* UsageText();

}  // namespace lumivo::cli
