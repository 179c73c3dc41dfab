#pragma once

#include <optional>

namespace lumivo {

// Answers "--version" and "--help" given as the first argument, on standard output, before
// anything needs a display; returns the exit status then. Any other argument is no option.
std::optional<int> AnswerCommandOption(int argc, char** argv);

}  // namespace lumivo
