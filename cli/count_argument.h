#pragma once

#include <string_view>

namespace lumivo::cli {

// The value of a counting option (--day, --days): decimal digits, ASCII or full-width, optionally
// grouped in threes by the thousands separator the program prints ("1,000"). Throws UsageError
// "<option>: '<text>' is not <what> from <first> to <last>" for any other text and for a number
// outside first..last.
int CountArgument(std::string_view option, std::string_view what, std::string_view utf8, int first,
                  int last);

}  // namespace lumivo::cli
