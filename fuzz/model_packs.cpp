// "Data\Shape.dat" or "Data\Skeleton.dat" from outside (the first byte
// picks), through the managers: the index, then every item by its name.
#include "foundation/image/texture_manager.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "fuzz/support/work_folder.h"

#include <string>
#include <sys/stat.h>
#include <vector>

// Shapes name their textures: a manager without pools finds none.
static void noTextures()
{
    // Static because textureManagerPtr keeps its address after this function returns.
    static TextureManager manager;
    manager.initBy(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    textureManagerPtr = &manager;
}

// Copies at most 16 names, so a pack that claims thousands of items still costs only 16 lookups.
static std::vector<std::string> itemNames(const ItemPack& pack)
{
    std::vector<std::string> names;
    for (int i = 0; i < pack.itemCount && names.size() < 16; i++)
        names.push_back(pack.itemBuffer[i].name);
    return names;
}

static void loadShapes()
{
    // The index must be open before itemNames walks shapeItems. The manager is local, so each
    // input starts with a new one, while shapeItems is global and is closed by the caller.
    ShapeManager::initItemFile();
    ShapeManager manager;
    manager.initBy(nullptr, 16, SHAPE_FILE_PACK, 1 << 20, nullptr, 0);
    for (const std::string& name : itemNames(shapeItems))
        manager.getShapePtrBy(name.c_str());
}

static void loadSkeletons()
{
    SkeletonManager::initItemFile();
    SkeletonManager manager;
    manager.initBy(nullptr, 16, SKELETON_FILE_PACK, 1 << 20, nullptr, 0);
    for (const std::string& name : itemNames(skeletonItems))
        manager.getSkeletonPtrBy(name.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    enterFuzzWorkFolder();
    static bool ready = false;
    if (!ready) {
        noTextures();
        ready = true;
    }
    mkdir("Data", 0755);
    // An even first byte picks the shapes and an odd one the skeletons: 4 is Shape.dat, 7 is
    // Skeleton.dat.
    bool shapes = data[0] % 2 == 0;
    writeFuzzFile(shapes ? "Data/Shape.dat" : "Data/Skeleton.dat", data + 1, size - 1);
    try {
        if (shapes)
            loadShapes();
        else
            loadSkeletons();
    } catch (const FuzzTerminated&) {
    }
    // Both packs are closed outside the try block, so this also happens after a FuzzTerminated,
    // and before the work folder is cleared.
    closeItemPack(&shapeItems);
    closeItemPack(&skeletonItems);
    clearFuzzWorkFolder();
    return 0;
}
