#pragma once

// The cut-scene player's own small vector and quaternion kit. Matrices are
// 16 floats, column-major, translation in elements 12 to 14.

struct SceneVector {
    float x, y, z;
};

struct SceneQuaternion {
    float x, y, z, w;
};

// A rotation as the file stores it: the direction it turns about, then the
// angle in radians.
struct SceneRotation {
    float x, y, z, angle;
};

SceneVector sceneAdd(SceneVector a, SceneVector b);
SceneVector sceneSubtract(SceneVector a, SceneVector b);
SceneVector sceneScale(SceneVector v, float s);
float sceneDot(SceneVector a, SceneVector b);
SceneVector sceneCross(SceneVector a, SceneVector b);
SceneVector sceneNormalise(SceneVector v); // a zero vector stays zero
float sceneSquaredDistance(SceneVector a, SceneVector b);
float sceneLinearStep(float from, float to, float t0, float t, float t1);

// The direction is used as stored, not normalised.
SceneQuaternion sceneQuaternionOf(SceneVector direction, float angle);
SceneQuaternion sceneMultiply(SceneQuaternion a, SceneQuaternion b); // Hamilton product a x b
SceneQuaternion sceneSlerp(SceneQuaternion q0, SceneQuaternion q1, float t);
void sceneRotationMatrixOf(SceneQuaternion q, float m[16]);

SceneVector sceneApplyVector(const float m[16], SceneVector v);
SceneVector sceneApplyPoint(const float m[16], SceneVector v);
