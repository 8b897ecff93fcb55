/*
 * Opens a pack, checks its index and keeps it in memory, then serves lookups from it. A name is
 * turned into an entry number by the search, and the number into a file position by the seek. A
 * pack filled with zeros is the closed state, and failed opens return to it through the same close
 * function. All items share one file handle, so each seek moves the position for every user of the
 * pack.
 */
#include "foundation/image/item_pack.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"

#include <cstring>
#include <new>

// The -1 of a failure is caught by the caller's test for at least 4 bytes.
static long fileSizeOf(FILE* file)
{
    if (fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = ftell(file);
    if (fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

static bool readEntries(ItemPack* pack, long fileSize)
{
    uint8_t record[ITEM_ENTRY_SIZE];
    for (int i = 0; i < pack->itemCount; i++) {
        if (fread(record, 1, sizeof(record), pack->itemFile) != sizeof(record))
            return false;
        ByteReader reader(record, sizeof(record));
        ItemEntry* entry = &pack->itemBuffer[i];
        reader.text(entry->name, sizeof(entry->name), ITEM_NAME_SIZE);
        entry->offset = reader.i32();
        // An offset equal to the file size passes, which allows an empty item at the end.
        if (entry->offset < 0 || entry->offset > fileSize)
            return false;
    }
    return true;
}

static ItemPackResult failPack(ItemPack* pack, ItemPackResult result)
{
    closeItemPack(pack);
    return result;
}

ItemPackResult openItemPackBy(ItemPack* pack, const char* path)
{
    // Overwrites the old contents without releasing them, so an open pack must be closed before it
    // is opened again.
    memset(pack, 0, sizeof(*pack));
    pack->itemFile = openDataFile(path, "rb");
    if (!pack->itemFile)
        return ITEM_PACK_CANT_OPEN;

    long fileSize = fileSizeOf(pack->itemFile);
    uint8_t countBytes[4];
    if (fileSize < 4 || fread(countBytes, 1, 4, pack->itemFile) != 4)
        return failPack(pack, ITEM_PACK_DAMAGED);
    ByteReader reader(countBytes, 4);
    // In a 204-byte file 200 bytes remain for the index: 2 entries take 136 and pass, 3 take 204
    // and fail.
    int32_t count = reader.i32();
    // The index must lie inside the file before anything is allocated for it.
    if (count < 0 || (int64_t)count * ITEM_ENTRY_SIZE > fileSize - 4)
        return failPack(pack, ITEM_PACK_DAMAGED);

    pack->itemCount = count;
    // The nothrow form returns null instead of throwing, so the failure can be returned as a
    // result.
    pack->itemBuffer = new (std::nothrow) ItemEntry[count > 0 ? count : 1];
    if (!pack->itemBuffer) {
        // Closed, but keeping the count it could not hold for the report.
        failPack(pack, ITEM_PACK_NO_MEMORY);
        pack->itemCount = count;
        return ITEM_PACK_NO_MEMORY;
    }
    if (!readEntries(pack, fileSize))
        return failPack(pack, ITEM_PACK_DAMAGED);
    return ITEM_PACK_OK;
}

void closeItemPack(ItemPack* pack)
{
    delete[] pack->itemBuffer;
    if (pack->itemFile)
        fclose(pack->itemFile);
    // Clearing the pointers makes a second close do nothing.
    memset(pack, 0, sizeof(*pack));
}

bool isItemPackOpen(const ItemPack* pack)
{
    return pack->itemFile != nullptr;
}

int findItemBy(const ItemEntry* items, int count, const char* name)
{
    // Both bounds are inclusive, so a count of 0 gives high = -1 and the loop is skipped. The
    // names must be sorted in strcmp order, or existing items are missed.
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int order = strcmp(name, items[mid].name);
        if (order == 0)
            return mid;
        if (order < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

int findItemBy(const ItemPack* pack, const char* name)
{
    if (!pack->itemBuffer)
        return -1;
    return findItemBy(pack->itemBuffer, pack->itemCount, name);
}

FILE* seekItemBy(const ItemPack* pack, int entry)
{
    // The -1 of a failed search gives null here, so its result can be passed on unchecked. The
    // returned handle still belongs to the pack and must not be closed by the caller.
    if (!pack->itemFile || entry < 0 || entry >= pack->itemCount)
        return nullptr;
    if (fseek(pack->itemFile, pack->itemBuffer[entry].offset, SEEK_SET) != 0)
        return nullptr;
    return pack->itemFile;
}
