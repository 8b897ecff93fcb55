#pragma once

#include <cstdint>

// Bullets and visual effects: stand-ins with the fields that the stage's
// resets touch until the bullet and effect code brings the whole records.

enum { BULLET_COUNT = 400, EFFECT_COUNT = 1000, EFFECT_SHAPE_COUNT = 8 };

struct Bullet {
    int32_t serial;
    int32_t active;
};

struct Effect {
    int32_t serial;
    int32_t active;
};
