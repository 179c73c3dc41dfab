/*
 * Rounds a double's magnitude to a fixed number of fraction digits by working on decimal digit
 * strings, so the rounding follows the printed digits and not binary arithmetic. ToDecimal prints
 * 18 significant digits and records where the point sits; RoundDecimal cuts the digits at point +
 * fractionCount and rounds up on a following 5 or more.
 */
#include "calendar/decimal_rounding.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lumivo {
namespace {

// Adds one to a digit string, growing it on a carry out of the first digit.
void Increment(std::string& digits) {
    // For example, "199" becomes "200", and "99" carries out of every digit and becomes "100".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

Decimal ToDecimal(double magnitude) {
    if (magnitude == 0) {
        return {"0", 1};
    }
    char buffer[40];
    // The text is one digit, a point, 17 digits, then "e" and the exponent. For example, 1234.5
    // gives digits "123450000000000000" and point 3 + 1 = 4.
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
    const std::string_view text(buffer);
    Decimal decimal;
    decimal.digits.push_back(text[0]);
    const std::size_t e = text.find('e');
    decimal.digits.append(text.substr(2, e - 2));
    decimal.point = std::atoi(buffer + e + 1) + 1;
    return decimal;
}

Rounded RoundDecimal(const Decimal& decimal, int fractionCount) {
    const long keep = static_cast<long>(decimal.point) + fractionCount;
    std::string scaled;  // the magnitude times 10^fractionCount, as an integer
    // The cut lies at or left of the first digit; only at exactly 0 does that digit decide. For
    // example, 0.06 has point -1, and with fractionCount 1, keep is 0 and '6' gives "1".
    if (keep <= 0) {
        scaled = (keep == 0 && decimal.digits[0] >= '5') ? "1" : "0";
    } else if (static_cast<std::size_t>(keep) >= decimal.digits.size()) {
        scaled = decimal.digits + std::string(keep - decimal.digits.size(), '0');
    } else {
        scaled = decimal.digits.substr(0, keep);
        // Only the first dropped digit is looked at, so halves go away from zero.
        if (decimal.digits[keep] >= '5') {
            Increment(scaled);
        }
    }
    // Padding leaves at least one integer digit before the split. For example, "1" with
    // fractionCount 1 becomes "01".
    if (scaled.size() < static_cast<std::size_t>(fractionCount) + 1) {
        scaled.insert(0, fractionCount + 1 - scaled.size(), '0');
    }
    Rounded rounded;
    rounded.fraction = scaled.substr(scaled.size() - fractionCount);
    rounded.integer = scaled.substr(0, scaled.size() - fractionCount);
    // "01" splits into integer "0" and fraction "1"; the integer "0" is then erased to "".
    rounded.integer.erase(0, rounded.integer.find_first_not_of('0'));  // all zeros: empty
    return rounded;
}

}  // namespace lumivo
