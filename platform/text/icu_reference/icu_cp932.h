#pragma once

#include <string>
#include <string_view>

namespace lumivo {

// Code page 932 through ICU's "windows-31j" converter, with the corrections of
// platform/text/cp932_corrections.h: the source of the program's generated conversion tables, and
// what tests and fuzz targets hold those tables to. The program itself converts with the tables.

// A character without a code page 932 form becomes "?".
std::string IcuUtf8ToCp932(std::string_view utf8);

// Bytes without a Unicode form become U+FFFD.
std::string IcuCp932ToUtf8(std::string_view cp932);

}  // namespace lumivo
