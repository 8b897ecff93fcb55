/*
 * Picks the memory an object loads into and tells through `owns` who must release it. Either way
 * the first `size` bytes are zeroed, so loaders may rely on counters starting at 0.
 */
#include "foundation/model/data_memory.h"

#include <cstring>
#include <new>

uint8_t* takeDataMemoryBy(ErrorReporter& reporter, const char* method, int size, void* buffer, int bufferSize,
                          int32_t* owns)
{
    uint8_t* memory;
    if (buffer) {
        if (bufferSize < size)
            reporter.reportTerminationBy("reserved dataMemory overflow(%d/%d)%s", size, bufferSize, method);
        memory = (uint8_t*)buffer;
        *owns = 0;
    } else {
        // A size of 0 still allocates one byte.
        memory = new (std::nothrow) uint8_t[size > 0 ? size : 1];
        if (!memory)
            reporter.reportTerminationBy("insufficient memory for dataMemory(%d)%s", size, method);
        *owns = 1;
    }
    memset(memory, 0, size > 0 ? size : 0);
    return memory;
}
