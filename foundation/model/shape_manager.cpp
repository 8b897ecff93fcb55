/*
 * Hands out shapes by name, loading each on its first request and returning the same pointer
 * afterwards. The name tree gives the index into the shape array. One block holds the name nodes
 * and, behind them, a reserve in which shape data is placed end to end; that space comes back only
 * as a whole, through clearShapes() or free(). initBy() must run before shapes are requested. The
 * current variant and colours are kept here so that shapes loaded later get them too.
 */
#include "foundation/model/shape_manager.h"

#include "foundation/image/texture.h"
#include "foundation/model/data_memory.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cstring>
#include <new>

static ErrorReporter errorReporter("class ShapeManager");

static_assert(sizeof(NameNode) == NAME_NODE_RECORD_SIZE, "name nodes keep their record size");

// Shared by all managers, so the pack is opened once and initItemFile() leaves an open one alone.
ItemPack shapeItems;

static const char shapePackPath[] = "Data\\Shape.dat";

ShapeManager::ShapeManager()
{
    dataMemory = nullptr;
    owns = 0;
    shapes = nullptr;
    clear();
}

ShapeManager::~ShapeManager()
{
    free();
}

void ShapeManager::clear()
{
    dataSize = 0;
    dataMemory = nullptr;
    owns = 0;
    rootDirectory[0] = 0;
    fileMode = SHAPE_FILE_PACK;
    sizeOfShapeBuffer = 0;
    initNameTreeBy(&nameTree, nullptr, 0);
    shapes = nullptr;
    reserveSize = 0;
    reserveStart = nullptr;
    reserveUsed = 0;
    variantName[0] = 0;
    colorFlags = 0;
    memset(colors, 0, sizeof(colors));
}

void ShapeManager::free()
{
    // Runs the shapes' destructors, which release the blocks they own themselves. Pointers from
    // getShapePtrBy() are invalid after this.
    delete[] shapes;
    if (owns)
        delete[] dataMemory;
    clear();
}

void ShapeManager::initBy(const char* root, int capacity, int mode, int reserve, void* buffer, int bufferSize)
{
    free();
    // A null root or "." leaves the directory empty, and paths are then built without a prefix.
    if (root && strcmp(root, ".")) {
        snprintf(rootDirectory, sizeof(rootDirectory), "%s", root);
        normalizeNameBy(rootDirectory);
    }
    fileMode = mode;
    sizeOfShapeBuffer = capacity > 0 ? capacity : 0;
    reserveSize = reserve > 0 ? reserve : 0;
    // Added up in 64 bits, so that a large capacity reaches the limit check below instead of
    // wrapping.
    int64_t size = (int64_t)reserveSize + (int64_t)sizeOfShapeBuffer * SHAPE_MANAGER_RECORD_SIZE;
    if (size > 0x7fffffff)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d) - initBy()", (int)(size & 0x7fffffff));
    dataSize = (int32_t)size;

    dataMemory = takeDataMemoryBy(errorReporter, " - initBy()", dataSize, buffer, bufferSize, &owns);
    // A capacity of zero still gets one shape, but getShapePtrBy() ends the program before using
    // it.
    shapes = new (std::nothrow) Shape[sizeOfShapeBuffer > 0 ? sizeOfShapeBuffer : 1];
    if (!shapes)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d) - initBy()", dataSize);
    initNameTreeBy(&nameTree, (NameNode*)dataMemory, sizeOfShapeBuffer);
    // The reserve begins after a full record for every possible shape, whether or not its name
    // node is in use.
    reserveStart = dataMemory + (size_t)sizeOfShapeBuffer * SHAPE_MANAGER_RECORD_SIZE;
}

void ShapeManager::initItemFile()
{
    if (isItemPackOpen(&shapeItems))
        return;
    ItemPackResult result = openItemPackBy(&shapeItems, shapePackPath);
    if (result == ITEM_PACK_NO_MEMORY)
        errorReporter.reportTerminationBy("insufficient memory for itemBuffer(%d)-initBy()", shapeItems.itemCount);
    if (result != ITEM_PACK_OK)
        errorReporter.reportTerminationBy("can't open file(%s) - initBy()", shapePackPath);
}

int ShapeManager::findItemBy(const char* name)
{
    return ::findItemBy(&shapeItems, name);
}

FILE* ShapeManager::getItemFileBy(const char* name)
{
    FILE* file = seekItemBy(&shapeItems, findItemBy(name));
    if (!file)
        errorReporter.reportTerminationBy("can't find item(%s) - getItemFileBy()", name);
    return file;
}

