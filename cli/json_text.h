#pragma once

#include <string>
#include <string_view>

#include "table/person_table.h"

namespace lumivo::cli {

// A UTF-8 text as a JSON string literal, quotes included.
std::string JsonString(std::string_view utf8);

// The six rows as a JSON array of six arrays of four strings, one row per line.
std::string TableJson(const PersonTable& table);

}  // namespace lumivo::cli
