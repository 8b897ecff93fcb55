/*
 * Builds a WAV image in memory, sizes first and samples after, and can pass it on to the data file
 * writer.
 */
#include "tools/writers/wave_writer.h"

#include "foundation/platform/byte_io.h"
#include "tools/writers/data_writer.h"

std::vector<uint8_t> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate,
                                int bitsPerSample)
{
    int blockAlign = channels * bitsPerSample / 8;
    // The sample count already includes all channels: 1000 stereo moments are 2000 values, or 4000
    // bytes at 16 bits.
    uint32_t dataSize = (uint32_t)(samples.size() * (bitsPerSample / 8));
    ByteWriter out;
    out.bytes("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    out.u32(36 + dataSize);
    out.bytes("WAVE", 4);
    out.bytes("fmt ", 4);
    out.u32(16);
    out.u16(1); // PCM
    out.u16((uint16_t)channels);
    out.u32((uint32_t)sampleRate);
    out.u32((uint32_t)(sampleRate * blockAlign));
    out.u16((uint16_t)blockAlign);
    out.u16((uint16_t)bitsPerSample);
    out.bytes("data", 4);
    out.u32(dataSize);
    for (int16_t sample : samples) {
        // The high byte is kept and shifted to unsigned: -32768 gives 0, 0 gives 128, 32767 gives
        // 255.
        if (bitsPerSample == 8)
            out.u8((uint8_t)((sample >> 8) + 128));
        else
            out.i16(sample);
    }
    return out.data;
}

bool writeWaveFile(const std::string& name, const std::vector<int16_t>& samples, int channels,
                   int sampleRate, int bitsPerSample)
{
    std::vector<uint8_t> image = encodeWave(samples, channels, sampleRate, bitsPerSample);
    return writeDataFile(name, image.data(), image.size());
}
