#include "foundation/math/angle.h"

#include <cmath>

// Beyond this every float is a whole number and the truncated quotient of the
// plain method no longer fits an int.
static const float LARGE_ANGLE = 16777216.0f;

float normalizeAngle(float a)
{
    if (!std::isfinite(a))
        return 0;
    if (fabsf(a) >= LARGE_ANGLE)
        a = fmodf(a, (float)FULL_TURN);
    int q = (int)(a * 0.00027777778450399637f);
    float r = a - (float)(q * FULL_TURN);
    if (r < 0)
        r += FULL_TURN;
    // A tiny negative remainder rounds up to a whole turn, which would index
    // one past the tables.
    if (r >= FULL_TURN)
        r -= FULL_TURN;
    return r;
}

float getAngleDifference(float a, float b)
{
    float A = normalizeAngle(a);
    float B = normalizeAngle(b);
    if (B > A) {
        float d = B - A;
        if (d > HALF_TURN)
            return B - (A + FULL_TURN);
        return d;
    }
    if (A - B > HALF_TURN)
        return (B + FULL_TURN) - A;
    return B - A;
}

float interpolateAngle(float a, float b, float t)
{
    float A = normalizeAngle(a);
    float B = normalizeAngle(b);
    if (B > A && B - A > HALF_TURN) {
        float r = A + t * ((B - FULL_TURN) - A);
        if (r < 0)
            r += FULL_TURN;
        return r;
    }
    if (B <= A && A - B > HALF_TURN) {
        float r = A + t * ((B + FULL_TURN) - A);
        if (r >= FULL_TURN)
            r -= FULL_TURN;
        return r;
    }
    return A + t * (B - A);
}
