#pragma once

struct SoundBuffer;

// The interface's sounds by index (played with playInterfaceSound): 0 select,
// 1 cancel, 2 move, 3 tunnel select, 4 tunnel in, 5 tunnel out, 6 error,
// 7 negative, 8 arm equip, 9 arm equip slide. A null entry plays nothing.
enum { INTERFACE_SOUND_COUNT = 10 };

extern SoundBuffer* interfaceSounds[INTERFACE_SOUND_COUNT];
extern const char* const interfaceSoundFiles[INTERFACE_SOUND_COUNT];

void loadInterfaceSounds(); // once the audio device plays
void freeInterfaceSounds(); // at shutdown
