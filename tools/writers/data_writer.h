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
