// A pilot profile "save\<name>.vsg" from outside: headers, cut files, faces
// and names, through the start-up scan and the load of the selected pilot.
#include "fuzz/support/work_folder.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/pilot_profiles.h"
#include "shell/startup.h"

#include <cstring>
#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    mkdir("initdata", 0755);
    mkdir("save", 0755);
    writeFuzzFile("save/Fuzz.vsg", data, size);
    try {
        scanProfiles();
        memset(&userIndexEntries[0], 0, sizeof(userIndexEntries[0]));
        snprintf(userIndexEntries[0].name, sizeof(userIndexEntries[0].name), "Fuzz");
        userIndexCount = 1;
        selectedUser = 0;
        loadProfile();
        saveProfile();
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
