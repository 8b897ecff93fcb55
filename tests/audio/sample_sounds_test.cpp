/*
 * Writes the sample sound set into the data directory and checks that it loads, can be heard and
 * is written identically each time. Sounds with an id are reached through the sound table, the
 * others are loaded by path.
 */
#include "tests/audio/audio_fixture.h"

#include "foundation/platform/data_path.h"
#include "tools/writers/sample_sounds.h"

using SampleSoundsTest = AudioTest;

static const char* interfaceSoundNames[] = {
    "sound/if_menu_select.wav", "sound/if_menu_cancel.wav", "sound/if_menu_move.wav",
    "sound/if_tunnel_select.wav", "sound/if_tunnel_in.wav", "sound/if_tunnel_out.wav",
    "sound/if_error.wav", "sound/if_negative.wav", "sound/if_arm_equip.wav", "sound/if_arm_equipslide.wav",
};

static int peakOf(SoundBuffer* buffer)
{
    int peak = 0;
    // frameCount counts stereo frames, so it is multiplied by the channels. Widening to int lets
    // -32768 have an absolute value.
    for (int i = 0; i < buffer->samples.frameCount * MIXER_CHANNELS; i++)
        peak = std::max(peak, std::abs((int)buffer->samples.frames[i]));
    return peak;
}

TEST_F(SampleSoundsTest, EverySoundLoadsAndIsHeard)
{
    ASSERT_TRUE(writeSampleSounds());
    ASSERT_EQ(initSoundTable("Data/Sound.dat", 100), 1);
    int ids[] = {9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 40, 42};
    for (int id : ids)
        EXPECT_NE(soundTable[id], nullptr) << "the game plays sound " << id;
    for (int i = 0; i < sampleSoundCount; i++) {
        const SampleSound& sound = sampleSounds[i];
        // A buffer with an id belongs to the table, which TearDown releases. One loaded by path
        // belongs to this loop and must be freed below, or its voices would fail the check in
        // TearDown.
        SoundBuffer* buffer = sound.id >= 0 ? soundTable[sound.id] : loadSoundBufferBy(sound.path);
        ASSERT_NE(buffer, nullptr) << sound.path;
        int peak = peakOf(buffer);
        EXPECT_GT(peak, 3000) << sound.path;
        // At most two seconds, which is 88200 frames at 44100 Hz.
        EXPECT_LE(buffer->samples.frameCount, 2 * MIXER_RATE) << sound.path;
        if (sound.id < 0)
            freeSoundBuffer(buffer);
    }
    for (const char* name : interfaceSoundNames)
        EXPECT_TRUE(dataFileExists(name)) << name;
}

TEST_F(SampleSoundsTest, TheSetIsTheSameEveryTime)
{
    ASSERT_TRUE(writeSampleSounds());
    std::vector<unsigned char> table, wave;
    ASSERT_TRUE(readWholeFile("Data/Sound.dat", table));
    ASSERT_TRUE(readWholeFile("sound/explosion_large.wav", wave));
    // The second run writes to the same paths, so the first run's bytes are read into memory
    // before it.
    ASSERT_TRUE(writeSampleSounds());
    std::vector<unsigned char> table2, wave2;
    ASSERT_TRUE(readWholeFile("Data/Sound.dat", table2));
    ASSERT_TRUE(readWholeFile("sound/explosion_large.wav", wave2));
    EXPECT_EQ(table, table2);
    EXPECT_EQ(wave, wave2);
}
