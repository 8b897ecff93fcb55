/*
 * Mixes a fixed table of voices into 16-bit stereo, either on SDL's audio thread or straight into
 * a caller's buffer. The functions that change a voice hold the device lock, which SDL also holds
 * while the callback runs, so a mix does not see a half-written slot. A slot is taken by giving it
 * samples and is heard once it is started; the mix then advances its position and stops it after
 * the last frame. mixAudioInto takes no lock itself.
 */
#include "foundation/platform/audio_mixer.h"

#include <SDL.h>
#include <cmath>
#include <cstring>

MixerVoice mixerVoices[MIXER_VOICE_COUNT];

static SDL_AudioDeviceID audioDevice;
// Limits the mix to the front of the table: with slots 0 and 5 taken it is 6, and freeing slot 5
// brings it down to 1.
static int voiceHighWater; // no slot at or above it is in use

enum { MIX_BLOCK = 512 };

// Without a device there is no other thread, so there is nothing to lock.
static void lockMixer()
{
    if (audioDevice)
        SDL_LockAudioDevice(audioDevice);
}

static void unlockMixer()
{
    if (audioDevice)
        SDL_UnlockAudioDevice(audioDevice);
}

static bool isVoiceInUse(int voice)
{
    return voice >= 0 && voice < MIXER_VOICE_COUNT && mixerVoices[voice].samples;
}

static void SDLCALL audioCallback(void*, Uint8* stream, int length)
{
    // SDL gives the length in bytes; a stereo frame takes 4, so 4096 bytes ask for 1024 frames.
    mixAudioInto((int16_t*)stream, length / (int)(MIXER_CHANNELS * sizeof(int16_t)));
}

bool openAudioDevice()
{
    // A repeated open takes no second reference on the subsystem, so the one quit in
    // closeAudioDevice balances it.
    if (audioDevice)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want;
    memset(&want, 0, sizeof(want));
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIXER_CHANNELS;
    want.samples = 1024;
    want.callback = audioCallback;
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // callback always sees our format.
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audioDevice) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts to run only after this call.
    SDL_PauseAudioDevice(audioDevice, 0);
    return true;
}

void closeAudioDevice()
{
    if (!audioDevice)
        return;
    // Closing ends the callback before the handle is cleared. Voices keep their slots and can
    // still be mixed into memory.
    SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool isAudioDeviceOpen()
{
    return audioDevice != 0;
}

int allocateMixerVoice(const MixerSamples* samples)
{
    if (!samples)
        return -1;
    lockMixer();
    int found = -1;
    for (int i = 0; i < MIXER_VOICE_COUNT; i++) {
        if (!mixerVoices[i].samples) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        mixerVoices[found] = {samples, 0, 0, MIXER_VOLUME_MAX, 0};
        if (found >= voiceHighWater)
            voiceHighWater = found + 1;
    }
    unlockMixer();
    return found;
}

void freeMixerVoice(int voice)
{
    if (!isVoiceInUse(voice))
        return;
    lockMixer();
    mixerVoices[voice] = {};
    // Steps over all free slots at the top, since lower ones may have been freed earlier without
    // moving the mark.
    while (voiceHighWater > 0 && !mixerVoices[voiceHighWater - 1].samples)
        voiceHighWater--;
    unlockMixer();
}

void startMixerVoice(int voice)
{
    if (!isVoiceInUse(voice))
        return;
    lockMixer();
    mixerVoices[voice].position = 0;
    mixerVoices[voice].playing = 1;
    unlockMixer();
}

void stopMixerVoice(int voice)
{
    if (!isVoiceInUse(voice))
        return;
    lockMixer();
    // The position stays, but startMixerVoice rewinds it, so a stop is no pause.
    mixerVoices[voice].playing = 0;
    unlockMixer();
}

static int clampInt(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

void setMixerVoiceVolume(int voice, int volume)
{
    if (!isVoiceInUse(voice))
        return;
    lockMixer();
    mixerVoices[voice].volume = clampInt(volume, MIXER_VOLUME_MIN, MIXER_VOLUME_MAX);
    unlockMixer();
}

void setMixerVoicePan(int voice, int pan)
{
    if (!isVoiceInUse(voice))
        return;
    lockMixer();
    mixerVoices[voice].pan = clampInt(pan, MIXER_PAN_LEFT, MIXER_PAN_RIGHT);
    unlockMixer();
}

bool isMixerVoicePlaying(int voice)
{
    if (!isVoiceInUse(voice))
        return false;
    lockMixer();
    bool playing = mixerVoices[voice].playing != 0;
    unlockMixer();
    return playing;
}

float attenuationGain(int volume)
{
    if (volume <= MIXER_VOLUME_MIN)
        return 0.0f;
    // Amplitude falls tenfold every 20 decibels, which is 2000 hundredths: -2000 gives 0.1 and
    // -600 about 0.5.
    return powf(10.0f, (float)volume / 2000.0f);
}

// Pan attenuates one side only, by its magnitude in hundredths of a decibel;
// the other side keeps the voice's volume.
static void addVoiceInto(MixerVoice& voice, float* left, float* right, int count)
{
    float gain = attenuationGain(voice.volume);
    // A pan of 1000 multiplies the left side by about 0.32 and leaves the right at the voice's
    // gain.
    float leftGain = voice.pan > 0 ? gain * attenuationGain(-voice.pan) : gain;
    float rightGain = voice.pan < 0 ? gain * attenuationGain(voice.pan) : gain;
    int available = voice.samples->frameCount - voice.position;
    // The end of a sound may fill only part of a block: with 100 frames left and 512 asked for,
    // 100 are added.
    int frames = count < available ? count : available;
    const int16_t* source = voice.samples->frames + (size_t)voice.position * MIXER_CHANNELS;
    for (int i = 0; i < frames; i++) {
        left[i] += source[2 * i] * leftGain;
        right[i] += source[2 * i + 1] * rightGain;
    }
    voice.position += frames;
    if (voice.position >= voice.samples->frameCount)
        voice.playing = 0;
}

static int16_t toSample(float value)
{
    // Limits the sum after rounding, so 40000 becomes 32767 instead of wrapping to a negative
    // sample.
    long rounded = lrintf(value);
    return (int16_t)(rounded < -32768 ? -32768 : rounded > 32767 ? 32767 : rounded);
}

void mixAudioInto(int16_t* out, int frameCount)
{
    // Float sums let several loud voices pass the 16-bit range until the final clamp. A request
    // for 1024 frames runs as two blocks of 512.
    float left[MIX_BLOCK], right[MIX_BLOCK];
    while (frameCount > 0) {
        int count = frameCount < MIX_BLOCK ? frameCount : MIX_BLOCK;
        memset(left, 0, sizeof(float) * count);
        memset(right, 0, sizeof(float) * count);
        for (int v = 0; v < voiceHighWater; v++) {
            if (mixerVoices[v].samples && mixerVoices[v].playing)
                addVoiceInto(mixerVoices[v], left, right, count);
        }
        for (int i = 0; i < count; i++) {
            out[2 * i] = toSample(left[i]);
            out[2 * i + 1] = toSample(right[i]);
        }
        out += count * MIXER_CHANNELS;
        frameCount -= count;
    }
}
