#pragma once

#include <optional>
#include <string_view>

namespace lumivo {

// The number a day field's text shows: decimal digits, optionally a leading "-", with the
// thousands separator allowed between digits ("1,234"); leading and trailing blanks are ignored.
// std::nullopt for any other text. Values beyond the int range saturate.
std::optional<long long> ReadDayField(std::string_view text, char thousandSeparator);

}  // namespace lumivo
