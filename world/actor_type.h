#pragma once

#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"

#include <cstdint>

// The part and item tables and the actor types built from them. The part
// records are stand-ins holding their names until the tables are read in
// full.

enum {
    PART_INFO_COUNT = 32,
    PART_NAME_SIZE = 64,
    ACTOR_TYPE_COUNT = 16,
    ACTOR_PART_COUNT = 5, // head, chest, arm, leg, booster
    ACTOR_TYPE_ITEMS = 6,
    ITEM_INFO_COUNT = 200,
    PART_SHAPE_MEMORY = 32000 + 32000 + 64000 + 64000 + 48000,
    PART_SKELETON_MEMORY = 2000 + 2000 + 4000 + 4000 + 4000
};

struct ActorHeadInfo {
    char name[PART_NAME_SIZE];
};
struct ActorChestInfo {
    char name[PART_NAME_SIZE];
};
struct ActorArmInfo {
    char name[PART_NAME_SIZE];
};
struct ActorLegInfo {
    char name[PART_NAME_SIZE];
};
struct ActorBoosterInfo {
    char name[PART_NAME_SIZE];
};
struct ActorItemInfo {
    char name[PART_NAME_SIZE];
};

// An item point's kind: its model and sounds.
struct ItemInfo {
    char name[PART_NAME_SIZE]; // empty: no model
    int32_t respawnSound;
    int32_t pickupSound;
    float respawnTime; // s
    char shapeName[PART_NAME_SIZE];
    Shape* shape;
};

// Each part's shape and skeleton managers carve their blocks from the
// type's own memory, in part order.
struct ActorType {
    int32_t inUse;
    char name[PART_NAME_SIZE];
    int32_t character;
    int32_t team;
    char partNames[ACTOR_PART_COUNT][PART_NAME_SIZE];
    char itemNames[ACTOR_TYPE_ITEMS][PART_NAME_SIZE];
    int32_t partIndex[ACTOR_PART_COUNT];
    int32_t itemIndex[ACTOR_TYPE_ITEMS];
    ShapeManager partShapes[ACTOR_PART_COUNT];
    SkeletonManager partSkeletons[ACTOR_PART_COUNT];
    alignas(8) uint8_t shapeMemory[PART_SHAPE_MEMORY];
    alignas(8) uint8_t skeletonMemory[PART_SKELETON_MEMORY];
    int8_t paintHue[ACTOR_PART_COUNT][2];
    int8_t paintValueA[ACTOR_PART_COUNT][2];
    int8_t paintValueB[ACTOR_PART_COUNT][2];
};
