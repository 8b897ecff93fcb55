/*
 * Plain value functions for vectors, quaternions and 4x4 matrices, with no shared state. A stored
 * direction and angle become a quaternion, quaternions are combined or blended, and the result is
 * written out as a matrix that sceneApplyVector applies without its translation and
 * sceneApplyPoint with it.
 */
#include "cutscene/scene_math.h"

#include <cmath>

SceneVector sceneAdd(SceneVector a, SceneVector b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

SceneVector sceneSubtract(SceneVector a, SceneVector b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SceneVector sceneScale(SceneVector v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

float sceneDot(SceneVector a, SceneVector b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

SceneVector sceneCross(SceneVector a, SceneVector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

SceneVector sceneNormalise(SceneVector v)
{
    float length = sqrtf(sceneDot(v, v));
    if (length == 0.0f)
        return v;
    return sceneScale(v, 1.0f / length);
}

float sceneSquaredDistance(SceneVector a, SceneVector b)
{
    SceneVector d = sceneSubtract(a, b);
    return sceneDot(d, d);
}

// Does not clamp: from 10 to 20 over times 0 to 4, time 1 gives 12.5 and time 6 gives 25. Equal
// times give `from` instead of a division by zero.
float sceneLinearStep(float from, float to, float t0, float t, float t1)
{
    if (t1 == t0)
        return from;
    return from + (to - from) * (t - t0) / (t1 - t0);
}

SceneQuaternion sceneQuaternionOf(SceneVector direction, float angle)
{
    float s = sinf(angle * 0.5f);
    return {direction.x * s, direction.y * s, direction.z * s, cosf(angle * 0.5f)};
}

SceneQuaternion sceneMultiply(SceneQuaternion a, SceneQuaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

SceneQuaternion sceneSlerp(SceneQuaternion q0, SceneQuaternion q1, float t)
{
    float c = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    // q and -q are the same rotation, so flipping one takes the shorter way round.
    if (c < 0.0f) {
        q0 = {-q0.x, -q0.y, -q0.z, -q0.w};
        c = -c;
    }
    float a, b;
    // Sine ratios are used up to a cosine of about 0.95, an angle of some 18 degrees. A cosine
    // rounded above 1 takes the other branch and never reaches acosf. The linear result is not
    // normalised.
    if (1.0f - c >= 0.05f) {
        float w = acosf(c);
        float s = sinf(w);
        a = sinf((1.0f - t) * w) / s;
        b = sinf(t * w) / s;
    } else {
        // Nearly equal: the arc is too flat for the sine ratios.
        a = 1.0f - t;
        b = t;
    }
    return {q0.x * a + q1.x * b, q0.y * a + q1.y * b, q0.z * a + q1.z * b, q0.w * a + q1.w * b};
}

// Expects a unit quaternion. Applied with sceneApplyVector, a quarter turn about z takes (1, 0, 0)
// to (0, -1, 0), so in a product a x b the turn of a acts first.
void sceneRotationMatrixOf(SceneQuaternion q, float m[16])
{
    m[0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m[1] = 2.0f * (q.x * q.y - q.z * q.w);
    m[2] = 2.0f * (q.x * q.z + q.y * q.w);
    m[3] = 0.0f;
    m[4] = 2.0f * (q.x * q.y + q.z * q.w);
    m[5] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m[6] = 2.0f * (q.y * q.z - q.x * q.w);
    m[7] = 0.0f;
    m[8] = 2.0f * (q.x * q.z - q.y * q.w);
    m[9] = 2.0f * (q.y * q.z + q.x * q.w);
    m[10] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

SceneVector sceneApplyVector(const float m[16], SceneVector v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

SceneVector sceneApplyPoint(const float m[16], SceneVector v)
{
    SceneVector r = sceneApplyVector(m, v);
    return {r.x + m[12], r.y + m[13], r.z + m[14]};
}
