// The pilot list "vemouser.dat" from outside: magic, counts, positions and
// names, then the load and save of the stored selection.
#include "fuzz/support/work_folder.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/pilot_profiles.h"
#include "shell/startup.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    mkdir("initdata", 0755);
    writeFuzzFile("initdata/vemouser.dat", data, size);
    try {
        readProfileIndex();
        selectedUser = userIndexSelected;
        loadProfile();
        saveProfile();
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
