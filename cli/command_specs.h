#pragma once

#include <span>
#include <string_view>

namespace lumivo::cli {

// One option of a command: its name, the name of its value ("" for a flag) and what it does.
struct OptionSpec {
    std::string_view name;
    std::string_view value;
    std::string_view help;
};

// One command: its operand (empty for none), a one-line summary, a paragraph for its help page,
// its options and whether it reads dates (its help page then shows the date forms). The usage
// line, the help pages and the parser are all made from this table.
struct CommandSpec {
    std::string_view name;
    std::string_view operand;
    std::string_view summary;
    std::string_view description;
    std::span<const OptionSpec> options;
    bool readsDates = false;
};

std::span<const CommandSpec> Commands();

// nullptr for a name that is no command.
const CommandSpec* FindCommand(std::string_view name);

}  // namespace lumivo::cli
