#pragma once

#include "world/stage.h"

#include <cstdint>

struct WorldDigest;

// What the machines' firing did over a run: shots fired, hits taken and
// machines destroyed, read from the actors' flags and cleared each frame as
// the game control does.
struct CombatCounts {
    int32_t shots = 0, hits = 0, kills = 0;
    int32_t lastSerial = 0; // the bullet serial when last counted
};

// Scripted firing: the machine turns towards the nearest active machine of
// another team and holds fire while it faces it within range.
void aimAtNearestEnemyBy(const Stage& stage, int slot, float dt, ActorInput& input);
// Adds this frame's shots, hits and kills.
void countCombatBy(Stage& stage, CombatCounts& counts);
// The counts and the bullet and effect pools.
void appendCombatDigestBy(WorldDigest& digest, const Stage& stage, const CombatCounts& counts);
