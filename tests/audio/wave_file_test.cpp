/*
 * Checks the two steps that turn a wave image in memory into mixer samples. readWaveFrom walks the
 * chunks and fills a WaveFile whose data points into the image, so the image must stay alive and
 * unchanged in size while the WaveFile is used. convertWaveToMixer then makes 16-bit stereo frames
 * at 44100 Hz, in an array the caller deletes, and refuses the formats isPlayableWave refuses.
 * Most images come from encodeWave and are then damaged at fixed offsets of its 44-byte header.
 */
#include "foundation/platform/wave_file.h"
#include "tools/writers/wave_writer.h"

#include <cstring>
#include <gtest/gtest.h>

static std::vector<int16_t> ramp(int count)
{
    std::vector<int16_t> samples(count);
    // Steps of 256 from -4096 make neighbouring samples differ. Up to 144 samples fit 16 bits; the
    // next value would be 32768.
    for (int i = 0; i < count; i++)
        samples[i] = (int16_t)(i * 256 - 4096);
    return samples;
}

// Wave files store numbers with the lowest byte first. The four bytes at the offset must already
// exist, as nothing is appended.
static void putU32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        image[at + i] = (uint8_t)(value >> (8 * i));
}

TEST(WaveFile, CanonicalImagesReadBack)
{
    std::vector<uint8_t> image = encodeWave(ramp(10), 2, 22050, 16);
    WaveFile wave;
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.sampleRate, 22050);
    EXPECT_EQ(wave.blockAlign, 4);
    EXPECT_EQ(wave.bitsPerSample, 16);
    // Ten samples of two bytes, which is five stereo frames.
    EXPECT_EQ(wave.dataSize, 20u);
    EXPECT_EQ(wave.data, image.data() + 44);
    EXPECT_TRUE(isPlayableWave(wave));
}

TEST(WaveFile, ChunksAreWalkedWithPaddingAndSizesClampedToTheFile)
{
    std::vector<uint8_t> image = encodeWave(ramp(8), 1, 44100, 16);
    // An odd-sized chunk with its pad byte between "fmt " and "data".
    const uint8_t extra[] = {'f', 'a', 'c', 't', 3, 0, 0, 0, 1, 2, 3, 0};
    // Offset 36 is where the "data" header begins. The new chunk takes 8 bytes of header, 3 of
    // content and 1 of padding, so the samples move from 44 to 56.
    image.insert(image.begin() + 36, extra, extra + sizeof(extra));
    WaveFile wave;
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
    EXPECT_EQ(wave.dataSize, 16u);
    EXPECT_EQ(wave.data, image.data() + 56);

    // A data size past the end of the file is cut to the bytes there.
    putU32(image, 52, 0x7FFFFFFF);
    image.resize(image.size() - 3);
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
    EXPECT_EQ(wave.dataSize, 13u);
}

