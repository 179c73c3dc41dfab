#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace lumivo::cli {

// A UTF-8 text with its control characters in visible forms, so that a name or a file name
// cannot steer the terminal it is printed on: C0 characters and DEL in caret notation (ESC as
// "^[", a line break as "^J", DEL as "^?"), C1 characters (U+0080..U+009F) as U+FFFD.
std::string VisibleText(std::string_view utf8);

// Writes a code page 932 text as one UTF-8 line, its control characters made visible.
void PrintLine(std::ostream& out, std::string_view cp932);

// A UTF-8 argument as the code page 932 text the calendar works on.
std::string FromArgument(std::string_view utf8);

}  // namespace lumivo::cli
