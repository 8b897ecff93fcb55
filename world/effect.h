#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>

enum { EFFECT_COUNT = 1000, EFFECT_SHAPE_COUNT = 8 };

// The effect types that other parts of the world request by number; the
// muzzle, trail, impact and mark types are these bases + the projectile kind.
enum {
    EFFECT_SMOKE = 0,
    EFFECT_EXPLOSION = 2,
    EFFECT_LARGE_EXPLOSION = 3,
    EFFECT_GLOW = 4,
    EFFECT_FLAME = 5, // + the booster's flame kind 0..2
    EFFECT_HIT_SPARK = 8,
    EFFECT_DEBRIS = 9,
    EFFECT_MUZZLE = 10,
    EFFECT_TRAIL = 20,
    EFFECT_IMPACT = 30,
    EFFECT_MARK = 40,
    EFFECT_DRAWN_TYPES = 50 // from here on an effect lives a second and draws nothing
};

// A request for one effect, filled by the caller for one call.
struct EffectDesc {
    int32_t type;    // 0..49; a negative type is refused
    int32_t variant; // owner slot, actor type, glow strength or flame cell, by type
    Vec3 position;
    Vec3 second;                // a second point, a direction or a value pair, by type
    const Matrix4* matrix;      // or none
    const Vec3* corners;        // three points of a mark, or none
    const float* surfacePoints; // three (u, v) pairs of a mark, or none
    float scale;
};

// One effect slot.
struct Effect {
    int32_t serial;
    int32_t active;
    int32_t type, variant;
    Vec3 position;
    // Debris velocity, glow size and colour bits, flame size, trail end or
    // impact direction, by type.
    Vec3 second;
    const Matrix4* sourceMatrix; // the request's; a mark's model matrix
    Matrix4 matrix;
    float age;   // the age this frame's update and drawing use
    float lifetime;
    float clock; // the running age
    PackedColor color; // drawing leaves its alpha values here
    float lightRange;
    float scale;
    Vec3 corners[3];
    float cornerUV[6];
    PackedColor cornerColors[3];
    float smokeTimer; // debris
    // A trail or mark without a shape to span (no length, no triangle):
    // nothing is drawn rather than a stale matrix.
    int32_t blank;
};