TEST(WaveFile, DamagedImagesAreRefused)
{
    std::vector<uint8_t> good = encodeWave(ramp(8), 1, 44100, 16);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The cuts fall at the header's borders: 12 ends the RIFF part, 30 lies inside the fmt body,
    // which runs from 20 to 36, and 36 is just before the data chunk.
    cases.push_back({"only the RIFF header", std::vector<uint8_t>(good.begin(), good.begin() + 12)});
    cases.push_back({"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
    cases.push_back({"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)});
    std::vector<uint8_t> notRiff = good;
    memcpy(notRiff.data(), "RIFX", 4);
    cases.push_back({"not RIFF", notRiff});
    std::vector<uint8_t> notWave = good;
    memcpy(notWave.data() + 8, "AVI ", 4);
    cases.push_back({"not WAVE", notWave});
    std::vector<uint8_t> shortFormat = good;
    // Offset 16 holds the fmt size; PCM needs 16 bytes.
    putU32(shortFormat, 16, 14);
    cases.push_back({"fmt shorter than PCM", shortFormat});
    std::vector<uint8_t> dataFirst = good;
    memcpy(dataFirst.data() + 12, "data", 4);
    cases.push_back({"data before fmt", dataFirst});
    std::vector<uint8_t> hugeChunk = good;
    memcpy(hugeChunk.data() + 12, "junk", 4);
    // Added to an offset in 32 bits, this size would wrap around and point backwards into the
    // file.
    putU32(hugeChunk, 16, 0xFFFFFFFF);
    cases.push_back({"a chunk larger than the file", hugeChunk});
    for (const Case& c : cases) {
        WaveFile wave;
        EXPECT_FALSE(readWaveFrom(c.image.data(), c.image.size(), &wave)) << c.what;
    }
}

TEST(WaveFile, OnlyFormatsTheVoicesCanPlayConvert)
{
    std::vector<uint8_t> image = encodeWave(ramp(8), 1, 44100, 16);
    WaveFile base;
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &base));
    // A playable case has one or two channels, 8 or 16 bits, a rate from 8000 to 200000, an align
    // of channels * bits / 8 and at least one whole frame. The 100 Hz case would turn each byte
    // into 441 frames of 4 bytes, hence 1,764.
    struct Case {
        const char* what;
        int channels, rate, align, bits;
        uint32_t dataSize;
        bool playable;
    } cases[] = {
        {"16-bit mono", 1, 44100, 2, 16, 16, true},
        {"8-bit stereo", 2, 11025, 2, 8, 16, true},
        {"lowest rate", 1, 8000, 2, 16, 16, true},
        {"highest rate", 1, 200000, 2, 16, 16, true},
        {"rate too low", 1, 7999, 2, 16, 16, false},
        {"a 100 Hz file would grow 1,764 times", 1, 100, 1, 8, 16, false},
        {"rate too high", 1, 200001, 2, 16, 16, false},
        {"24-bit", 1, 44100, 3, 24, 15, false},
        {"no channels", 0, 44100, 0, 16, 16, false},
        {"three channels", 3, 44100, 6, 16, 12, false},
        {"alignment mismatch", 1, 44100, 4, 16, 16, false},
        {"less than a frame", 2, 44100, 4, 16, 3, false},
        {"empty data", 1, 44100, 2, 16, 0, false},
    };
    for (const Case& c : cases) {
        // The copy still points at the 16 bytes of the image, so no case may give a larger
        // dataSize.
        WaveFile wave = base;
        wave.channels = c.channels;
        wave.sampleRate = c.rate;
        wave.blockAlign = c.align;
        wave.bitsPerSample = c.bits;
        wave.dataSize = c.dataSize;
        EXPECT_EQ(isPlayableWave(wave), c.playable) << c.what;
        MixerSamples samples;
        bool converted = convertWaveToMixer(wave, &samples);
        EXPECT_EQ(converted, c.playable) << c.what;
        delete[] samples.frames;
    }
}

TEST(WaveFile, ConversionToTheDeviceFormat)
{
    // 16-bit stereo at the device rate is copied as it is.
    std::vector<int16_t> stereo = {100, -100, 200, -200, 300, -300};
    std::vector<uint8_t> image = encodeWave(stereo, 2, 44100, 16);
    WaveFile wave;
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
    MixerSamples samples;
    ASSERT_TRUE(convertWaveToMixer(wave, &samples));
    ASSERT_EQ(samples.frameCount, 3);
    EXPECT_EQ(std::vector<int16_t>(samples.frames, samples.frames + 6), stereo);
    delete[] samples.frames;

    // 8-bit mono at half the rate: both channels, twice the frames, the
    // midpoints interpolated.
    image = encodeWave({0, 1024 * 8, -1024 * 8}, 1, 22050, 8);
    ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
    ASSERT_TRUE(convertWaveToMixer(wave, &samples));
    ASSERT_EQ(samples.frameCount, 6);
    std::vector<int16_t> expected = {0, 0, 4096, 4096, 8192, 8192, 0, 0, -8192, -8192, -8192, -8192};
    EXPECT_EQ(std::vector<int16_t>(samples.frames, samples.frames + 12), expected);
    delete[] samples.frames;
}

TEST(WaveFile, ResamplingKeepsTheDuration)
{
    // The length is frames * 44100 / rate. 3 frames at 8000 Hz make 16.5 and become 17, and 1
    // frame at 200000 Hz makes 0.22 but still gives one frame.
    struct Case {
        int rate, sourceFrames, frames;
    } cases[] = {{11025, 11025, 44100}, {48000, 48000, 44100}, {8000, 3, 17}, {200000, 1, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> image = encodeWave(std::vector<int16_t>(c.sourceFrames, 5), 1, c.rate, 16);
        WaveFile wave;
        ASSERT_TRUE(readWaveFrom(image.data(), image.size(), &wave));
        MixerSamples samples;
        ASSERT_TRUE(convertWaveToMixer(wave, &samples)) << c.rate;
        EXPECT_EQ(samples.frameCount, c.frames) << c.rate;
        // The right sample of the last frame must still be 5, so the interpolation has not blended
        // in anything from beyond the source's end.
        EXPECT_EQ(samples.frames[2 * samples.frameCount - 1], 5) << c.rate;
        delete[] samples.frames;
    }
}
