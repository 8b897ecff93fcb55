#pragma once

#include "foundation/platform/audio_mixer.h"
#include "foundation/platform/sound_buffer.h"
#include "foundation/platform/sound_file_channel.h"
#include "foundation/audio/sound_table.h"
#include "tests/support/test_support.h"
#include "tools/writers/wave_writer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Sound calls without a device: the layer believes it is available and the
// tests pull the mix into memory themselves.
class AudioTest : public ::testing::Test {
protected:
    TempDataDir dir;

    void SetUp() override
    {
        soundAvailable = 1;
        setSoundVolumeBy(100);
    }

    void TearDown() override
    {
        releaseSoundTable();
        releaseFileSounds();
        stopSoundFile();
        soundAvailable = 0;
        EXPECT_EQ(voicesInUse(), 0) << "a sound kept its voices";
    }

    static int voicesInUse()
    {
        int count = 0;
        for (const MixerVoice& voice : mixerVoices)
            count += voice.samples != nullptr;
        return count;
    }

    // A mono 44.1 kHz WAV holding one value, so mixed levels are exact.
    static void writeLevelWave(const std::string& name, int16_t level, int frames)
    {
        ASSERT_TRUE(writeWaveFile(name, std::vector<int16_t>(frames, level), 1, MIXER_RATE, 16));
    }

    static std::vector<int16_t> mix(int frames)
    {
        std::vector<int16_t> out(frames * MIXER_CHANNELS);
        mixAudioInto(out.data(), frames);
        return out;
    }
};

inline double decibelsToGain(double hundredths)
{
    return pow(10.0, hundredths / 2000.0);
}
