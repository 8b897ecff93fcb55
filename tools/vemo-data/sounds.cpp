/*
 * Has the sample sounds written during a build, and makes seeds for the wave readers and the sound
 * table. Good images come from the encoders, and damage is done afterwards at fixed byte offsets.
 * These hold only while encodeWave keeps its data size at byte 40 and encodeSoundTable its first
 * path at byte 4.
 */
#include "tools/vemo-data/registry.h"

#include "tools/writers/sample_sounds.h"
#include "tools/writers/sound_table_writer.h"
#include "tools/writers/wave_writer.h"

#include <cstdio>
#include <cstring>

static bool buildSounds(const std::string&)
{
    return writeSampleSounds();
}

static BuildStep soundStep(40, "sounds", buildSounds);

static std::vector<int16_t> seedSamples(int count)
{
    std::vector<int16_t> samples(count);
    // A sawtooth of 32 steps, from -32000 at i = 0 to 30000 at i = 31, which stays within 16 bits.
    for (int i = 0; i < count; i++)
        samples[i] = (int16_t)((i % 32) * 2000 - 32000);
    return samples;
}

// A chunk the reader must step over, of odd size so its padding counts.
static std::vector<uint8_t> withListChunk(std::vector<uint8_t> image)
{
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 lies behind the 12-byte RIFF header and the 24-byte format chunk, so the reader
    // meets this chunk before the data.
    image.insert(image.begin() + 36, list, list + sizeof(list));
    return image;
}

static bool writeWaveSeeds(const std::string& folder)
{
    std::vector<uint8_t> mono16 = encodeWave(seedSamples(64), 1, 22050, 16);
    std::vector<uint8_t> stereo8 = encodeWave(seedSamples(64), 2, 11025, 8);
    // 44 bytes of headers and 6 of data, so three 16-bit samples remain of the 64 announced.
    std::vector<uint8_t> truncated(mono16.begin(), mono16.begin() + 50);
    std::vector<uint8_t> oversized = mono16;
    // Bytes 40 to 43 hold the data size, low byte first. It now claims 2147483647 bytes where 128
    // follow.
    oversized[40] = 0xFF, oversized[41] = 0xFF, oversized[42] = 0xFF, oversized[43] = 0x7F;
    return writeSeedFile(folder, "mono16", mono16) && writeSeedFile(folder, "stereo8", stereo8) &&
           writeSeedFile(folder, "list_chunk", withListChunk(mono16)) && writeSeedFile(folder, "truncated", truncated) &&
           writeSeedFile(folder, "oversized_data", oversized);
}

static FuzzCorpus waveCorpus("wav_reader", writeWaveSeeds);

static bool writeSoundFileSeeds(const std::string& folder)
{
    return writeSeedFile(folder, "mono16", encodeWave(seedSamples(64), 1, 22050, 16)) &&
           writeSeedFile(folder, "stereo8", encodeWave(seedSamples(64), 2, 8000, 8));
}

static FuzzCorpus soundFileCorpus("sound_file", writeSoundFileSeeds);

static bool writeTableSeeds(const std::string& folder)
{
    std::vector<uint8_t> table, outOfRange, unterminated;
    // The number 9 is listed twice with different paths, so the table also shows how a repeated
    // number is handled.
    if (!encodeSoundTable({{9, "sound/menu_blip.wav"}, {9, "sound/connect.wav"}, {42, "sound/x.wav"}}, table))
        return false;
    // The numbers fall from 400 to 399, and the second path climbs out of its folder.
    if (!encodeSoundTable({{400, "sound/a.wav"}, {399, "../b.wav"}}, outOfRange))
        return false;
    // With its terminator the path fills 256 bytes behind a four-byte number, so the record covers
    // bytes 0 to 259 and the zero is at 259.
    if (!encodeSoundTable({{1, std::string(255, 'a')}}, unterminated))
        return false;
    // The path's terminator is replaced and the end record cut off.
    unterminated[4 + 255] = unterminated[4];
    // Exactly one record of 260 bytes is kept, so a reader looking for the path's end runs into
    // the end of the data.
    unterminated.resize(4 + 256);
    return writeSeedFile(folder, "table", table) && writeSeedFile(folder, "out_of_range", outOfRange) &&
           writeSeedFile(folder, "unterminated", unterminated);
}

static FuzzCorpus tableCorpus("sound_table", writeTableSeeds);
