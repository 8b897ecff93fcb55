// "Data/Sound.dat" from outside: ids, unterminated paths and cut records.
// The sounds it names load from a folder of its own, mixed without a device.
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_box.h"
#include "foundation/audio/sound_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

static void noBox(const char*, const char*) {}

struct Terminated {};

static void throwOnTermination(int)
{
    // Unwinds out of the sound code to the target's catch, after which the table is still
    // released.
    throw Terminated();
}

// A writable array, since mkdtemp replaces the X's in place and removeWorkFolder needs the
// resulting name.
static char workFolder[] = "/tmp/vemo-fuzz-sound-XXXXXX";

static void removeWorkFolder()
{
    // The relative name works because the process stays in the folder. The file goes first, as
    // rmdir removes only an empty folder.
    unlink("Sound.dat");
    rmdir(workFolder);
}

static void enterWorkFolder()
{
    static bool entered = false;
    if (entered)
        return;
    if (!mkdtemp(workFolder) || chdir(workFolder) != 0)
        abort();
    atexit(removeWorkFolder);
    entered = true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    messageBoxFunction = noBox;
    errorBoxFunction = noBox;
    terminationFunction = throwOnTermination;
    enterWorkFolder();
    FILE* file = fopen("Sound.dat", "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    soundAvailable = 1;
    try {
        initSoundTable("Sound.dat", 100);
        // The first input byte is also the id to play, 0 to 255; an empty input plays id 0.
        playSoundBy(data && size ? data[0] : 0, 100);
        int16_t mixed[256];
        mixAudioInto(mixed, 128);
    } catch (const Terminated&) {
    }
    // Outside the try, so a load cut short by a termination is released too and the next input
    // starts with no table.
    releaseSoundTable();
    soundAvailable = 0;
    return 0;
}
