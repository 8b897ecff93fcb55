#include "foundation/image/bmp_rgb_file.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// The reader opens files by path, so each input is served from an in-memory
// file. Fatal reports return to the fuzzer.

struct Refused {};

static void refuse(int)
{
    throw Refused();
}

static void ignoreBox(const char*, const char*) {}

enum { BUFFER_SIZE = 96 };

static unsigned char buffer[BUFFER_SIZE * BUFFER_SIZE * 4];

// Near the far corner of the image, for sizes a caller could pass on.
static int nearEnd(int size)
{
    return size > 10 && size < 1 << 20 ? size - 10 : 0;
}

static void copyAll(BMPRGBFile& bmp)
{
    bmp.copyTo(buffer, BUFFER_SIZE, BUFFER_SIZE, 4, 0, 0, 0, 0, BUFFER_SIZE, BUFFER_SIZE, true);
    bmp.copyTo(buffer, BUFFER_SIZE, BUFFER_SIZE, 3, -5, 7, 3, -2, 200, 50, false);
    bmp.copyTo(buffer, BUFFER_SIZE, BUFFER_SIZE, 4, nearEnd(bmp.imageWidth), nearEnd(bmp.imageHeight), 90, 90, 20,
               20, true);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("bmp_input", 0);
    static std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != (ssize_t)size)
        return 0;
    terminationFunction = refuse;
    messageBoxFunction = ignoreBox;
    errorBoxFunction = ignoreBox;
    BMPRGBFile bmp;
    try {
        if (bmp.initBy(path.c_str()))
            copyAll(bmp);
    } catch (const Refused&) {
    }
    return 0;
}
