/*
 * Keeps loaded skeletons by name in one block of name nodes, skeleton objects and key memory that
 * fills from the front. A request is looked up in the name tree, whose index also selects the
 * skeleton object; a new name is loaded into the next unused key memory, a known one returns the
 * object already there. Skeletons are not dropped one by one: clearSkeletons() empties them
 * together and starts the key memory over. initBy() must come before requests, and in pack mode
 * initItemFile() as well.
 */
#include "foundation/model/skeleton_manager.h"

#include "foundation/model/data_memory.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cstring>
#include <new>

static ErrorReporter errorReporter("class SkeletonManager");

static_assert(sizeof(NameNode) == NAME_NODE_RECORD_SIZE, "name nodes keep their record size");
// The skeletons sit behind the name nodes at an 8-byte boundary; the four
// bytes each record spares cover that padding.
static_assert(sizeof(Skeleton) <= SKELETON_RECORD_SIZE - 4, "skeletons fit their records");

ItemPack skeletonItems;

static const char skeletonPackPath[] = "Data\\Skeleton.dat";

SkeletonManager::SkeletonManager()
{
    dataMemory = nullptr;
    owns = 0;
    clear();
}

SkeletonManager::~SkeletonManager()
{
    free();
}

void SkeletonManager::clear()
{
    dataSize = 0;
    dataMemory = nullptr;
    owns = 0;
    strcpy(directory, ".");
    fileMode = SKELETON_FILE_PACK;
    sizeOfSkeletonBuffer = 0;
    initNameTreeBy(&nameTree, nullptr, 0);
    skeletons = nullptr;
    keyMemorySize = 0;
    keyMemoryStart = nullptr;
    keyMemoryUsed = 0;
}

void SkeletonManager::free()
{
    // The skeleton objects lie inside dataMemory, so they must be released before the block is
    // deleted. Their destructors are not run; this call does the same work.
    for (int i = 0; i < sizeOfSkeletonBuffer; i++)
        skeletons[i].free();
    if (owns)
        delete[] dataMemory;
    clear();
}

void SkeletonManager::initBy(const char* given, int capacity, int mode, int keyMemory, void* buffer, int bufferSize)
{
    // Releases an earlier block, so a manager can be set up again. This also resets directory, so
    // the given pointer must not be the manager's own field.
    free();
    snprintf(directory, sizeof(directory), "%s", given ? given : ".");
    fileMode = mode;
    int count = capacity > 0 ? capacity : 0;
    keyMemorySize = keyMemory > 0 ? keyMemory : 0;
    // Summed in 64 bits so that an oversized request is noticed instead of wrapping. Capacity 10
    // with 1000 bytes of key memory needs 1120 + 1000 = 2120.
    int64_t size = (int64_t)keyMemorySize + (int64_t)count * SKELETON_MANAGER_RECORD_SIZE;
    if (size > 0x7fffffff)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d)-loadFrom()", (int)(size & 0x7fffffff));
    dataSize = (int32_t)size;

    dataMemory = takeDataMemoryBy(errorReporter, "-loadFrom()", dataSize, buffer, bufferSize, &owns);
    initNameTreeBy(&nameTree, (NameNode*)dataMemory, count);
    // Rounds up to a multiple of 8 for the pointer in Skeleton. With capacity 1 the skeleton
    // starts at 80 instead of 76 and, at 32 bytes on a 64-bit build, ends at 112, just where the
    // key memory begins.
    size_t skeletonStart = ((size_t)count * NAME_NODE_RECORD_SIZE + 7) & ~(size_t)7;
    skeletons = (Skeleton*)(dataMemory + skeletonStart);
    // The block is raw memory, so each object is constructed in place. The count is stored only
    // afterwards, because free() walks that many skeletons and reads their owns flags.
    for (int i = 0; i < count; i++)
        new (&skeletons[i]) Skeleton();
    sizeOfSkeletonBuffer = count;
    keyMemoryStart = dataMemory + (size_t)count * SKELETON_MANAGER_RECORD_SIZE;
}

