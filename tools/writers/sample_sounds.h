#pragma once

#include "tools/writers/sound_synth.h"

// The sound set of the sample data. The ids from 9 to 49 are the ones the
// game plays by number; the others are the ids that the sample part and
// item tables name (engine sounds of the boosters below 9, fire and impact
// sounds of the weapons, pick-up and respawn sounds of the items).
enum SampleSoundId {
    SOUND_MENU_BLIP = 9,
    SOUND_CONNECT = 10,
    SOUND_HIT_CONFIRM = 11,
    SOUND_DAMAGED = 12,
    SOUND_DESTROYED = 13,
    SOUND_TAKE_LEAD = 15,
    SOUND_BOOST_LOW = 16,
    SOUND_THREAT = 17,
    SOUND_LOCK_ON = 18,
    SOUND_ITEM_AWAY = 20,
    SOUND_LIMIT_REACHED = 21,
    SOUND_GAME_END = 22,
    SOUND_EXPLOSION_LARGE = 40,
    SOUND_EXPLOSION_SMALL = 42,

    SOUND_FIRE_MACHINEGUN = 50,
    SOUND_FIRE_CANNON = 51,
    SOUND_FIRE_LASER = 52,
    SOUND_FIRE_MISSILE = 53,
    SOUND_FIRE_ROCKET = 54,
    SOUND_FIRE_BEAM = 55,

    SOUND_IMPACT_BULLET = 60,
    SOUND_IMPACT_SHELL = 61,
    SOUND_IMPACT_ENERGY = 62,
    SOUND_IMPACT_MISSILE = 63,
    SOUND_IMPACT_ROCKET = 64,
    SOUND_IMPACT_BEAM = 65,

    SOUND_PICKUP_AMMO = 70,
    SOUND_PICKUP_ARMOR = 71,
    SOUND_PICKUP_SHIELD = 72,
    SOUND_WARP = 73,
    SOUND_ITEM_RESPAWN = 75,

    // A booster's engine sound id is its thrust kind 0..2; the id + 3 is its
    // sound while boosting (and the kind + 5 its flame effect).
    SOUND_ENGINE_LIGHT = 0,
    SOUND_ENGINE_MEDIUM = 1,
    SOUND_ENGINE_HEAVY = 2,
    SOUND_BOOST_OFFSET = 3
};

struct SampleSound {
    int id; // -1 for the interface sounds, which are loaded by path
    const char* path;
    SynthRecipe recipe;
};

extern const SampleSound sampleSounds[];
extern const int sampleSoundCount;

// Writes every sample WAV and "Data/Sound.dat" below the current directory.
bool writeSampleSounds();
