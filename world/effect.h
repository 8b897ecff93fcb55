#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"

#include <cstdint>

enum { EFFECT_COUNT = 1000, EFFECT_SHAPE_COUNT = 8 };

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

// One effect slot: a stand-in with the fields that the stage's resets touch
// until the effect code brings the whole record.
struct Effect {
    int32_t serial;
    int32_t active;
};
