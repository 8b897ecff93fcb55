#include "foundation/image/ptx_decoder.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"

#include <cstdint>
#include <cstdio>

// The decoder ends the program on a damaged image; here that returns to the
// fuzzer instead, and the decoder must not have touched memory out of bounds.

struct Refused {};

static void refuse(int)
{
    throw Refused();
}

static void ignoreBox(const char*, const char*) {}

static unsigned char pixels[PTX_MAX_PIXELS * 4];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    terminationFunction = refuse;
    messageBoxFunction = ignoreBox;
    errorBoxFunction = ignoreBox;
    FILE* file = fmemopen((void*)data, size ? size : 1, "rb");
    if (!file)
        return 0;
    if (!size)
        fgetc(file); // an empty input reads as empty
    int kind, width, height;
    try {
        ptxLoadFromFile(file, pixels, &kind, &width, &height);
        if ((long long)width * height > PTX_MAX_PIXELS || (kind != PTX_KIND_RGB && kind != PTX_KIND_RGBA))
            __builtin_trap();
    } catch (const Refused&) {
    }
    fclose(file);
    return 0;
}
