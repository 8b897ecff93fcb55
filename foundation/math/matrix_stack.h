#pragma once

#include "foundation/math/matrix.h"

// A matrix stack with the semantics of the GL modelview stack, so that world
// logic builds the matrices it reads back without a GL context. Angles are in
// degrees as glRotatef takes them; every call multiplies onto the top.

enum { MATRIX_STACK_DEPTH = 32 };

class MatrixStack {
public:
    MatrixStack();

    void loadIdentity();
    void loadMatrix(const Matrix4& m);
    void multiply(const Matrix4& m);
    void rotate(float degrees, float x, float y, float z);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // gluLookAt and gluPerspective.
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                float upX, float upY, float upZ);
    void perspective(float fovY, float aspect, float zNear, float zFar);
    // As GL, an overflow or underflow changes nothing; false reports it.
    bool push();
    bool pop();

    const Matrix4& top() const { return stack[depth]; }
    int getDepth() const { return depth + 1; }

private:
    Matrix4 stack[MATRIX_STACK_DEPTH];
    int depth;
};
