#pragma once

#include <cmath>
#include <cstdint>

namespace lumivo {

// x rounded to a whole number, halves to the even neighbour, the sign kept (-0.4 gives -0): what
// std::nearbyint gives under the default rounding mode, in integer steps and without the maths
// library, which lumivo-days would otherwise load at every start for this one function.
// Magnitudes from 2^52 up are whole already and come back unchanged, as do infinity and NaN.
inline double RoundHalfEven(double x) {
    const double magnitude = std::fabs(x);
    if (!(magnitude < 0x1p52)) {
        return x;
    }
    const auto whole = static_cast<std::int64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole);  // exact below 2^52
    const bool up = fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0);
    return std::copysign(static_cast<double>(whole + (up ? 1 : 0)), x);
}

}  // namespace lumivo
