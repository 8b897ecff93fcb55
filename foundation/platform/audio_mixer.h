#pragma once

#include <cstdint>

// Our counterpart of the sound card's secondary buffers: one SDL audio device at
// 44,100 Hz, 16-bit stereo, and a fixed pool of voices mixed in its callback.
// Sample data is converted to the device format once, when a sound is loaded,
// so mixing never resamples. The game thread changes voices under the device
// lock; the callback is the only other thread. Without a device the same pool
// mixes into memory (`mixAudioInto`).

enum {
    MIXER_RATE = 44100,
    MIXER_CHANNELS = 2,
    MIXER_VOICE_COUNT = 4096,
    MIXER_MAX_FRAMES = 1 << 26, // about 25 minutes; larger sounds are refused
    MIXER_VOLUME_MIN = -10000, // hundredths of a decibel: silence
    MIXER_VOLUME_MAX = 0,
    MIXER_PAN_LEFT = -10000,
    MIXER_PAN_RIGHT = 10000
};

// Frames in the device format, shared by every voice that plays them.
struct MixerSamples {
    int16_t* frames; // interleaved left, right
    int32_t frameCount;
};

struct MixerVoice {
    const MixerSamples* samples; // null while the slot is free
    int32_t position; // next frame to mix
    int32_t playing;
    int32_t volume; // hundredths of a decibel, MIXER_VOLUME_MIN..MIXER_VOLUME_MAX
    int32_t pan; // negative quietens the right channel, positive the left
};

extern MixerVoice mixerVoices[MIXER_VOICE_COUNT];

bool openAudioDevice(); // initialises SDL audio; false leaves everything silent
void closeAudioDevice();
bool isAudioDeviceOpen();

// A voice over shared samples, stopped, at full volume and centred; -1 when the
// pool is full.
int allocateMixerVoice(const MixerSamples* samples);
void freeMixerVoice(int voice);
void startMixerVoice(int voice); // from the first frame, also when it already plays
void stopMixerVoice(int voice);
void setMixerVoiceVolume(int voice, int volume); // clamped to the volume range
void setMixerVoicePan(int voice, int pan); // clamped to the pan range
bool isMixerVoicePlaying(int voice);

// Amplitude factor of an attenuation in hundredths of a decibel (0 at the minimum).
float attenuationGain(int volume);

// The callback's work: every playing voice added into `frameCount` stereo frames.
void mixAudioInto(int16_t* out, int frameCount);
