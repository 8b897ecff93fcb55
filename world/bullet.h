#pragma once

#include <cstdint>

// Bullets: a stand-in with the fields that the stage's resets touch until
// the bullet code brings the whole record.

enum { BULLET_COUNT = 400 };

struct Bullet {
    int32_t serial;
    int32_t active;
};
