/*
 * Drives the mixer's voices directly and checks the samples that come out. The fixture builds a
 * constant stereo sound, hands it to voices from the global pool, and pulls output with
 * mixAudioInto, so no device or wave file takes part. A test makes the samples first, then
 * allocates, sets and starts a voice, and then mixes. Output is interleaved: index 2 * n is the
 * left sample of frame n and 2 * n + 1 the right.
 */
#include "tests/audio/audio_fixture.h"

// Voices straight on the mixer, over samples made here.
class MixerTest : public ::testing::Test {
protected:
    // The samples point into this vector, so it must not be refilled while a voice still plays
    // from it.
    std::vector<int16_t> frames;
    MixerSamples samples{};
    std::vector<int> voices;

    void makeSamples(int16_t left, int16_t right, int count)
    {
        frames.clear();
        for (int i = 0; i < count; i++) {
            frames.push_back(left);
            frames.push_back(right);
        }
        samples = {frames.data(), count};
    }

    int voice()
    {
        int v = allocateMixerVoice(&samples);
        EXPECT_GE(v, 0);
        voices.push_back(v);
        return v;
    }

    // The pool outlives each test, so voices are returned here, before the frames they play from
    // are destroyed with the fixture.
    void TearDown() override
    {
        for (int v : voices)
            freeMixerVoice(v);
    }

    static std::vector<int16_t> mix(int count)
    {
        std::vector<int16_t> out(count * MIXER_CHANNELS);
        mixAudioInto(out.data(), count);
        return out;
    }
};

TEST_F(MixerTest, VolumeIsAttenuationInHundredthsOfADecibelWithClamps)
{
    struct Case {
        int volume;
        double gain;
    } cases[] = {
        {0, 1.0}, {600, 1.0}, {-600, decibelsToGain(-600)}, {-2000, 0.1},
        {-6000, 0.001}, {-9999, decibelsToGain(-9999)}, {-10000, 0.0}, {-20000, 0.0},
    };
    makeSamples(30000, 30000, 4);
    int v = voice();
    for (const Case& c : cases) {
        setMixerVoiceVolume(v, c.volume);
        // Starting rewinds the voice. The sound has 4 frames and there are 8 cases, so without the
        // rewind the later ones would mix silence.
        startMixerVoice(v);
        std::vector<int16_t> out = mix(1);
        // The tolerance of 0.51 allows rounding to the nearest integer. At -9999 the exact value
        // is 0.3, so the output is already 0 there.
        EXPECT_NEAR(out[0], 30000 * c.gain, 0.51) << c.volume;
        EXPECT_EQ(out[0], out[1]) << c.volume;
    }
}

TEST_F(MixerTest, PanQuietensTheOtherSideOnly)
{
    struct Case {
        int pan;
        double left, right;
    } cases[] = {
        {0, 1, 1},
        {-1500, 1, decibelsToGain(-1500)},
        {1500, decibelsToGain(-1500), 1},
        {-10000, 1, 0},
        {10000, 0, 1},
        {25000, 0, 1}, // clamped to the right
    };
    makeSamples(20000, 20000, 4);
    int v = voice();
    // The volume is set once and must survive the restarts, with the pan's attenuation multiplied
    // on top: 20000 * 0.501 * 0.178 is about 1782 on the quieter side.
    setMixerVoiceVolume(v, -600);
    for (const Case& c : cases) {
        setMixerVoicePan(v, c.pan);
        startMixerVoice(v);
        std::vector<int16_t> out = mix(1);
        double gain = decibelsToGain(-600);
        EXPECT_NEAR(out[0], 20000 * gain * c.left, 0.51) << c.pan;
        EXPECT_NEAR(out[1], 20000 * gain * c.right, 0.51) << c.pan;
    }
}

TEST_F(MixerTest, VoicesAddUpClipAndStopAtTheirEnd)
{
    makeSamples(25000, -25000, 3);
    int a = voice(), b = voice();
    startMixerVoice(a);
    startMixerVoice(b);
    // The sum of 50000 does not fit 16 bits. Five frames are asked of three-frame sounds, so both
    // voices end inside this one mix.
    std::vector<int16_t> out = mix(5);
    // Two full voices clip at the sample range rather than wrap.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[4], 32767);
    EXPECT_EQ(out[6], 0); // frame 3: both ended
    EXPECT_FALSE(isMixerVoicePlaying(a));
    EXPECT_FALSE(isMixerVoicePlaying(b));
}

TEST_F(MixerTest, StartingAPlayingVoiceRestartsIt)
{
    frames = {100, 100, 200, 200, 300, 300, 400, 400};
    samples = {frames.data(), 4};
    int v = voice();
    startMixerVoice(v);
    std::vector<int16_t> first = mix(2);
    EXPECT_EQ(first[2], 200);
    // The voice stands at frame 2 here; without a rewind the next sample would be 300.
    startMixerVoice(v);
    std::vector<int16_t> again = mix(1);
    EXPECT_EQ(again[0], 100);
}

TEST_F(MixerTest, LongMixesCrossBlockBoundaries)
{
    makeSamples(1000, 2000, 1500);
    int v = voice();
    startMixerVoice(v);
    // 1500 frames of sound and 100 of silence come from one call; frame 1499 is the last one
    // heard.
    std::vector<int16_t> out = mix(1600);
    EXPECT_EQ(out[2 * 1499], 1000);
    EXPECT_EQ(out[2 * 1499 + 1], 2000);
    EXPECT_EQ(out[2 * 1500], 0);
}

TEST_F(MixerTest, AFullPoolRefusesAndFreedSlotsAreReused)
{
    makeSamples(1, 1, 1);
    std::vector<int> taken;
    int v;
    while ((v = allocateMixerVoice(&samples)) >= 0)
        taken.push_back(v);
    EXPECT_EQ((int)taken.size(), MIXER_VOICE_COUNT);
    freeMixerVoice(taken[17]);
    // Slot 17 of the list is the only free one, so the pool has to hand out the same index. The
    // list therefore still names each slot taken, and the loop below frees them all.
    EXPECT_EQ(allocateMixerVoice(&samples), taken[17]);
    for (int t : taken)
        freeMixerVoice(t);
    // Calls on free or invalid slots do nothing.
    startMixerVoice(taken[0]);
    startMixerVoice(-1);
    setMixerVoiceVolume(MIXER_VOICE_COUNT, 0);
    EXPECT_FALSE(isMixerVoicePlaying(taken[0]));
    EXPECT_EQ(mix(1)[0], 0);
}
