#pragma once

#include "tools/writers/world_harness.h"
#include "world/stage.h"

#include <string>

// What the zone's life did in a frame, for the world runs of the builder:
// triggers that ran, messages added, doors and lifts that began a run, and
// items taken or back. The watch keeps what the last frame left.
struct ZoneLifeWatch {
    int32_t messageWriteCount = 0;
    float animationSpeeds[OBJECT_POOL_SIZE] = {};
    int32_t itemStates[ITEM_POINT_COUNT] = {};
};

// The state after loading, so that the first frame reports only changes.
void startZoneLifeWatchBy(const Stage& stage, ZoneLifeWatch& watch);
// One line per event of the frame just run, each headed by the time.
std::string describeZoneLifeBy(const Stage& stage, ZoneLifeWatch& watch, float time);

// The mission clock, the triggers, the message ring, the objects' runs and
// poses and the item points' states.
void appendZoneLifeDigestBy(WorldDigest& digest, const Stage& stage);
