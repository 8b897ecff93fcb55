#pragma once

#include <cstdint>
#include <cstdio>

// The pack layout shared by the texture packs, "Data\Shape.dat" and
// "Data\Skeleton.dat": int32 count, count 68-byte `ItemEntry` records sorted
// by byte-wise name order, then the items at the offsets the entries give.
// The index is held in memory and the file stays open, positioned by seeks.

enum { ITEM_NAME_SIZE = 64, ITEM_ENTRY_SIZE = 68 };

struct ItemEntry {
    char name[ITEM_NAME_SIZE]; // upper case, '\' as separator, always terminated
    int32_t offset;            // from the start of the file
};

struct ItemPack {
    int32_t itemCount;
    ItemEntry* itemBuffer;
    FILE* itemFile;
};

enum ItemPackResult {
    ITEM_PACK_OK,
    ITEM_PACK_CANT_OPEN,
    ITEM_PACK_NO_MEMORY, // the index could not be allocated
    ITEM_PACK_DAMAGED    // a count or an offset that the file cannot hold
};

// Opens the pack `path` (a data-directory name) and reads its index. On any
// failure the pack stays closed; the caller reports with its own texts (for
// ITEM_PACK_NO_MEMORY `itemCount` still holds the count).
ItemPackResult openItemPackBy(ItemPack* pack, const char* path);
void closeItemPack(ItemPack* pack);
bool isItemPackOpen(const ItemPack* pack);

// Binary search of the sorted index: the entry of exactly `name`, or -1.
int findItemBy(const ItemEntry* items, int count, const char* name);
int findItemBy(const ItemPack* pack, const char* name);

// The pack file positioned at the item of entry `entry`, or null when the
// seek fails.
FILE* seekItemBy(const ItemPack* pack, int entry);