void SkeletonManager::initItemFile()
{
    // Further calls return at once, so each user of the shared pack may call this.
    if (isItemPackOpen(&skeletonItems))
        return;
    ItemPackResult result = openItemPackBy(&skeletonItems, skeletonPackPath);
    if (result == ITEM_PACK_NO_MEMORY)
        errorReporter.reportTerminationBy("insufficient memory for itemBuffer(%d)-initBy()", skeletonItems.itemCount);
    if (result != ITEM_PACK_OK)
        errorReporter.reportTerminationBy("can't open file(%s) - initBy()", skeletonPackPath);
}

int SkeletonManager::findItemBy(const char* name)
{
    return ::findItemBy(&skeletonItems, name);
}

FILE* SkeletonManager::getItemFileBy(const char* name)
{
    // The stream and its position are shared through the pack, so an item has to be read before
    // the next one is sought. loadSkeletonBy() does so at once and leaves the stream open.
    FILE* file = seekItemBy(&skeletonItems, findItemBy(name));
    if (!file)
        errorReporter.reportTerminationBy("can't find item(%s) - getItemFileBy()", name);
    return file;
}

void SkeletonManager::loadSkeletonBy(Skeleton* skeleton, const char* name)
{
    uint8_t* place = keyMemoryStart + keyMemoryUsed;
    // A new skeleton is offered the whole remainder, since its size is known only once its file
    // has been read.
    int room = keyMemorySize - keyMemoryUsed;
    if (fileMode == SKELETON_FILE_PACK) {
        skeleton->loadSkeFormatFrom(getItemFileBy(name), place, room, name);
    } else if (fileMode == SKELETON_FILE_SKE || fileMode == SKELETON_FILE_ASE) {
        // A loose file's name comes from the data; no part of it may lead
        // out of the data directory.
        if (!isSafeNamePath(name))
            errorReporter.reportTerminationBy("invalid skeleton name(%s)-getSkeletonPtrBy()", name);
        const char* extension = fileMode == SKELETON_FILE_SKE ? "ske" : "ase";
        // Holds the longest case: two names of 255 characters, the separator, the dot, a
        // three-letter extension and the final zero make 516 of 520 bytes.
        char path[2 * SKELETON_MANAGER_NAME_SIZE + 8];
        if (directory[0])
            snprintf(path, sizeof(path), "%s\\%s.%s", directory, name, extension);
        else
            snprintf(path, sizeof(path), "%s.%s", name, extension);
        skeleton->loadFrom(path, place, room);
    } else {
        errorReporter.reportTerminationBy("invalid file format(%s)-getSkeletonPtrBy()", name);
    }
    // Advances by what the skeleton really used, so the next one starts right behind it. Ske sizes
    // are sums of multiples of 112, 32 and 40, which keeps the places 8-byte aligned.
    keyMemoryUsed += skeleton->dataSize;
}

Skeleton* SkeletonManager::getSkeletonPtrBy(const char* requested)
{
    char name[SKELETON_MANAGER_NAME_SIZE];
    // Works on a copy because normalizeNameBy() changes the text in place. Names longer than 255
    // characters are cut here.
    snprintf(name, sizeof(name), "%s", requested ? requested : "");
    normalizeNameBy(name);
    if (!name[0] || name[0] == '.')
        return nullptr;
    if (sizeOfSkeletonBuffer == 0)
        errorReporter.reportTerminationBy("sizeOfSkeletonBuffer is zero-getSkeletonPtrBy()");
    int index = -1;
    // The lookup also enters a missing name, so the entry exists before its skeleton is loaded.
    // The two error cases end the program in their report and do not run on into the next case.
    switch (lookUpNameBy(&nameTree, name, &index)) {
    case NAME_FOUND:
        return &skeletons[index];
    case NAME_TREE_FULL:
        errorReporter.reportTerminationBy("skeleton overflow(%d)-getSkeletonPtrBy()", nameTree.count);
    case NAME_TOO_LONG:
        errorReporter.reportTerminationBy("skeleton name is too long(%s)-getSkeletonPtrBy()", name);
    case NAME_ADDED:
        break;
    }
    Skeleton* skeleton = &skeletons[index];
    loadSkeletonBy(skeleton, name);
    return skeleton;
}

void SkeletonManager::clearSkeletons()
{
    // The count must be read before the tree is cleared; slots beyond it hold nothing yet.
    // Pointers handed out earlier now refer to emptied skeletons, which later names will reuse.
    for (int i = 0; i < nameTree.count; i++)
        skeletons[i].free();
    clearNameTree(&nameTree);
    keyMemoryUsed = 0;
}
