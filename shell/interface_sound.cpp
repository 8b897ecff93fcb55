/*
 * Plays one interface sound at the current volume setting, and does nothing without a device, for
 * an index outside the table or for an empty entry.
 */
#include "shell/interface_sound.h"

#include "foundation/platform/sound_buffer.h"
#include "shell/interface_sounds.h"
#include "shell/startup.h"

void playInterfaceSound(int index)
{
    if (soundAvailable != 1 || index < 0 || index >= INTERFACE_SOUND_COUNT || !interfaceSounds[index])
        return;
    setSoundBufferVolumeBy(interfaceSounds[index], interfaceSoundVolume);
    playSoundBuffer(interfaceSounds[index]);
}
