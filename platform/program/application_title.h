#pragma once

#include <string_view>

namespace lumivo {

// The application title (UTF-8): the windows' captions, the messages, the desktop entries and
// the notifications name the program by it.
inline constexpr std::string_view kApplicationTitle = "ルミボ";

}  // namespace lumivo
