#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>

class Shape;
class Skeleton;
struct CollisionUnit;

enum { OBJECT_POOL_SIZE = 1000, OBJECT_ANIMATION_PATH_SIZE = 64 };

// Object flag bits.
enum {
    OBJECT_GLOW = 1,
    OBJECT_UNLIT_HIDDEN = 2, // neither shaded nor drawn, still solid
    OBJECT_NO_COLLISION = 4,
    OBJECT_OPENS_NEAR = 8,
    OBJECT_OPENS_TIMED = 16
};

// One placed object of the zone.
struct ZoneObject {
    int32_t active;
    int32_t flags;
    int32_t range;
    int32_t period; // ms of one animation run
    char animationPath[OBJECT_ANIMATION_PATH_SIZE];
    Vec3 position;
    Quaternion rotation;

    Matrix4 worldMatrix, inverseWorldMatrix;
    Matrix4 motionMatrix, inverseMotionMatrix;
    Matrix4 animationMatrix;
    Matrix4 relativeMatrix, inverseRelativeMatrix;

    float glowSize;
    PackedColor glowColor;

    Shape* shape;
    PackedColor* baseColors;
    PackedColor* litColors;

    CollisionUnit* unit;
    int32_t moving;
    Skeleton* skeleton;
    float animationTime;
    float animationSpeed;
    int32_t playMode; // 1 once, 2 looped on the mission clock, 3 once and back
    int32_t matrixDirty;

    float visibility;
    float clipPosition[4];
    Vec3 centre;
    float waitTime;
};
