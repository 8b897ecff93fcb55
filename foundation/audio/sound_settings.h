#pragma once

#include <cstdint>

// The sound lines of the player's settings, read by the sound table on every
// play; the configuration file fills them.
struct SoundSettings {
    int32_t effectVolume; // 0..100
    int32_t musicVolume; // 0..100
    int32_t sound3D;
    int32_t stereoReverse;
};

extern SoundSettings soundSettings;
