// An obj text from outside: faces, corners and their indices.
#include "foundation/model/shape.h"
#include "fuzz/support/work_folder.h"

static void readShape(const uint8_t* data, size_t size, void* buffer, int bufferSize)
{
    readFuzzBytes(data, size, [&](FILE* file) {
        Shape shape;
        shape.loadObjFormatFrom(file, buffer, bufferSize);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    if (!size)
        return 0;
    static uint8_t reserve[1 << 16];
    // The text is read twice, first with a null buffer of size 0, then with a static one of 65536
    // bytes. Each read fills its own Shape, so nothing carries over.
    readShape(data, size, nullptr, 0);
    readShape(data, size, reserve, sizeof(reserve));
    return 0;
}
