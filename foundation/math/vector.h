#pragma once

// The small vector types of the engine. Rotations read the shared sine and
// cosine tables, so `initMathFunction` must have run.

struct Vec2 {
    float x, y;

    // Turns clockwise by an angle in tenths of a degree (y' = y·c − x·s).
    void rotateBy(int angle);
};

struct Vec3 {
    float x, y, z;

    // Scales to length 1 (a near-zero vector becomes (1, 0, 0)); returns the
    // length it had before.
    float normalize();
    // Turns in place about z (kind 0), x (kind 1) or y (kind 2) by an angle in
    // tenths of a degree; any other kind leaves the vector as it is.
    void rotateBy(int kind, int angle);
    float length() const;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, const Vec3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline float dotProduct(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 crossProduct(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Set before the program's entry and never changed.
extern const Vec3 zeroVectorA;
extern const Vec3 zeroVectorB;
extern const Vec3 zeroVectorC;
extern const Vec3 unitVectorX;
extern const Vec3 unitVectorY; // the up direction of the world
extern const Vec3 unitVectorZ;

// The unit normal of the plane through three points,
// normalize((p2 − p1) × (p0 − p1)); returns out.
Vec3& getPlaneNormalBy(Vec3& out, const Vec3& p0, const Vec3& p1, const Vec3& p2);
