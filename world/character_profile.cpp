/*
 * Holds the one shared profile table, zeroed until it is filled.
 */
#include "world/character_profile.h"

CharacterProfile characterProfiles[CHARACTER_PROFILE_COUNT];
