#pragma once

#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "world/actor_info.h"

#include <cstdint>

// One assembled machine: name, pilot character, team, the five parts and six
// items it is built from, a paint per part, and the managers that hold the
// part models. The managers work in buffers reserved here, sized for the
// 32-bit records their capacities were made for.

enum {
    ACTOR_TYPE_COUNT = 16,
    ACTOR_TYPE_SHAPE_MEMORY = 240000,  // the five part shape buffers back to back
    ACTOR_TYPE_SKELETON_MEMORY = 16000 // the five part skeleton buffers
};

struct ActorPartManagerSize {
    int shapeCapacity;
    int shapeReserve;
    int shapeBuffer;
    int skeletonCapacity;
    int skeletonKeyMemory;
    int skeletonBuffer;
};

// By part: head, chest, arm, leg, booster.
extern const ActorPartManagerSize actorPartManagerSizes[ACTOR_PART_COUNT];

struct ActorType {
    // Sets up the ten part managers in pack mode over the reserved buffers.
    void initManagersBy(const char* shapeDirectory, const char* skeletonDirectory);

    int32_t inUse = 0;
    char name[COMPONENT_NAME_SIZE] = {};
    int32_t character = 0; // pilot character row, -1 none
    int32_t team = -1;
    char partNames[ACTOR_PART_COUNT][COMPONENT_NAME_SIZE] = {};
    char itemNames[ACTOR_ITEM_SLOT_COUNT][COMPONENT_NAME_SIZE] = {};
    int32_t partIndex[ACTOR_PART_COUNT] = {-1, -1, -1, -1, -1};
    int32_t itemIndex[ACTOR_ITEM_SLOT_COUNT] = {-1, -1, -1, -1, -1, -1};
    ShapeManager partShapes[ACTOR_PART_COUNT];
    SkeletonManager partSkeletons[ACTOR_PART_COUNT];
    alignas(8) uint8_t shapeMemory[ACTOR_TYPE_SHAPE_MEMORY];
    alignas(8) uint8_t skeletonMemory[ACTOR_TYPE_SKELETON_MEMORY];
    int8_t paintHue[ACTOR_PART_COUNT][2] = {};
    int8_t paintValueA[ACTOR_PART_COUNT][2] = {};
    int8_t paintValueB[ACTOR_PART_COUNT][2] = {};
};
