// "MATHFUNC.TBL" from outside: any size and any bits in the tables.
#include "foundation/math/math_table.h"
#include "fuzz/support/work_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    writeFuzzFile("MATHFUNC.TBL", data, size);
    try {
        initMathFunction();
        for (int i = 0; i < 8; i++)
            drawRandom();
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
