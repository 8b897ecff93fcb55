#pragma once

// 4x4 matrices laid out as OpenGL expects them (column-major: row r, column c
// at c·4 + r; the translation at 12, 13, 14), and the two rotation forms of
// skeleton keys and cut-scene tracks. Outputs come first; an output may also
// be an input (the routines then compute through a temporary).

struct Matrix4 {
    float m[16];

    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
};

struct Quaternion {
    float x, y, z, w;
};

// A turn by `angle` radians about the direction (x, y, z), right-handed, as
// the GL rotation builds it.
struct Rotation {
    float angle, x, y, z;
};

Matrix4& setIdentityMatrix(Matrix4& out);
Matrix4& copyMatrix(Matrix4& out, const Matrix4& in);
Matrix4& transposeMatrix(Matrix4& out, const Matrix4& in);
// out = a · b, the product of loading a and multiplying b onto it in GL.
Matrix4& multiplyMatrixBy(Matrix4& out, const Matrix4& a, const Matrix4& b);
void getMatrixMinorBy(const Matrix4& in, float out[9], int skipMajor, int skipMinor);
float getMatrixDeterminant(const Matrix4& in);
// 1 and the inverse in out; 0 with out untouched when the matrix is singular.
int invertMatrixBy(Matrix4& out, const Matrix4& in);

// The quaternion of a Rotation (θ, n) is the conjugate form
// (n·sin(−θ/2), cos(θ/2)); its matrix is the transpose of the usual one.
Matrix4& getMatrixFromQuaternion(Matrix4& out, const Quaternion& q);
Matrix4& getMatrixFromRotation(Matrix4& out, const Rotation& r);
Quaternion& getQuaternionFromRotation(Quaternion& out, const Rotation& r);
Quaternion& getQuaternionFromMatrix(Quaternion& out, const Matrix4& m);
Rotation& getRotationFromQuaternion(Rotation& out, const Quaternion& q);
Rotation& getRotationFromMatrix(Rotation& out, const Matrix4& m);
Rotation& composeRotationBy(Rotation& out, const Rotation& r1, const Rotation& r2);
