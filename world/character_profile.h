#pragma once

#include <cstdint>

// The pilots' profiles, one row per pilot face. The shell fills the table at
// start-up; the world scales a machine's values by the row of its pilot.

enum {
    CHARACTER_PROFILE_COUNT = 9, // one per pilot face 0..8
    CHARACTER_STAT_COUNT = 9
};

struct CharacterProfile {
    char name[16];
    char text[16];
    int32_t kind; // selects a caption
    int32_t value; // shown as a number
    int32_t stats[CHARACTER_STAT_COUNT]; // percent modifiers of a machine's values
};

extern CharacterProfile characterProfiles[CHARACTER_PROFILE_COUNT];
