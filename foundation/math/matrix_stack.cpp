/*
 * Keeps a fixed array of matrices whose current top is stack[depth]. Every transform multiplies
 * onto the top from the right, so the call made last acts first on a point. push() copies the top
 * and pop() drops back to the saved one. rotate(), lookAt() and perspective() build a matrix and
 * hand it to multiply(), while translate() and scale() update the affected columns in place.
 */
#include "foundation/math/matrix_stack.h"

#include <cmath>

// Products and parameter checks follow Mesa's GL and GLU, so a matrix built
// here matches the one the GL stack would have read back.

static const double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;

MatrixStack::MatrixStack() : depth(0)
{
    // Only the bottom entry needs a value, since push() fills each higher one before it becomes
    // the top.
    setIdentityMatrix(stack[0]);
}

void MatrixStack::loadIdentity()
{
    setIdentityMatrix(stack[depth]);
}

void MatrixStack::loadMatrix(const Matrix4& m)
{
    stack[depth] = m;
}

void MatrixStack::multiply(const Matrix4& m)
{
    multiplyMatrixBy(stack[depth], stack[depth], m);
}

void MatrixStack::rotate(float degrees, float x, float y, float z)
{
    float mag = sqrtf(x * x + y * y + z * z);
    // An axis of almost no length has no direction, so the top stays as it was instead of being
    // divided by zero.
    if (mag <= 1.0e-4f)
        return;
    x /= mag;
    y /= mag;
    z /= mag;
    float s = (float)sin(degrees * DEGREES_TO_RADIANS);
    float c = (float)cos(degrees * DEGREES_TO_RADIANS);
    float k = 1 - c;
    Matrix4 r;
    setIdentityMatrix(r);
    r.m[0] = x * x * k + c;
    r.m[4] = x * y * k - z * s;
    r.m[8] = x * z * k + y * s;
    r.m[1] = y * x * k + z * s;
    r.m[5] = y * y * k + c;
    r.m[9] = y * z * k - x * s;
    r.m[2] = x * z * k - y * s;
    r.m[6] = y * z * k + x * s;
    r.m[10] = z * z * k + c;
    multiply(r);
}

void MatrixStack::translate(float x, float y, float z)
{
    // Only the last column of such a product changes. The move follows the current axes: after
    // scale(2, 2, 2), translate(3, 0, 0) adds 6 to m[12].
    float* m = stack[depth].m;
    for (int r = 0; r < 4; r++)
        m[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
}

void MatrixStack::scale(float x, float y, float z)
{
    float* m = stack[depth].m;
    for (int r = 0; r < 4; r++) {
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
}

static void normalize3(float v[3])
{
    float len = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0)
        return;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
}

// out must not be a or b, because its elements are written while the inputs are still being read.
static void cross3(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void MatrixStack::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                         float upX, float upY, float upZ)
{
    float forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    float up[3] = {upX, upY, upZ};
    float side[3];
    normalize3(forward);
    cross3(forward, up, side);
    normalize3(side);
    // Rebuilds up at right angles to the view. The given up must not be parallel to it, or side is
    // zero and the matrix flattens everything.
    cross3(side, forward, up);
    Matrix4 m;
    setIdentityMatrix(m);
    for (int i = 0; i < 3; i++) {
        m.m[i * 4 + 0] = side[i];
        m.m[i * 4 + 1] = up[i];
        m.m[i * 4 + 2] = -forward[i];
    }
    multiply(m);
    // Comes after the rotation so that points are first moved relative to the eye and then turned.
    translate(-eyeX, -eyeY, -eyeZ);
}

void MatrixStack::perspective(float fovY, float aspect, float zNear, float zFar)
{
    double radians = fovY / 2 * DEGREES_TO_RADIANS;
    double deltaZ = zFar - zNear;
    double sine = sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0)
        return;
    double cotangent = cos(radians) / sine;
    Matrix4 m;
    setIdentityMatrix(m);
    m.m[0] = (float)(cotangent / aspect);
    m.m[5] = (float)cotangent;
    // With zNear 1 and zFar 3 this is -2 and m[14] is -3: z = -1 maps to -1 and z = -3 to 1, after
    // division by w = -z.
    m.m[10] = (float)(-(zFar + zNear) / deltaZ);
    m.m[11] = -1;
    m.m[14] = (float)(-2 * zNear * zFar / deltaZ);
    m.m[15] = 0;
    multiply(m);
}

bool MatrixStack::push()
{
    // depth counts from 0, so a new stack takes 31 pushes.
    if (depth + 1 >= MATRIX_STACK_DEPTH)
        return false;
    stack[depth + 1] = stack[depth];
    depth++;
    return true;
}

bool MatrixStack::pop()
{
    if (depth == 0)
        return false;
    depth--;
    return true;
}
