/*
 * Parses the day field's text into a number. It accepts a leading minus, and thousands separators
 * only once a digit has come.
 */
#include "session/day_field.h"

#include <algorithm>
#include <climits>

namespace lumivo {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<long long> ReadDayField(std::string_view text, char thousandSeparator) {
    const std::string_view trimmed = TrimBlanks(text);
    bool negative = false;
    long long value = 0;
    int digits = 0;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (i == 0 && c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            // The cap at LLONG_MAX / 20 keeps value * 10 from overflowing on the next digit, so a
            // very long run of 9s stays at the cap.
            value = std::min<long long>(value * 10 + (c - '0'), LLONG_MAX / 20);
            ++digits;
        } else if (c != thousandSeparator || digits == 0) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace lumivo
