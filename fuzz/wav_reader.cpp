// WAV images from outside: chunk walking, clamping and the conversion to the
// device format must stay inside the bytes given.
#include "foundation/platform/wave_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveFile wave;
    if (!readWaveFrom(data, size, &wave))
        return 0;
    MixerSamples samples;
    if (convertWaveToMixer(wave, &samples))
        delete[] samples.frames;
    return 0;
}
