#pragma once

#include "foundation/platform/error_reporter.h"

#include <cstdint>

// The dataMemory convention of the engine's objects: the caller's buffer,
// which must hold `size` bytes (owns 0), or one allocated block (owns 1),
// zeroed either way. The two reports end with the owner's method text, for
// example "-loadFrom()" or " - initBy()".
uint8_t* takeDataMemoryBy(ErrorReporter& reporter, const char* method, int size, void* buffer, int bufferSize,
                          int32_t* owns);
