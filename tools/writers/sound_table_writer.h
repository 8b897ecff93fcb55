#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of the sound table "Data/Sound.dat": records of int32 id and a
// 256-byte zero-terminated WAV path, ended by a record with id -1; every byte
// is stored rotated right by one bit.

struct SoundTableEntry {
    int32_t id;
    std::string path; // as the program names it, for example "sound\wp_gun.wav"
};

// False when a path does not fit its 255 characters.
bool encodeSoundTable(const std::vector<SoundTableEntry>& entries, std::vector<uint8_t>& out);
bool writeSoundTable(const std::string& name, const std::vector<SoundTableEntry>& entries);
