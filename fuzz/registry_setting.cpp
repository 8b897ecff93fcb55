// "character.reg" from outside: value lines of any form, read at start-up and
// rewritten by the lobby with the unknown ones kept.
#include "fuzz/support/work_folder.h"
#include "shell/registry_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    writeFuzzFile(registryFileName, data, size);
    try {
        loadCharacterRegistry();
        writeCharacterRegistry();
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
