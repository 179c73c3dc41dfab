#include "cli/count_argument.h"

#include <optional>
#include <string>

#include "calendar/date_text_settings.h"
#include "cli/arguments.h"
#include "cli/date_argument.h"

namespace lumivo::cli {
namespace {

// More digits than this are out of every range the options have, and cannot overflow.
constexpr std::size_t kMostDigits = 9;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of text grouped by separator: a first group of one to three digits, then groups of
// exactly three; or digits without any separator. Leading zeros are dropped. Nothing for
// anything else.
std::optional<std::string> GroupedDigits(std::string_view text, char separator) {
    const bool ascii = static_cast<unsigned char>(separator) < 0x80;
    std::string digits;
    std::size_t group = 0;  // digits since the last separator
    bool grouped = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            if (!digits.empty() || c != '0') {
                digits += c;
            }
            ++group;
        } else if (ascii && c == separator && group > 0 && (!grouped || group == 3) && group <= 3) {
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (text.empty() || (grouped && group != 3)) {
        return std::nullopt;
    }
    return digits.empty() ? "0" : digits;
}

}  // namespace

int CountArgument(std::string_view option, std::string_view what, std::string_view utf8, int first,
                  int last) {
    const std::optional<std::string> digits =
        GroupedDigits(HalfWidthDate(utf8), CurrentDateTextSettings().thousandSeparator);
    if (digits && digits->size() <= kMostDigits) {
        const int value = std::stoi(*digits);
        if (value >= first && value <= last) {
            return value;
        }
    }
    throw UsageError(std::string(option) + ": '" + std::string(utf8) + "' is not " +
                     std::string(what) + " from " + std::to_string(first) + " to " +
                     std::to_string(last));
}

}  // namespace lumivo::cli
