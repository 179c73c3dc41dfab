/*
 * Answers the informational options before start-up needs a display. AnswerCommandOption looks
 * only at the first argument. For --version or --help it prints the version line or the usage text
 * and returns the exit status. With no argument or any other one it returns nothing, so start-up
 * goes on.
 */
#include "app/command_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/program/program_version.h"

namespace lumivo {
namespace {

constexpr const char* kUsage =
    "Usage: lumivo [TABLE.csv]\n"
    "       lumivo --version | --help\n"
    "\n"
    "Counts the days of people's lives (Japanese desktop program).\n"
    "A TABLE.csv named here is loaded at start instead of the default table;\n"
    "an argument without the .csv extension ends the program right after start-up.\n"
    "\n"
    "Options:\n"
    "  --version  print the program's name and version\n"
    "  --help     print this usage\n"
    "\n"
    "See lumivo(1) for where the settings and the default table are kept.\n";

int Print(const char* text) {
    // Status 1 when either writing or flushing fails, so a failed write shows in the exit status.
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerCommandOption(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr) {
        return std::nullopt;
    }
    const std::string_view first = argv[1];
    if (first == "--version") {
        return Print((std::string("lumivo ") + kProgramVersion + "\n").c_str());
    }
    if (first == "--help") {
        return Print(kUsage);
    }
    return std::nullopt;
}

}  // namespace lumivo
