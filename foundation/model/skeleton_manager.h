#pragma once

#include "foundation/image/item_pack.h"
#include "foundation/model/name_tree.h"
#include "foundation/model/skeleton.h"

#include <cstdint>

// A named cache of skeletons with a fixed capacity and its own memory, the
// twin of the shape manager: a miss loads the skeleton (from
// "Data\Skeleton.dat" or loose files) into the key memory; skeletons stay
// until `clearSkeletons`.

enum {
    SKELETON_MANAGER_RECORD_SIZE = 112, // a name node and a skeleton record per capacity
    SKELETON_RECORD_SIZE = 36,
    SKELETON_MANAGER_NAME_SIZE = 256
};

enum SkeletonFileMode { SKELETON_FILE_SKE = 0, SKELETON_FILE_ASE = 1, SKELETON_FILE_PACK = 2 };

// The skeleton pack, opened once for the program and shared by every manager.
extern ItemPack skeletonItems;

class SkeletonManager {
public:
    SkeletonManager();
    virtual ~SkeletonManager();

    // The block is capacity x 76 bytes of name nodes, capacity x 36 bytes of
    // skeletons, then the key memory. A caller buffer must be 8-byte aligned.
    void initBy(const char* directory, int capacity, int fileMode, int keyMemorySize, void* buffer, int bufferSize);
    static void initItemFile();
    // None for an empty name or one starting with '.'.
    Skeleton* getSkeletonPtrBy(const char* name);
    void clearSkeletons();
    static int findItemBy(const char* name);
    static FILE* getItemFileBy(const char* name);
    void free();
    void clear();

    int32_t dataSize;
    uint8_t* dataMemory;
    int32_t owns;
    char directory[SKELETON_MANAGER_NAME_SIZE]; // as given, "." when none
    int32_t fileMode;
    int32_t sizeOfSkeletonBuffer;
    NameTree nameTree; // nameTree.count is the count of skeletons held
    Skeleton* skeletons;
    int32_t keyMemorySize;
    uint8_t* keyMemoryStart;
    int32_t keyMemoryUsed;

private:
    void loadSkeletonBy(Skeleton* skeleton, const char* name);
};
