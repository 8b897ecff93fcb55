#pragma once

#include "world/character_profile.h"

#include <cstdint>

// The game's fixed tables read at start-up from the data folder. A missing or
// wrong file shows its box (caption "ERROR") and ends the program with -1.

enum {
    MAP_CAPACITY = 100,
    MAP_NAME_SIZE = 32,
    MAP_DESCRIPTION_SIZE = 80,
    SKIRMISH_CAPACITY = 15,
    SKIRMISH_ROW_SIZE = 8,
    LABEL_SIZE = 20,
    PLAYER_COLOR_COUNT = 3,
    ROOM_OPTION_COUNT = 2,
    PLAY_TYPE_COUNT = 6
};

// One single-player stage.
struct SkirmishInfo {
    int32_t reserved0;
    int32_t secondRowCount; // 0..8
    int32_t secondRowFaces[SKIRMISH_ROW_SIZE]; // characterProfiles rows
    int32_t firstRowCount; // 0..8
    int32_t firstRowFaces[SKIRMISH_ROW_SIZE];
    int32_t playType; // 0..5
    int32_t timeLimit; // minutes, 0 none
    int32_t fragLimit; // 0 none
    int32_t reserved1;
};

extern char mapNames[MAP_CAPACITY][MAP_NAME_SIZE];
extern char mapDescriptions[MAP_CAPACITY][MAP_DESCRIPTION_SIZE];
extern int32_t mapCount;
extern SkirmishInfo skirmishInfos[SKIRMISH_CAPACITY];
extern int32_t skirmishCount;
extern char playerColorNames[PLAYER_COLOR_COUNT][LABEL_SIZE];
extern char roomOptionNames[ROOM_OPTION_COUNT][LABEL_SIZE];
extern char playTypeNames[PLAY_TYPE_COUNT][LABEL_SIZE];

void loadCharacterProfiles(); // "profkor.dat" (language 1) or "profeng.dat"
void loadMapInfo(); // "mapinfo.dat"
void loadSkirmishInfo(); // "skirmish.dat"
void copyInterfaceTexts(); // label copies out of the message table

// Map texts are stored with every byte before the terminator complemented.
// Works in place on a field of `size` bytes and leaves it terminated.
void complementString(char* text, int size);
