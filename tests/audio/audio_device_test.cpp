/*
 * Plays one sound through SDL's disk driver, which writes the mixed stream to a raw file, and then
 * measures that file. The environment variables must be set before the device is opened, and the
 * recording is read after the device is released. A second test names a driver SDL does not have,
 * so initialization fails and the sound calls run with soundAvailable at 0.
 */
#include "tests/audio/audio_fixture.h"

#include <SDL.h>
#include <cstdlib>

static std::vector<int16_t> readFrames(const std::string& path)
{
    std::vector<int16_t> samples;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return samples;
    int16_t chunk[4096];
    size_t got;
    // fread returns the number of whole samples, so a partly filled last chunk adds just what was
    // read.
    while ((got = fread(chunk, sizeof(int16_t), 4096, file)) > 0)
        samples.insert(samples.end(), chunk, chunk + got);
    fclose(file);
    return samples;
}

TEST(AudioDevice, APlayedSoundReachesTheDeviceWithItsLevelAndBalance)
{
    TempDataDir dir;
    std::string output = dir.path() + "/mixed.raw";
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    // 2205 samples at 22050 Hz last 0.1 s and become 4410 frames at 44100 Hz.
    ASSERT_TRUE(writeWaveFile("sound/level.wav", std::vector<int16_t>(2205, 20000), 1, 22050, 16));
    ASSERT_EQ(initDirectSoundBy(), 1) << SDL_GetError();
    EXPECT_EQ(soundAvailable, 1);

    SoundBuffer* buffer = loadSoundBufferBy("sound/level.wav");
    ASSERT_NE(buffer, nullptr);
    setSoundBufferVolumeBy(buffer, -600);
    EXPECT_EQ(playSoundBufferPannedBy(buffer, 1, -1500), 0);
    // Bounded only against a device that never runs; the sound lasts 0.1 s.
    for (int i = 0; i < 10000 && isSoundBufferPlaying(buffer); i++)
        SDL_Delay(1);
    EXPECT_FALSE(isSoundBufferPlaying(buffer));
    freeSoundBuffer(buffer);
    releaseDirectSound();
    EXPECT_EQ(soundAvailable, 0);

    std::vector<int16_t> samples = readFrames(output);
    int heard = 0;
    double left = 0, right = 0;
    // Comparing i + 1 with the size, not i with size() - 1, keeps an empty recording from wrapping
    // the unsigned value.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0)
            continue;
        heard++;
        left = samples[i];
        right = samples[i + 1];
    }
    EXPECT_EQ(heard, 4410) << "0.1 s at the device rate";
    EXPECT_NEAR(left, 20000 * decibelsToGain(-600), 1.0);
    ASSERT_GT(right, 0);
    // The pan of -1500 lowers just the right channel: about 10024 against 1782, a ratio of 5.62.
    EXPECT_NEAR(left / right, decibelsToGain(1500), 0.01);
}

TEST(AudioDevice, WithoutADeviceEveryCallIsHarmless)
{
    TempDataDir dir;
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    ASSERT_TRUE(writeWaveFile("sound/level.wav", std::vector<int16_t>(100, 20000), 1, 22050, 16));
    EXPECT_EQ(initDirectSoundBy(), 0);
    EXPECT_EQ(soundAvailable, 0);
    EXPECT_EQ(loadSoundBufferBy("sound/level.wav"), nullptr);
    // With soundAvailable at 1 the same missing table ends the program.
    EXPECT_EQ(initSoundTable("Data/Sound.dat", 100), 0) << "not even the missing table is reported";
    playSoundBy(1, 100);
    playSoundAtBy(1, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}, 100);
    playSoundFileBy("sound/level.wav", 100);
    EXPECT_FALSE(playSoundFileAsync("sound/level.wav"));
    releaseSoundTable();
    releaseDirectSound();
}
