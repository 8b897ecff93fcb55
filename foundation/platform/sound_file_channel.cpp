/*
 * Holds at most one loaded sound, freeing the old one before loading the next, so a failed load
 * leaves the channel silent.
 */
#include "foundation/platform/sound_file_channel.h"

#include "foundation/platform/sound_buffer.h"

static SoundBuffer* channelSound;

bool playSoundFileAsync(const char* path)
{
    stopSoundFile();
    channelSound = loadSoundBufferBy(path);
    if (!channelSound)
        return false;
    playSoundBuffer(channelSound);
    return true;
}

void stopSoundFile()
{
    freeSoundBuffer(channelSound);
    channelSound = nullptr;
}
