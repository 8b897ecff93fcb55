#include "foundation/platform/wave_file.h"

#include "foundation/platform/byte_io.h"

#include <cstring>
#include <new>

// The lowest rate in use (8 kHz) bounds what a file can grow to in the
// mixer's format: an 8-bit mono source at most 22 times its size.
enum { WAVE_RATE_MIN = 8000, WAVE_RATE_MAX = 200000, FORMAT_CHUNK_MIN = 16 };

static bool isChunkId(const uint8_t* bytes, const char* id)
{
    return memcmp(bytes, id, 4) == 0;
}

static void readFormatChunk(const uint8_t* chunk, WaveFile* wave)
{
    ByteReader reader(chunk, FORMAT_CHUNK_MIN);
    reader.u16(); // the format tag: every sound is played as PCM
    wave->channels = reader.u16();
    wave->sampleRate = (int32_t)reader.u32();
    reader.u32(); // bytes per second: derived from rate and block alignment
    wave->blockAlign = reader.u16();
    wave->bitsPerSample = reader.u16();
}

bool readWaveFrom(const uint8_t* image, size_t size, WaveFile* wave)
{
    memset(wave, 0, sizeof(*wave));
    if (!image || size < 12 || !isChunkId(image, "RIFF") || !isChunkId(image + 8, "WAVE"))
        return false;
    bool haveFormat = false;
    size_t position = 12;
    while (size - position >= 8) {
        const uint8_t* header = image + position;
        ByteReader sizeReader(header + 4, 4);
        size_t chunkSize = sizeReader.u32();
        position += 8;
        if (chunkSize > size - position)
            chunkSize = size - position;
        if (isChunkId(header, "fmt ")) {
            if (chunkSize < FORMAT_CHUNK_MIN)
                return false;
            readFormatChunk(image + position, wave);
            haveFormat = true;
        } else if (isChunkId(header, "data")) {
            if (!haveFormat)
                return false;
            wave->data = image + position;
            wave->dataSize = (uint32_t)chunkSize;
            return true;
        }
        // Chunks are padded to an even size.
        size_t step = chunkSize + (chunkSize & 1);
        if (step > size - position)
            break;
        position += step;
    }
    return false;
}

bool isPlayableWave(const WaveFile& wave)
{
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16)
        return false;
    if (wave.channels != 1 && wave.channels != 2)
        return false;
    if (wave.blockAlign != wave.channels * wave.bitsPerSample / 8)
        return false;
    if (wave.sampleRate < WAVE_RATE_MIN || wave.sampleRate > WAVE_RATE_MAX)
        return false;
    return wave.data && wave.dataSize >= (uint32_t)wave.blockAlign;
}

// One channel of one source frame as a signed 16-bit value.
static int sourceSample(const WaveFile& wave, uint32_t frame, int channel)
{
    const uint8_t* at = wave.data + (size_t)frame * wave.blockAlign;
    int c = wave.channels == 2 ? channel : 0;
    if (wave.bitsPerSample == 8)
        return ((int)at[c] - 128) << 8;
    return (int16_t)(at[2 * c] | (at[2 * c + 1] << 8));
}

bool convertWaveToMixer(const WaveFile& wave, MixerSamples* samples)
{
    samples->frames = nullptr;
    samples->frameCount = 0;
    if (!isPlayableWave(wave))
        return false;
    uint32_t sourceFrames = wave.dataSize / wave.blockAlign;
    uint64_t frames = ((uint64_t)sourceFrames * MIXER_RATE + wave.sampleRate - 1) / wave.sampleRate;
    if (frames == 0 || frames > MIXER_MAX_FRAMES)
        return false;
    int16_t* out = new (std::nothrow) int16_t[frames * MIXER_CHANNELS];
    if (!out)
        return false;
    // Position of each output frame in source frames, in 32.32 fixed point,
    // so long sounds keep their pitch exactly.
    uint64_t step = ((uint64_t)wave.sampleRate << 32) / MIXER_RATE;
    for (uint64_t i = 0; i < frames; i++) {
        uint64_t at = i * step;
        uint32_t frame = (uint32_t)(at >> 32);
        uint32_t next = frame + 1 < sourceFrames ? frame + 1 : frame;
        int64_t fraction = (int64_t)((at >> 16) & 0xFFFF);
        for (int c = 0; c < MIXER_CHANNELS; c++) {
            int64_t a = sourceSample(wave, frame, c);
            int64_t b = sourceSample(wave, next, c);
            out[i * MIXER_CHANNELS + c] = (int16_t)(a + (((b - a) * fraction) >> 16));
        }
    }
    samples->frames = out;
    samples->frameCount = (int32_t)frames;
    return true;
}
