/*
 * Does the matrix arithmetic and converts between matrices, quaternions and angle-axis rotations.
 * Products, transposes and inverses are built in a local matrix and copied out last, which lets an
 * output double as an input. Rotations reach matrix form through a quaternion and come back the
 * same way, so the sign conventions of the four conversions must change together.
 */
#include "foundation/math/matrix.h"

#include <cmath>

// Below this a determinant or a sine counts as zero.
static const float EPSILON = 9.99999993922529e-09f;

Matrix4& setIdentityMatrix(Matrix4& out)
{
    for (int i = 0; i < 16; i++)
        out.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return out;
}

Matrix4& copyMatrix(Matrix4& out, const Matrix4& in)
{
    out = in;
    return out;
}

Matrix4& transposeMatrix(Matrix4& out, const Matrix4& in)
{
    Matrix4 t;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            t.m[c * 4 + r] = in.m[r * 4 + c];
    out = t;
    return out;
}

Matrix4& multiplyMatrixBy(Matrix4& out, const Matrix4& a, const Matrix4& b)
{
    Matrix4 t;
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float sum = 0;
            for (int k = 0; k < 4; k++)
                sum += a.m[k * 4 + r] * b.m[c * 4 + k];
            t.m[c * 4 + r] = sum;
        }
    out = t;
    return out;
}

void getMatrixMinorBy(const Matrix4& in, float out[9], int skipMajor, int skipMinor)
{
    int n = 0;
    for (int i = 0; i < 4; i++) {
        if (i == skipMajor)
            continue;
        for (int j = 0; j < 4; j++)
            if (j != skipMinor)
                out[n++] = in.m[i * 4 + j];
    }
}

static float getMinorDeterminant(const float d[9])
{
    return (d[8] * d[4] - d[7] * d[5]) * d[0] - (d[8] * d[1] - d[7] * d[2]) * d[3] +
           (d[5] * d[1] - d[4] * d[2]) * d[6];
}

float getMatrixDeterminant(const Matrix4& in)
{
    float det = 0, sign = 1;
    float minor[9];
    for (int i = 0; i < 4; i++, sign = -sign) {
        getMatrixMinorBy(in, minor, 0, i);
        det += sign * in.m[i] * getMinorDeterminant(minor);
    }
    return det;
}

int invertMatrixBy(Matrix4& out, const Matrix4& in)
{
    float det = getMatrixDeterminant(in);
    // The limit is absolute, so small scales count as singular too: a uniform scale of 0.002 has
    // determinant 8e-9 and gives 0.
    if (fabsf(det) < EPSILON)
        return 0;
    Matrix4 t;
    float minor[9];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            getMatrixMinorBy(in, minor, i, j);
            float sign = ((i + j) & 1) ? -1.0f : 1.0f;
            // The signed minor goes to the transposed place, as the inverse needs: leaving out
            // column 0 and row 1 fills column 1, row 0 (m[4]).
            t.m[j * 4 + i] = sign * getMinorDeterminant(minor) / det;
        }
    out = t;
    return 1;
}

Matrix4& getMatrixFromQuaternion(Matrix4& out, const Quaternion& q)
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
    out.m[0] = 1 - 2 * (yy + zz);
    out.m[4] = 2 * (xy + zw);
    out.m[8] = 2 * (xz - yw);
    out.m[1] = 2 * (xy - zw);
    out.m[5] = 1 - 2 * (xx + zz);
    out.m[9] = 2 * (yz + xw);
    out.m[2] = 2 * (xz + yw);
    out.m[6] = 2 * (yz - xw);
    out.m[10] = 1 - 2 * (xx + yy);
    out.m[3] = out.m[7] = out.m[11] = 0;
    out.m[12] = out.m[13] = out.m[14] = 0;
    out.m[15] = 1;
    return out;
}

Quaternion& getQuaternionFromRotation(Quaternion& out, const Rotation& r)
{
    // Only the sine takes the negated half angle. A quarter turn about z gives z = -0.707, w =
    // 0.707, from which getMatrixFromQuaternion() makes m[1] = 1 and m[4] = -1, taking x to y. The
    // axis must have unit length, as nothing normalizes it.
    float s = sinf(r.angle * -0.5f);
    out.x = s * r.x;
    out.y = s * r.y;
    out.z = s * r.z;
    out.w = cosf(r.angle * 0.5f);
    return out;
}

