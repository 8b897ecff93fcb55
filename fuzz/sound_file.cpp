// A sound file from outside, through `loadSoundBufferBy` on the silent
// device: the reader, the conversion and the voices made from it.
#include "foundation/platform/sound_buffer.h"
#include "fuzz/support/work_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    static int device = initDirectSoundBy();
    if (!device)
        abort();
    writeFuzzFile("fuzz.wav", data, size);
    if (SoundBuffer* buffer = loadSoundBufferBy("fuzz.wav")) {
        playSoundBuffer(buffer);
        freeSoundBuffer(buffer);
    }
    clearFuzzWorkFolder();
    return 0;
}
