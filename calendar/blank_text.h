#pragma once

#include <string_view>

namespace lumivo {

// The text without leading and trailing bytes 0x00..0x20 (the full-width space stays).
std::string_view TrimBlanks(std::string_view text);

// Empty after TrimBlanks.
bool IsBlank(std::string_view text);

}  // namespace lumivo
