#pragma once

#include "foundation/platform/byte_io.h"

class Light;

// The light block of a zone file, every byte stored rotated, as
// `Light::loadFrom` reads it.
void encodeLightBlock(const Light& light, ByteWriter& writer);
