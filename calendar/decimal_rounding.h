#pragma once

#include <string>

namespace lumivo {

// A magnitude as decimal digits with the point after `point` of them.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The magnitude with 18 significant digits.
Decimal ToDecimal(double magnitude);

// A rounded magnitude: integer digits without leading zeros, exactly fractionCount fraction digits.
struct Rounded {
    std::string integer;
    std::string fraction;
    bool IsZero() const {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Rounds at fractionCount places after the point, halves away from zero.
Rounded RoundDecimal(const Decimal& decimal, int fractionCount);

}  // namespace lumivo