Matrix4& getMatrixFromRotation(Matrix4& out, const Rotation& r)
{
    Quaternion q;
    return getMatrixFromQuaternion(out, getQuaternionFromRotation(q, r));
}

// The largest diagonal element; ties keep the earlier one.
static int getLargestDiagonal(const Matrix4& m)
{
    if (m.m[0] < m.m[5])
        return m.m[5] < m.m[10] ? 2 : 1;
    return m.m[0] < m.m[10] ? 2 : 0;
}

Quaternion& getQuaternionFromMatrix(Quaternion& out, const Matrix4& in)
{
    const float* m = in.m;
    Quaternion q;
    // For a rotation matrix this is 4w², so s is 1 / (4w) and w comes out positive; the identity
    // gives t = 4, s = 0.25, w = 1.
    float t = m[0] + m[5] + m[10] + 1;
    if (t > 0) {
        float s = 0.5f / sqrtf(t);
        q.w = 0.25f / s;
        q.x = (m[9] - m[6]) * s;
        q.y = (m[2] - m[8]) * s;
        q.z = (m[4] - m[1]) * s;
        out = q;
        return out;
    }
    // Half turns land here, where w is 0 and cannot be a divisor. Starting from the largest
    // diagonal element keeps u well above zero: a half turn about z has diagonal -1, -1, 1, so u =
    // 4 and z = 1.
    float u;
    switch (getLargestDiagonal(in)) {
    case 0:
        u = 2 * sqrtf(m[0] + 1 - m[5] - m[10]);
        q.x = 0.25f * u;
        q.w = (m[9] - m[6]) / u;
        q.y = (m[4] + m[1]) / u;
        q.z = (m[8] + m[2]) / u;
        break;
    case 1:
        u = 2 * sqrtf(m[5] + 1 - m[10] - m[0]);
        q.y = 0.25f * u;
        q.w = (m[2] - m[8]) / u;
        q.z = (m[9] + m[6]) / u;
        q.x = (m[4] + m[1]) / u;
        break;
    default:
        u = 2 * sqrtf(m[10] + 1 - m[0] - m[5]);
        q.z = 0.25f * u;
        q.w = (m[4] - m[1]) / u;
        q.x = (m[8] + m[2]) / u;
        q.y = (m[9] + m[6]) / u;
        break;
    }
    out = q;
    return out;
}

Rotation& getRotationFromQuaternion(Rotation& out, const Quaternion& q)
{
    Rotation r;
    // Rounding can push w just past 1 or -1, where acosf() would give NaN, hence the outer cases.
    // Angles come back in -2π..0: the quarter turn about z returns as -π/2 about -z, which is the
    // same rotation.
    if (q.w >= 1)
        r.angle = 0;
    else if (q.w > -1)
        r.angle = -2 * acosf(q.w);
    else
        r.angle = -6.2831855f;
    float c = sqrtf(1 - q.w * q.w);
    // Written as a negated test so that it also catches the NaN that sqrtf() gives when w lies
    // beyond 1 or -1. Without a turn the axis stays a near-zero vector.
    if (!(fabsf(c) >= EPSILON))
        c = 1;
    r.x = q.x / c;
    r.y = q.y / c;
    r.z = q.z / c;
    out = r;
    return out;
}

Rotation& getRotationFromMatrix(Rotation& out, const Matrix4& m)
{
    Quaternion q;
    return getRotationFromQuaternion(out, getQuaternionFromMatrix(q, m));
}

Rotation& composeRotationBy(Rotation& out, const Rotation& r1, const Rotation& r2)
{
    // With column vectors r2 acts first, then r1. Both are read before out is written, so out may
    // be either of them.
    Matrix4 a, b, product;
    getMatrixFromRotation(a, r1);
    getMatrixFromRotation(b, r2);
    return getRotationFromMatrix(out, multiplyMatrixBy(product, a, b));
}
