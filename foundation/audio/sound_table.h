#pragma once

#include "foundation/math/vector.h"
#include "foundation/platform/sound_buffer.h"

#include <cstdint>

enum { SOUND_TABLE_SIZE = 400, SOUND_PATH_SIZE = 256, FILE_SOUND_COUNT = 16 };

extern SoundBuffer* soundTable[SOUND_TABLE_SIZE]; // by sound id; null where none is loaded
extern int masterVolume; // -1000..0, from the effect volume

// Loads "Data/Sound.dat" (records of id and WAV path, every byte rotated). 0
// while no device is open; a missing file is a fatal report.
int initSoundTable(const char* path, int volume);
void releaseSoundTable();
void setSoundVolumeBy(int volume); // 0..100

// The attenuation of a play at `percent` of the master volume.
int soundVolumeForPercent(int percent);

void playSoundBy(int id, int percent);
// Louder as the source nears the listener, silent from `maxDistance` on;
// panned by the side the source lies on (reversed by the stereo setting).
void playSoundAtBy(int id, const Vec3& source, const Vec3& listener, const Vec3& listenerDirection,
                   float maxDistance);
// Loads a WAV, plays it once and lets it go when it has finished (at the next
// request; with FILE_SOUND_COUNT still playing, the oldest is cut).
void playSoundFileBy(const char* path, int percent);
void releaseFileSounds(); // stops and frees them all
