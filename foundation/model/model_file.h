#pragma once

#include "foundation/math/vector.h"
#include "foundation/platform/byte_io.h"

#include <cstddef>
#include <cstdio>

// Field helpers shared by the model readers (shapes, skeletons, lights),
// which read loose files and pack items from an open file.

// Bytes from the file's position to its end, -1 when the file cannot seek.
long bytesLeftIn(FILE* file);

Vec3 readVec3From(ByteReader& reader);

// `count` little-endian 32-bit words read into place (floats or integers of
// a model's arrays); false on a short read.
bool readWordsFrom(FILE* file, void* destination, size_t count);
