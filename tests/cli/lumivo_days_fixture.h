#pragma once

// Runs the real lumivo-days program with a fixed clock, in the Japanese locale unless a test
// names another (the program reads locale data by name, from ICU: no locale need be installed).

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/support/temp_folder.h"

namespace lumivo::testing {

struct Outcome {
    int status = -1;
    std::string out;  // UTF-8
    std::string err;  // UTF-8
};

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline std::string ShellWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += " " + ShellQuoted(word);
    }
    return line;
}

class LumivoDays : public ::testing::Test {
  protected:
    static std::string Program() { return LUMIVO_BUILD_DIR "/lumivo-days"; }

    // Runs lumivo-days with args; wrapper (a command that runs the rest, with its arguments) and
    // input (a file for standard input) when given.
    Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& wrapper = {},
                const std::string& input = {}) const {
        std::string command =
            "env -u LC_ALL -u LC_TIME LANG=" + ShellQuoted(lang) + " LUMIVO_TODAY=2004-10-18";
        command += ShellWords(wrapper) + " " + ShellQuoted(program) + ShellWords(args);
        command += " <" + ShellQuoted(input.empty() ? "/dev/null" : input);
        command += " >" + ShellQuoted((folder / "out").string());
        command += " 2>" + ShellQuoted((folder / "err").string());
        return Shell(command);
    }

    // Runs a shell command line; its output goes where the line says.
    Outcome Shell(const std::string& command) const {
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = ReadBytes(folder / "out");
        outcome.err = ReadBytes(folder / "err");
        return outcome;
    }

    // Writes a table file from UTF-8 lines, each ended by CR LF, in code page 932.
    std::string TableFile(const std::string& name, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += Utf8ToCp932(line) + "\r\n";
        }
        WriteBytes(folder / name, bytes);
        return (folder / name).string();
    }

    TempFolder folder;
    std::string lang = "ja_JP.UTF-8";  // LANG of the runs
    std::string program = Program();   // the program the runs start
};

// The lines of a text, without their line ends.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace lumivo::testing
