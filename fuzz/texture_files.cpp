// A pool's loose images from outside (BMP or PTX ".RAW", with an alpha
// companion): the size checks on the headers, the decode into the work
// buffers and the recolour with six colours of any bits. Flags: bit 0 RAW,
// bits 1-3 the pool size, bit 4 a companion.
#include "foundation/image/texture.h"
#include "fuzz/support/image_pair.h"
#include "fuzz/support/work_folder.h"

#include <GL/gl.h>
#include <memory>

static const int poolSizes[6][2] = {{64, 64}, {128, 64}, {256, 64}, {128, 128}, {256, 128}, {256, 256}};

static void loadPool(int mode, int size, const float colors[6])
{
    auto pool = std::make_unique<Texture>();
    try {
        pool->initBy(".", 2, mode, poolSizes[size][0], poolSizes[size][1], 1, 1);
        int object = pool->getIdBy("T", 0, colors);
        if (object >= 0 && pool->getIdBy("T", TEXTURE_RECOLOR, colors) == object)
            pool->activateBy(object);
    } catch (const FuzzTerminated&) {
    }
    for (int i = 0; i < pool->slotCount; i++)
        glDeleteTextures(1, &pool->slotArray[i].glName);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzImagePair input;
    if (!readFuzzImagePair(data, size, 6, &input))
        return 0;
    enterFuzzWorkFolder();
    requireFuzzGL();
    int mode = input.flags & 1 ? TEXTURE_FILE_RAW : TEXTURE_FILE_BMP;
    const char* extension = mode == TEXTURE_FILE_RAW ? "RAW" : "BMP";
    char name[32];
    snprintf(name, sizeof(name), "T.%s", extension);
    writeFuzzFile(name, input.image, input.imageSize);
    if (input.flags & 16) {
        snprintf(name, sizeof(name), "T_ALPHA.%s", extension);
        writeFuzzFile(name, input.companion, input.companionSize);
    }
    loadPool(mode, (input.flags >> 1 & 7) % 6, input.fields);
    clearFuzzWorkFolder();
    return 0;
}
