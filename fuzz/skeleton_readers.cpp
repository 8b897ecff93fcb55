// Skeleton files from outside: every input is read as a ske image and as
// ASE text, into an owned block and into a caller buffer as the skeleton
// manager's key memory does, and every node is posed.
#include "foundation/model/skeleton.h"
#include "fuzz/support/work_folder.h"

static void readSkeleton(const uint8_t* data, size_t size, bool ase, void* buffer, int bufferSize)
{
    readFuzzBytes(data, size, [&](FILE* file) {
        Skeleton skeleton;
        if (ase)
            skeleton.loadAseFormatFrom(file, buffer, bufferSize);
        else
            skeleton.loadSkeFormatFrom(file, buffer, bufferSize, "FUZZ.SKE");
        Matrix4 m;
        for (int i = 0; i < skeleton.nodeCount; i++)
            skeleton.getNodeMatrixBy(m, i, 0.37f);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    if (!size)
        return 0;
    alignas(8) static uint8_t reserve[1 << 16];
    for (bool ase : {false, true}) {
        readSkeleton(data, size, ase, nullptr, 0);
        readSkeleton(data, size, ase, reserve, sizeof(reserve));
    }
    return 0;
}
