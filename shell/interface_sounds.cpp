/*
 * Loads the interface's sound buffers into a shared table and frees them again. The table owns the
 * buffers, and playInterfaceSound reads it by index.
 */
#include "shell/interface_sounds.h"

#include "foundation/platform/sound_buffer.h"

SoundBuffer* interfaceSounds[INTERFACE_SOUND_COUNT];

// The position here is the index that callers pass, so new sounds go at the end.
const char* const interfaceSoundFiles[INTERFACE_SOUND_COUNT] = {
    "sound/if_menu_select.wav",   "sound/if_menu_cancel.wav", "sound/if_menu_move.wav",
    "sound/if_tunnel_select.wav", "sound/if_tunnel_in.wav",   "sound/if_tunnel_out.wav",
    "sound/if_error.wav",         "sound/if_negative.wav",    "sound/if_arm_equip.wav",
    "sound/if_arm_equipslide.wav"};

void loadInterfaceSounds()
{
    for (int i = 0; i < INTERFACE_SOUND_COUNT; i++)
        interfaceSounds[i] = loadSoundBufferBy(interfaceSoundFiles[i]);
}

void freeInterfaceSounds()
{
    for (SoundBuffer*& sound : interfaceSounds) {
        freeSoundBuffer(sound);
        // Emptying the entry makes playInterfaceSound skip it instead of using a freed buffer.
        sound = nullptr;
    }
}
