#include "calendar/round_half_even.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumivo {
namespace {

// Halves go to the even neighbour, the sign stays, and numbers too large to have a fraction
// come back as they are: exactly what the maths library's nearbyint gives.
TEST(RoundHalfEven, EqualsNearbyintUnderTheDefaultRoundingMode) {
    const double cases[] = {
        0.0,
        -0.0,
        0.4,
        -0.4,
        0.5,
        -0.5,
        1.5,
        -1.5,
        2.5,
        -2.5,
        3041971199999.5,
        3041971199998.5,
        std::nextafter(0.5, 0.0),
        std::nextafter(0.5, 1.0),
        0x1p52 - 0.5,
        0x1p52 - 1.5,
        0x1p52,
        0x1p52 + 2,
        -0x1p53,
        0x1p63,
        1e300,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double x : cases) {
        const double expected = std::nearbyint(x);
        EXPECT_EQ(RoundHalfEven(x), expected) << x;
        EXPECT_EQ(std::signbit(RoundHalfEven(x)), std::signbit(expected)) << x;
    }
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace lumivo
