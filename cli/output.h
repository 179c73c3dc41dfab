#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace lumivo::cli {

// Writes a code page 932 text as one UTF-8 line.
void PrintLine(std::ostream& out, std::string_view cp932);

// A UTF-8 argument as the code page 932 text the calendar works on.
std::string FromArgument(std::string_view utf8);

}  // namespace lumivo::cli
