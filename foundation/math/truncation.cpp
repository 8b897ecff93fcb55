/*
 * Tests for NaN and both limits first, so the final cast stays within int.
 */
#include "foundation/math/truncation.h"

#include <climits>

int truncateToInt(double value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return (int)value;
}
