#pragma once

// The loose-image fuzz inputs: a flags byte, the int32 length of the first
// image, the target's floats, then the image and its companion (the rest).
// The targets upload what they read, so they share one hidden GL context.
#include "foundation/platform/byte_io.h"
#include "tools/writers/offscreen_gl.h"

#include <cstdint>
#include <cstdlib>

struct FuzzImagePair {
    int flags;
    float fields[6];
    const uint8_t* image;
    size_t imageSize;
    const uint8_t* companion;
    size_t companionSize;
};

inline bool readFuzzImagePair(const uint8_t* data, size_t size, int fieldCount, FuzzImagePair* pair)
{
    size_t header = 5 + 4 * (size_t)fieldCount;
    if (size < header || fieldCount > 6)
        return false;
    ByteReader reader(data, header);
    pair->flags = reader.u8();
    size_t imageSize = reader.u32();
    for (int i = 0; i < fieldCount; i++)
        pair->fields[i] = reader.f32();
    size_t rest = size - header;
    pair->image = data + header;
    pair->imageSize = imageSize < rest ? imageSize : rest;
    pair->companion = pair->image + pair->imageSize;
    pair->companionSize = rest - pair->imageSize;
    return true;
}

// Never destroyed: closing the context at exit would unload the driver
// before the leak checker can name (and pass over) what it keeps.
inline void requireFuzzGL()
{
    static OffscreenGL* gl = new OffscreenGL(64, 64);
    if (!gl->ready())
        abort();
}
