#pragma once

#include "foundation/math/vector.h"

#include <cstdint>

// The start points and item points of section 2 of a zone file.

enum { MULTIPLAY_START_POINT_COUNT = 32, ITEM_POINT_COUNT = 200 };

struct MultiPlayStartPoint {
    Vec3 position;
    float angle1, angle2; // tenths of a degree
};

struct ItemPoint {
    int32_t type; // category x 10 + subtype; -1 none
    int32_t link; // warp zones: the target item point
    int32_t value; // warp targets: the pitch in degrees
    Vec3 position;
    float spin; // tenths of a degree
    int32_t state; // 0 present, 1 taken
    float timer;
    int32_t reported; // an unknown type has been reported
};
