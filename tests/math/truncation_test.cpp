/*
 * Pins down the conversion of floating-point values and skeleton times to int: the fraction is
 * dropped, NaN gives 0, and values out of range stop at INT_MIN or INT_MAX.
 */
#include "foundation/math/truncation.h"
#include "foundation/model/skeleton.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

// Every value a truncation can meet, including those where a plain cast is
// undefined.
TEST(Truncation, SaturatesAndTruncatesTowardZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483647.9 lies above INT_MAX yet truncates to it, while 2147483648.0 has to be clamped.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {std::nan(""), 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {1e30, INT_MAX},
        {-1e30, INT_MIN},
        {2147483648.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483649.5, INT_MIN},
        {0.0, 0},
        {-0.0, 0},
        {1650.9, 1650},
        {-1.9, -1},
        {-0.4, 0},
        {255 * 0.5, 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncateToInt(c.value), c.expected) << c.value;
}

// Floats arrive converted exactly; the largest float below 2^31 still fits.
TEST(Truncation, FloatsAndSkeletonTimes)
{
    // Floats just below 2^31 are 128 apart, hence 2147483648 − 128 = 2147483520.
    EXPECT_EQ(truncateToInt(2147483520.0f), 2147483520);
    EXPECT_EQ(truncateToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(truncateTimeBy(std::nanf("")), 0);
    EXPECT_EQ(truncateTimeBy(3300.0f * 0.5f), 1650);
    EXPECT_EQ(truncateTimeBy(-std::numeric_limits<float>::max()), INT_MIN);
}
