#pragma once

#include "foundation/math/vector.h"

#include <cstdint>

// The computer-driven actors of section 4 of a zone file: the types they are
// built from and where they spawn.

enum { ACTOR_TYPE_INFO_COUNT = 16, ACTOR_SPAWN_INFO_COUNT = 100, ACTOR_TYPE_NAME_SIZE = 32, ACTOR_ITEM_SLOTS = 6 };

struct ActorTypeInfo {
    int32_t character; // 1..9 pilot character, 0 none
    char name[ACTOR_TYPE_NAME_SIZE];
    int32_t team; // -1 none
    int32_t headIndex, chestIndex, armIndex, legIndex, boosterIndex;
    int32_t itemIndex[ACTOR_ITEM_SLOTS]; // 0..3 hand, 4 and 5 shoulder; -1 empty
};

struct ActorSpawnInfo {
    int32_t typeIndex;
    Vec3 position;
    float pitch, heading; // tenths of a degree
    int32_t controlMode;  // 0 human, 1 computer, 2 computer with unlimited ammunition
    int32_t armor, shield;
    float speed;       // km/h
    float turnRate;    // degrees per second
    float sightRadius; // hundreds of world units
    float aimError;    // degrees
    float strafeRange, heightRange; // hundreds of world units
    float strafeInterval, heightInterval; // s
    float keepDistance; // world units
    float firePause, fireBurst; // s
};
