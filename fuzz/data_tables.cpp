// The start-up tables from outside. The first byte picks the file: 0 the
// character records, 1 the map list, 2 the skirmish table, 3 the message
// texts; the rest is its content.
#include "fuzz/support/work_folder.h"
#include "shell/data_tables.h"
#include "shell/message_table.h"
#include "shell/startup.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    enterFuzzWorkFolder();
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    mkdir("initdata", 0755);
    static const char* const files[4] = {"initdata/profeng.dat", "initdata/mapinfo.dat", "initdata/skirmish.dat",
                                         "initdata/msgeng.dat"};
    int table = data[0] % 4;
    writeFuzzFile(files[table], data + 1, size - 1);
    language = LANGUAGE_ENGLISH;
    try {
        switch (table) {
        case 0: loadCharacterProfiles(); break;
        case 1: loadMapInfo(); break;
        case 2: loadSkirmishInfo(); break;
        default:
            loadMessageTable();
            copyInterfaceTexts();
            break;
        }
    } catch (const FuzzTerminated&) {
    }
    clearFuzzWorkFolder();
    return 0;
}
