/*
 * Loads WAV files into buffers that own their converted samples and a fixed set of mixer voices,
 * and plays those voices in rotation. Loading checks the path, reads and parses the file, converts
 * it to the mixer's format and then takes the voices; a failure on the way undoes what was already
 * made. `next` ties the play calls together: volume and pan go to the voice it names, and starting
 * that voice moves it on.
 */
#include "foundation/platform/sound_buffer.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/message_box.h"
#include "foundation/platform/sound_file_channel.h"
#include "foundation/platform/wave_file.h"

#include <cstring>
#include <vector>

int soundAvailable;

int initDirectSoundBy()
{
    if (!openAudioDevice())
        return 0;
    soundAvailable = 1;
    return 1;
}

// The sound file channel goes with the device; the sound table's own sounds
// are released by their owner first.
void releaseDirectSound()
{
    // Runs before the device closes, because stopping the channel gives its voices back to the
    // mixer.
    stopSoundFile();
    closeAudioDevice();
    soundAvailable = 0;
}

// Sound paths come from data files and peers' zone names: they stay inside
// the data directory (relative, no ".." part, no drive).
static bool isSafeSoundPath(const char* path)
{
    if (!path || !*path || path[0] == '/' || path[0] == '\\' || strchr(path, ':'))
        return false;
    const char* part = path;
    while (*part) {
        // Each part between separators is judged whole: "a/../b" is refused at its second part,
        // while "a..b" is a single part of four characters and passes.
        size_t length = strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part += length;
        if (*part)
            part++;
    }
    return true;
}

static void freeVoices(SoundBuffer* buffer)
{
    for (int i = 0; i < SOUND_VOICE_COUNT; i++) {
        freeMixerVoice(buffer->voices[i]);
        buffer->voices[i] = -1;
    }
}

// Every voice shares the one sample block; a full pool fails the creation.
static bool createVoices(SoundBuffer* buffer)
{
    // All slots are marked empty first. They hold 0 from the loader's memset, and 0 counts as a
    // valid voice, so cleaning up after a partial failure would otherwise free a voice this buffer
    // never got.
    for (int i = 0; i < SOUND_VOICE_COUNT; i++)
        buffer->voices[i] = -1;
    for (int i = 0; i < SOUND_VOICE_COUNT; i++) {
        buffer->voices[i] = allocateMixerVoice(&buffer->samples);
        if (buffer->voices[i] < 0) {
            freeVoices(buffer);
            return false;
        }
    }
    return true;
}

SoundBuffer* loadSoundBufferBy(const char* path)
{
    if (!soundAvailable || !isSafeSoundPath(path))
        return nullptr;
    std::vector<unsigned char> image;
    if (!readWholeFile(path, image))
        return nullptr;
    // `wave` points into `image`, so `image` must live until the conversion has made its own copy
    // of the samples.
    WaveFile wave;
    if (!readWaveFrom(image.data(), image.size(), &wave))
        return nullptr;
    SoundBuffer* buffer = new SoundBuffer;
    memset(buffer, 0, sizeof(*buffer));
    // A failed conversion leaves `frames` null and a failed `createVoices` has already returned
    // its voices, so only the samples and the buffer remain to be deleted.
    if (!convertWaveToMixer(wave, &buffer->samples) || !createVoices(buffer)) {
        delete[] buffer->samples.frames;
        delete buffer;
        showMessageBox("SoundBuffer create error", "Error");
        return nullptr;
    }
    return buffer;
}

void freeSoundBuffer(SoundBuffer* buffer)
{
    if (!buffer)
        return;
    // The voices were allocated over this buffer's samples, so they go before the memory does.
    freeVoices(buffer);
    delete[] buffer->samples.frames;
    delete buffer;
}

static void advanceVoice(SoundBuffer* buffer)
{
    buffer->next = (buffer->next + 1) % SOUND_VOICE_COUNT;
}

int playSoundBuffer(SoundBuffer* buffer)
{
    if (!buffer)
        return 0;
    startMixerVoice(buffer->voices[buffer->next]);
    advanceVoice(buffer);
    return buffer->next;
}

void setSoundBufferVolumeBy(SoundBuffer* buffer, int volume)
{
    if (!buffer)
        return;
    // Reaches only the voice that the next play call will start, so it must be called before
    // playing; sounds already started keep their volume.
    setMixerVoiceVolume(buffer->voices[buffer->next], volume);
}

int playSoundBufferPannedBy(SoundBuffer* buffer, int kind, int pan)
{
    if (!buffer)
        return 0;
    if (pan < MIXER_PAN_LEFT || pan > MIXER_PAN_RIGHT)
        return 1;
    int voice = buffer->next;
    buffer->panKind[voice] = kind;
    // Any other kind ignores the given pan and reuses the one this voice stored last, 0 if there
    // was none. The range check above still applies to it.
    if (kind == 1 || kind == 2)
        buffer->pan[voice] = pan;
    setMixerVoicePan(buffer->voices[voice], buffer->pan[voice]);
    startMixerVoice(buffer->voices[voice]);
    advanceVoice(buffer);
    return 0;
}

bool isSoundBufferPlaying(const SoundBuffer* buffer)
{
    if (!buffer)
        return false;
    for (int i = 0; i < SOUND_VOICE_COUNT; i++) {
        if (isMixerVoicePlaying(buffer->voices[i]))
            return true;
    }
    return false;
}
