#pragma once

#include "foundation/math/vector.h"

#include <cstdint>

// The actor record, a stand-in with the fields that the stage's own
// operations touch until the actor code brings the whole record.

enum { ACTOR_COUNT = 100, ACTOR_NAME_SIZE = 64, TEAM_COUNT = 100 };

struct Actor {
    char name[ACTOR_NAME_SIZE];
    int32_t id;
    int32_t inUse;
    int32_t type;
    int32_t controller;
    int32_t character;
    int32_t team;
    int32_t lifeState; // 1 active, 2 destroyed, 3 gone
    Vec3 position;
    float radius;
    float screenPoint[3];
    float markerCorners[6];
    int32_t onScreen;
    float viewCosine;
    float lockOnTime;
    float markerTime;
};
