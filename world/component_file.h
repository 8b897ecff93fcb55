#pragma once

#include "world/actor_info.h"

#include <cstdint>

// Readers of the part tables "Data/Component.dat" and the item kinds
// "Data/Item.dat". Both files hold an int32 version stored plain, then every
// byte rotated. Any damage is a fatal "class Stage" report naming the file;
// a record whose part indexes lie outside its own models is refused with a
// report naming the record, since those indexes reach arrays every frame.

// Where the six tables go: COMPONENT_TABLE_SIZE places each, with counts.
struct ActorComponentTables {
    ActorHeadInfo* headInfos;
    int32_t* headInfoCount;
    ActorChestInfo* chestInfos;
    int32_t* chestInfoCount;
    ActorArmInfo* armInfos;
    int32_t* armInfoCount;
    ActorLegInfo* legInfos;
    int32_t* legInfoCount;
    ActorBoosterInfo* boosterInfos;
    int32_t* boosterInfoCount;
    ActorItemInfo* itemInfos;
    int32_t* itemInfoCount;
};

// The six tables kept together, each followed by its count, as the Stage
// lays them out; about 300 KB.
struct ActorComponentStorage {
    ActorHeadInfo headInfos[COMPONENT_TABLE_SIZE];
    int32_t headInfoCount = 0;
    ActorChestInfo chestInfos[COMPONENT_TABLE_SIZE];
    int32_t chestInfoCount = 0;
    ActorArmInfo armInfos[COMPONENT_TABLE_SIZE];
    int32_t armInfoCount = 0;
    ActorLegInfo legInfos[COMPONENT_TABLE_SIZE];
    int32_t legInfoCount = 0;
    ActorBoosterInfo boosterInfos[COMPONENT_TABLE_SIZE];
    int32_t boosterInfoCount = 0;
    ActorItemInfo itemInfos[COMPONENT_TABLE_SIZE];
    int32_t itemInfoCount = 0;

    ActorComponentTables tables()
    {
        return {headInfos, &headInfoCount, chestInfos,   &chestInfoCount,   armInfos,  &armInfoCount,
                legInfos,  &legInfoCount,  boosterInfos, &boosterInfoCount, itemInfos, &itemInfoCount};
    }
};

enum { COMPONENT_FILE_VERSION = 2055, ITEM_FILE_VERSION = 1552 };

// Told "read ActorHeadInfo" .. "read ActorItemInfo" before each table; may be none.
typedef void (*ComponentProgressFunction)(const char* text);

void readActorComponentInfoFrom(const char* path, const ActorComponentTables& tables,
                                ComponentProgressFunction progress);
// Fills ITEM_INFO_TABLE_SIZE places; every `shape` is left none for the
// caller to bind.
void readItemInfoFrom(const char* path, ItemInfo* itemInfos, int32_t* itemInfoCount);
