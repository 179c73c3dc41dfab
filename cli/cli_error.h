#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/program/app_error.h"
#include "platform/text/cp932.h"

namespace lumivo::cli {

// An error of a command with the argument or file it is about; what() is UTF-8 and is printed
// after "lumivo-days: ".
class CliError : public std::runtime_error {
  public:
    CliError(std::string_view about, std::string_view utf8Message)
        : std::runtime_error(std::string(about) + ": " + std::string(utf8Message)) {}
};

// Runs body; an AppError it throws becomes a CliError about the given argument or file.
template <class Body>
auto About(std::string_view about, Body&& body) -> decltype(body()) {
    try {
        return std::forward<Body>(body)();
    } catch (const AppError& error) {
        throw CliError(about, Cp932ToUtf8(error.message()));
    }
}

}  // namespace lumivo::cli
