#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lumivo::cli {

// Standard output or standard error through the C library's buffer. The program writes through
// this rather than the C++ streams: setting those up (eight stream objects and the classic
// locale's facets) is a large part of a short run's start-up work.
class OutputFile {
  public:
    explicit OutputFile(std::FILE* file) : file_(file) {}

    OutputFile& operator<<(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), file_);
        return *this;
    }
    OutputFile& operator<<(char c) {
        std::fputc(c, file_);
        return *this;
    }

    // Writes out what is buffered; false when any write so far failed (a full disk, a closed
    // pipe).
    bool flush() { return std::fflush(file_) == 0 && std::ferror(file_) == 0; }

  private:
    std::FILE* file_;
};

// A UTF-8 text with its control characters in visible forms, so that a name or a file name
// cannot steer the terminal it is printed on: C0 characters and DEL in caret notation (ESC as
// "^[", a line break as "^J", DEL as "^?"), C1 characters (U+0080..U+009F) as U+FFFD.
std::string VisibleText(std::string_view utf8);

// Writes a code page 932 text as one UTF-8 line, its control characters made visible.
void PrintLine(OutputFile& out, std::string_view cp932);

// A UTF-8 argument as the code page 932 text the calendar works on.
std::string FromArgument(std::string_view utf8);

}  // namespace lumivo::cli
