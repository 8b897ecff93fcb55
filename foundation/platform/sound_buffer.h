#pragma once

#include "foundation/platform/audio_mixer.h"

#include <cstdint>

enum { SOUND_VOICE_COUNT = 8 };

// One loaded sound: eight voices over one sample block, used in turn, so a
// sound can overlap itself up to eight times.
struct SoundBuffer {
    MixerSamples samples;
    int32_t voices[SOUND_VOICE_COUNT]; // mixer voices
    int32_t next; // the voice that plays next, 0..7
    int32_t panKind[SOUND_VOICE_COUNT]; // per voice: kind of the last pan given
    int32_t pan[SOUND_VOICE_COUNT];
};

extern int soundAvailable; // 1 once the audio device plays

// Opens the audio device. 0 leaves the program silent and every sound call
// harmless.
int initDirectSoundBy();
void releaseDirectSound();

// Null when the file is missing or damaged, or while no device is open.
SoundBuffer* loadSoundBufferBy(const char* path);
void freeSoundBuffer(SoundBuffer* buffer);

// Plays the current voice once from its start and advances `next`; returns the
// new `next`.
int playSoundBuffer(SoundBuffer* buffer);
// Volume in hundredths of a decibel (0 loudest, -10000 silent) on the current voice.
void setSoundBufferVolumeBy(SoundBuffer* buffer, int volume);
// Kind 1 or 2 stores the pan (-10000..10000) for the current voice; then that
// voice plays with its stored pan and `next` advances. 1 for a pan out of range.
int playSoundBufferPannedBy(SoundBuffer* buffer, int kind, int pan);

// True while any voice of the buffer is playing.
bool isSoundBufferPlaying(const SoundBuffer* buffer);
