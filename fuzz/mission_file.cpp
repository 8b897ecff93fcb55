// The mission file "vemo.mis" from outside: the count, the entries and the
// body sizes, then every body typed out and paged through.
#include "fuzz/support/work_folder.h"
#include "screens/mission/mission_screen.h"
#include "shell/startup.h"

#include <sys/stat.h>

static void pageThrough()
{
    for (int step = 0; step < 1700 && !missionFinished; step++) {
        missionTypeClock = 2;
        typeMissionText();
        if (step % 97 == 96)
            missionMoreText = 1; // as the drawn run would report a full page
        if (missionMoreText)
            nextMissionPage();
    }
    while (missionPageDepth > 0)
        prevMissionPage();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    mkdir("initdata", 0755);
    writeFuzzFile("initdata/vemo.mis", data, size);
    missionIndex.count = 0;
    readMissionIndex();
    for (int k = 0; k < missionIndex.count; k++) {
        loadMissionText(k);
        pageThrough();
    }
    clearFuzzWorkFolder();
    return 0;
}
