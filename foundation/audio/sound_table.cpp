/*
 * Plays sounds from two stores: a table indexed by id, loaded in one go from a data file, and a
 * small ring of sounds loaded on request. Both turn a percentage into an attenuation through the
 * master volume, which is read at each play, so changing it affects later plays and not the sounds
 * already started. Loading and playing do nothing while no sound device is available.
 */
#include "foundation/audio/sound_table.h"

#include "foundation/audio/sound_settings.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cstdio>
#include <cstring>

static ErrorReporter soundReporter("Sound");

SoundBuffer* soundTable[SOUND_TABLE_SIZE];
int masterVolume;

// Sounds of `playSoundFileBy`, kept until their voice has finished.
static SoundBuffer* fileSounds[FILE_SOUND_COUNT];
// The place the next file sound takes. Places are filled in turn, so a sound still held there is
// the oldest.
static int fileSoundNext;

static bool isSoundId(int id)
{
    return id >= 0 && id < SOUND_TABLE_SIZE;
}

// One record: false at the end of the table (a negative id or the end of
// the file). The path is always terminated.
static bool readSoundRecord(FILE* file, int32_t* id, char* path)
{
    uint8_t idBytes[4];
    if (readRotatedFrom(idBytes, 1, 4, file) != 4)
        return false;
    ByteReader reader(idBytes, 4);
    *id = reader.i32();
    if (*id < 0)
        return false;
    // A record cut short ends the table, and its id is dropped.
    if (readRotatedFrom(path, 1, SOUND_PATH_SIZE, file) != SOUND_PATH_SIZE)
        return false;
    path[SOUND_PATH_SIZE - 1] = 0;
    return true;
}

int initSoundTable(const char* path, int volume)
{
    if (!soundAvailable)
        return 0;
    // Frees the sounds of an earlier call, so the table can be loaded again.
    releaseSoundTable();
    setSoundVolumeBy(volume);
    FILE* file = openDataFile(path, "rb");
    if (!file)
        soundReporter.reportTerminationBy("can't open file %s - initSoundTable()", path);
    int32_t id;
    char soundPath[SOUND_PATH_SIZE];
    while (readSoundRecord(file, &id, soundPath)) {
        // The whole record has been read by now, so skipping a bad id keeps the file at the next
        // record.
        if (!isSoundId(id))
            continue;
        // A repeated id replaces the sound loaded before it.
        freeSoundBuffer(soundTable[id]);
        soundTable[id] = loadSoundBufferBy(soundPath);
    }
    fclose(file);
    return 1;
}

void releaseSoundTable()
{
    if (!soundAvailable)
        return;
    for (int i = 0; i < SOUND_TABLE_SIZE; i++) {
        freeSoundBuffer(soundTable[i]);
        soundTable[i] = nullptr;
    }
}

void setSoundVolumeBy(int volume)
{
    // Maps 0..100 onto -1000..0: 50 gives (5000 - 10000) * 0.1 = -500.
    if (volume < 0)
        masterVolume = -1000;
    else if (volume > 100)
        masterVolume = 0;
    else
        masterVolume = (int)((volume * 100 - 10000) * 0.1);
}

int soundVolumeForPercent(int percent)
{
    if (percent < 0)
        return -1000;
    if (percent > 100)
        return masterVolume;
    // Scales the distance above -10000: with a master volume of -500, 100 percent gives 9500 -
    // 10000 = -500 and 50 percent gives 4750 - 10000 = -5250.
    return (int)(percent * 0.01 * (masterVolume + 10000)) - 10000;
}

void playSoundBy(int id, int percent)
{
    if (!soundAvailable || !isSoundId(id) || !soundTable[id])
        return;
    setSoundBufferVolumeBy(soundTable[id], soundVolumeForPercent(percent));
    playSoundBuffer(soundTable[id]);
}

void playSoundAtBy(int id, const Vec3& source, const Vec3& listener, const Vec3& listenerDirection,
                   float maxDistance)
{
    if (!soundAvailable || !isSoundId(id) || !soundTable[id])
        return;
    Vec3 offset = source - listener;
    float distance = offset.length();
    // Written as a negation so that a NaN distance is also refused.
    if (!(distance < maxDistance) || maxDistance <= 0)
        return;
    // Falls off linearly: halfway to the limit with a master volume of 0 gives 5000 - 10000 =
    // -5000.
    int volume = (int)((1 - distance / maxDistance) * (masterVolume + 10000)) - 10000;
    setSoundBufferVolumeBy(soundTable[id], volume < 0 ? volume : 0);
    // The cross product with the vertical axis is a level vector at right angles to the source.
    // Its dot product with the listening direction is 0 for a source straight ahead and changes
    // sign with the side.
    Vec3 side = crossProduct(offset, unitVectorY);
    side.normalize();
    int pan = (int)(1500 * dotProduct(side, listenerDirection));
    if (soundSettings.stereoReverse)
        pan = -pan;
    playSoundBufferPannedBy(soundTable[id], pan <= 0 ? 1 : 2, pan);
}

static void releaseFinishedFileSounds()
{
    for (int i = 0; i < FILE_SOUND_COUNT; i++) {
        if (fileSounds[i] && !isSoundBufferPlaying(fileSounds[i])) {
            freeSoundBuffer(fileSounds[i]);
            fileSounds[i] = nullptr;
        }
    }
}

void playSoundFileBy(const char* path, int percent)
{
    if (!soundAvailable || !path)
        return;
    releaseFinishedFileSounds();
    char bounded[SOUND_PATH_SIZE];
    snprintf(bounded, sizeof(bounded), "%s", path);
    SoundBuffer* buffer = loadSoundBufferBy(bounded);
    // A failed load returns before the ring is touched, so it cuts no playing sound.
    if (!buffer)
        return;
    setSoundBufferVolumeBy(buffer, soundVolumeForPercent(percent));
    playSoundBuffer(buffer);
    // With every place taken, the oldest sound gives way.
    freeSoundBuffer(fileSounds[fileSoundNext]);
    fileSounds[fileSoundNext] = buffer;
    fileSoundNext = (fileSoundNext + 1) % FILE_SOUND_COUNT;
}

// The next place needs no reset, because the ring is empty and can start anywhere.
void releaseFileSounds()
{
    for (int i = 0; i < FILE_SOUND_COUNT; i++) {
        freeSoundBuffer(fileSounds[i]);
        fileSounds[i] = nullptr;
    }
}
