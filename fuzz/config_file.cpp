// "vemo.cfg" from outside: positional lines of any length and content,
// read at start-up and written back.
#include "fuzz/support/work_folder.h"
#include "shell/config_file.h"
#include "shell/startup.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    mkdir("initdata", 0755);
    writeFuzzFile("initdata/vemo.cfg", data, size);
    try {
        loadConfigFile();
        writeConfigFile();
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