void ShapeManager::loadShapeBy(Shape* shape, const char* name)
{
    // With a reserve of 1000 bytes and 300 used, the next shape is offered the 700 bytes from
    // offset 300 on.
    uint8_t* place = reserveStart + reserveUsed;
    int room = reserveSize - reserveUsed;
    if (fileMode == SHAPE_FILE_PACK) {
        shape->loadShpFormatFrom(getItemFileBy(name), place, room, name);
    } else if (fileMode == SHAPE_FILE_SHP || fileMode == SHAPE_FILE_OBJ) {
        // A loose file's name comes from the data; no part of it may lead
        // out of the data directory.
        if (!isSafeNamePath(name))
            errorReporter.reportTerminationBy("invalid shape name(%s)-getShapePtrBy()", name);
        // This extension also decides which reader Shape::loadFrom() picks.
        const char* extension = fileMode == SHAPE_FILE_SHP ? "shp" : "obj";
        char path[2 * SHAPE_MANAGER_NAME_SIZE + 8];
        if (rootDirectory[0])
            snprintf(path, sizeof(path), "%s\\%s.%s", rootDirectory, name, extension);
        else
            snprintf(path, sizeof(path), "%s.%s", name, extension);
        shape->loadFrom(path, place, room);
    } else {
        errorReporter.reportTerminationBy("invalid file format(%s)-getShapePtrBy()", name);
    }
    // The size is known only after loading. For shp data it is a multiple of four, which keeps the
    // next block aligned.
    reserveUsed += shape->dataSize;
}

Shape* ShapeManager::getShapePtrBy(const char* requested)
{
    char name[SHAPE_MANAGER_NAME_SIZE];
    // Works on a copy because normalizeNameBy() changes its argument. A null request becomes an
    // empty name and returns null below, as does a name starting with a dot.
    snprintf(name, sizeof(name), "%s", requested ? requested : "");
    normalizeNameBy(name);
    if (!name[0] || name[0] == '.')
        return nullptr;
    if (sizeOfShapeBuffer == 0)
        errorReporter.reportTerminationBy("sizeOfShapeBuffer is zero-getShapePtrBy()");
    int index = -1;
    // The reporting cases do not return, so none falls into the next. Only a newly added name goes
    // on to the load, and its slot is already in the tree by then.
    switch (lookUpNameBy(&nameTree, name, &index)) {
    case NAME_FOUND:
        return &shapes[index];
    case NAME_TREE_FULL:
        errorReporter.reportTerminationBy("shape overflow(%d)-getShapePtrBy()", nameTree.count);
    case NAME_TOO_LONG:
        errorReporter.reportTerminationBy("shape name is too long(%s)-getShapePtrBy()", name);
    case NAME_ADDED:
        break;
    }
    Shape* shape = &shapes[index];
    loadShapeBy(shape, name);
    // Texture names are fixed with the variant in force now; a later change of variant does not
    // rebind this shape.
    shape->bindTextureBy(variantName, colorFlags, colors);
    return shape;
}

void ShapeManager::clearShapes()
{
    // Must come before the tree is cleared, since its count says how many shapes are loaded. The
    // shape objects stay and are filled again by later requests, so pointers handed out earlier
    // should be dropped.
    for (int i = 0; i < nameTree.count; i++)
        shapes[i].free();
    clearNameTree(&nameTree);
    reserveUsed = 0;
}

void ShapeManager::setColorVariantBy(const char* variant, int flags, const float newColors[6])
{
    snprintf(variantName, sizeof(variantName), "%s", variant ? variant : "");
    // Stored first, because the two calls below change only the TEXTURE_RECOLOR bit. newColors is
    // read only when that bit is set.
    colorFlags = flags;
    if (flags & TEXTURE_RECOLOR)
        setColorBy(newColors);
    else
        clearColor();
}

// newColors must hold six floats. They are applied at once to the loaded shapes and stored for
// those still to come.
void ShapeManager::setColorBy(const float newColors[6])
{
    memcpy(colors, newColors, sizeof(colors));
    colorFlags |= TEXTURE_RECOLOR;
    for (int i = 0; i < nameTree.count; i++)
        shapes[i].setTextureColorBy(colors);
}

void ShapeManager::clearColor()
{
    colorFlags &= ~TEXTURE_RECOLOR;
    memset(colors, 0, sizeof(colors));
    // Loaded textures are reloaded rather than given the zeroed colours.
    for (int i = 0; i < nameTree.count; i++)
        shapes[i].reloadTextures();
}
