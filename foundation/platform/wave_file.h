#pragma once

#include "foundation/platform/audio_mixer.h"

#include <cstddef>
#include <cstdint>

// A RIFF WAVE image, read by its chunks. The format is taken as PCM whatever
// its tag says; only the fields that describe PCM are kept.
struct WaveFile {
    int32_t channels;
    int32_t sampleRate;
    int32_t blockAlign;
    int32_t bitsPerSample;
    const uint8_t* data; // inside the image
    uint32_t dataSize; // clamped to the bytes really there
};

// False for anything that is not a RIFF WAVE image with a "fmt " chunk before
// its "data" chunk. Chunk sizes are clamped to the image.
bool readWaveFrom(const uint8_t* image, size_t size, WaveFile* wave);

// True when voices can play the format: 8 or 16 bits, one or two channels, a
// block alignment that matches, 100..200,000 Hz and at least one whole frame.
bool isPlayableWave(const WaveFile& wave);

// The samples converted to the device format (linear resampling); false when
// the format is not playable or the result would exceed MIXER_MAX_FRAMES.
// The frames are allocated with new[].
bool convertWaveToMixer(const WaveFile& wave, MixerSamples* samples);
