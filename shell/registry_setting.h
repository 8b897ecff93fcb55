#pragma once

#include "shell/settings.h"

// The player name and hosted-game setting of the online lobby. The registry
// key "HKEY_USERS\.DEFAULT\SOFTWARE\VemoArena\Character" lives as a small text
// file in the data directory, rewritten whole.

enum { REGISTRY_NAME_SIZE = 30 };

extern char registryName[REGISTRY_NAME_SIZE];
extern GameSetting registryGameSetting;

extern const char* const registryFileName;

// Start-up: defaults, then the stored values; a missing key is created whole
// and a missing value is added with its default.
void loadCharacterRegistry();

// The online lobby's write of all eight values; does nothing when the key
// does not exist.
void writeCharacterRegistry();
