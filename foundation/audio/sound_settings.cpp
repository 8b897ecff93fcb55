/*
 * The one shared instance, all zero until something fills it.
 */
#include "foundation/audio/sound_settings.h"

SoundSettings soundSettings;
