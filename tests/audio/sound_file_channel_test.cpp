/*
 * Checks that the file channel holds one sound at a time and gives its voices back when it is
 * replaced or stopped, or when the next file cannot be played.
 */
#include "tests/audio/audio_fixture.h"

using SoundFileChannelTest = AudioTest;

TEST_F(SoundFileChannelTest, ANewFileReplacesTheOnePlaying)
{
    writeLevelWave("scene/one.wav", 1000, 500);
    writeLevelWave("scene/two.wav", 2000, 500);
    ASSERT_TRUE(playSoundFileAsync("scene/one.wav"));
    EXPECT_EQ(mix(10)[0], 1000);
    ASSERT_TRUE(playSoundFileAsync("scene\\TWO.WAV"));
    EXPECT_EQ(mix(1)[0], 2000) << "only the new file is heard";
    // One loaded sound takes SOUND_VOICE_COUNT voices, so this count shows the first file's were
    // freed.
    EXPECT_EQ(voicesInUse(), SOUND_VOICE_COUNT);

    // A file that cannot be played still stops the one before it.
    EXPECT_FALSE(playSoundFileAsync("scene/missing.wav"));
    EXPECT_EQ(mix(1)[0], 0);
    EXPECT_EQ(voicesInUse(), 0);

    ASSERT_TRUE(playSoundFileAsync("scene/one.wav"));
    stopSoundFile();
    EXPECT_EQ(mix(1)[0], 0);
    // Stopping with nothing playing is allowed.
    stopSoundFile();
}

TEST_F(SoundFileChannelTest, SilentWithoutADevice)
{
    writeLevelWave("scene/one.wav", 1000, 500);
    soundAvailable = 0;
    EXPECT_FALSE(playSoundFileAsync("scene/one.wav"));
    soundAvailable = 1;
    EXPECT_EQ(voicesInUse(), 0);
}
