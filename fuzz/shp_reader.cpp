// A shp image from outside, read into an owned block and into a caller
// buffer, as the shape manager's reserve does.
#include "foundation/model/shape.h"
#include "fuzz/support/work_folder.h"

static void readShape(const uint8_t* data, size_t size, void* buffer, int bufferSize)
{
    readFuzzBytes(data, size, [&](FILE* file) {
        Shape shape;
        shape.loadShpFormatFrom(file, buffer, bufferSize, "FUZZ.SHP");
        shape.computeBounds();
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    if (!size)
        return 0;
    static uint8_t reserve[1 << 16];
    readShape(data, size, nullptr, 0);
    readShape(data, size, reserve, sizeof(reserve));
    return 0;
}
