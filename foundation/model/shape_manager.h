#pragma once

#include "foundation/image/item_pack.h"
#include "foundation/model/name_tree.h"
#include "foundation/model/shape.h"

#include <cstdint>

// A named cache of shapes with a fixed capacity and its own memory: a miss
// loads the shape (from "Data\Shape.dat" or loose files) into the reserve and
// binds its textures with the manager's colour variant; shapes stay until
// `clearShapes`.

enum {
    SHAPE_MANAGER_RECORD_SIZE = 152, // a name node and a shape record per capacity
    SHAPE_MANAGER_NAME_SIZE = 256
};

enum ShapeFileMode { SHAPE_FILE_SHP = 0, SHAPE_FILE_OBJ = 1, SHAPE_FILE_PACK = 2 };

// The shape pack, opened once for the program and shared by every manager.
extern ItemPack shapeItems;

class ShapeManager {
public:
    ShapeManager();
    virtual ~ShapeManager();

    // The block is capacity x 152 bytes of records, then the reserve for the
    // shapes' own data; a caller buffer must hold all of it.
    void initBy(const char* rootDirectory, int capacity, int fileMode, int reserveSize, void* buffer, int bufferSize);
    static void initItemFile();
    // None for an empty name or one starting with '.'.
    Shape* getShapePtrBy(const char* name);
    void clearShapes();
    void setColorVariantBy(const char* variant, int flags, const float colors[6]);
    void setColorBy(const float colors[6]);
    void clearColor();
    static int findItemBy(const char* name);
    static FILE* getItemFileBy(const char* name);
    void free();
    void clear();

    int32_t dataSize;
    uint8_t* dataMemory;
    int32_t owns;
    char rootDirectory[SHAPE_MANAGER_NAME_SIZE];
    int32_t fileMode;
    int32_t sizeOfShapeBuffer;
    NameTree nameTree; // nodes carved from the block; nameTree.count is the count of shapes held
    // Shape objects hold pointers and outgrow their 76-byte records, so they
    // live in their own array; their records' place in the block stays unused.
    Shape* shapes;
    int32_t reserveSize;
    uint8_t* reserveStart;
    int32_t reserveUsed;
    char variantName[SHAPE_MANAGER_NAME_SIZE];
    int32_t colorFlags;
    float colors[6];

private:
    void loadShapeBy(Shape* shape, const char* name);
};
