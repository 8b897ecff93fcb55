/*
 * Small reading helpers that decode through `ByteReader`, so file byte order does not depend on
 * the machine.
 */
#include "foundation/model/model_file.h"

#include <cstring>

long bytesLeftIn(FILE* file)
{
    long start = ftell(file);
    if (start < 0 || fseek(file, 0, SEEK_END) != 0)
        return -1;
    long end = ftell(file);
    // Returns to the old position, so the caller can go on reading.
    fseek(file, start, SEEK_SET);
    return end - start;
}

Vec3 readVec3From(ByteReader& reader)
{
    Vec3 v;
    v.x = reader.f32();
    v.y = reader.f32();
    v.z = reader.f32();
    return v;
}

bool readWordsFrom(FILE* file, void* destination, size_t count)
{
    uint8_t* bytes = (uint8_t*)destination;
    if (fread(bytes, 4, count, file) != count)
        return false;
    // Decodes each word and stores it over its own bytes in the machine's order.
    for (size_t i = 0; i < count; i++, bytes += 4) {
        ByteReader reader(bytes, 4);
        uint32_t word = reader.u32();
        memcpy(bytes, &word, 4);
    }
    return true;
}
