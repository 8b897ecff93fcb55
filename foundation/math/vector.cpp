/*
 * Implements length, normalisation, rotation and plane normals for the small vectors. Rotations
 * wrap the angle before using it as a table index, and `getPlaneNormalBy` inherits the near-zero
 * fallback of `normalize`.
 */
#include "foundation/math/vector.h"

#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"

#include <cmath>

const Vec3 zeroVectorA = {0, 0, 0};
const Vec3 zeroVectorB = {0, 0, 0};
const Vec3 zeroVectorC = {0, 0, 0};
const Vec3 unitVectorX = {1, 0, 0};
const Vec3 unitVectorY = {0, 1, 0};
const Vec3 unitVectorZ = {0, 0, 1};

void Vec2::rotateBy(int angle)
{
    int a = wrapAngle(angle);
    float c = cosTable[a], s = sinTable[a];
    // Both results come from the old x and y, so neither may be stored before both are computed.
    float nx = x * c + y * s;
    float ny = y * c - x * s;
    x = nx;
    y = ny;
}

float Vec3::length() const
{
    return sqrtf(x * x + y * y + z * z);
}

float Vec3::normalize()
{
    float len = length();
    // Avoids dividing by zero; the true length is still returned, so a caller can detect the case.
    if (len < 9.99999993922529e-09f) {
        *this = unitVectorX;
        return len;
    }
    x /= len;
    y /= len;
    z /= len;
    return len;
}

void Vec3::rotateBy(int kind, int angle)
{
    int a = wrapAngle(angle);
    float c = cosTable[a], s = sinTable[a];
    float p, q;
    switch (kind) {
    case 0:
        p = x * c - y * s;
        q = x * s + y * c;
        x = p;
        y = q;
        break;
    case 1:
        p = y * c - z * s;
        q = y * s + z * c;
        y = p;
        z = q;
        break;
    case 2:
        p = x * c + z * s;
        q = z * c - x * s;
        x = p;
        z = q;
        break;
    }
}

Vec3& getPlaneNormalBy(Vec3& out, const Vec3& p0, const Vec3& p1, const Vec3& p2)
{
    // Points on one line give a zero product, and the normal becomes (1, 0, 0).
    out = crossProduct(p2 - p1, p0 - p1);
    out.normalize();
    return out;
}
