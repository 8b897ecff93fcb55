#pragma once

#include "foundation/math/vector.h"
#include "foundation/platform/byte_io.h"

#include <string>

// Writes a file below the current (data) directory, making its folders. The
// name may use '\' like the program's own names.
bool writeDataFile(const std::string& name, const void* data, size_t size);
bool writeDataFile(const std::string& name, const ByteWriter& writer);
bool makeDataFolders(const std::string& name); // every folder of a file name

// Three little-endian floats, as every format stores a vector.
void writeVec3To(ByteWriter& out, const Vec3& v);

// The files the game writes for its player: the pilot list, the profiles in
// "save", the settings, the registry file, the recordings. While kept, the
// writers make them only where they are missing, so that building over a
// played data directory loses nothing of the player's.
bool isPlayerFile(const std::string& name);
void keepPlayerFiles(bool keep);
