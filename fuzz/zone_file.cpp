// A zone file from outside through each of the stage's zone loaders. The
// stage has no textures or shapes, so a zone that names one ends in its
// report; everything before it is read as the game reads it.
#include "foundation/image/texture_manager.h"
#include "foundation/platform/data_path.h"
#include "fuzz/support/work_folder.h"
#include "world/stage.h"

#include <cstdint>

template <typename Load> static void runLoader(Load load)
{
    try {
        load();
    } catch (const FuzzTerminated&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    static TextureManager noTextures;
    textureManagerPtr = &noTextures;
    static Stage* stage = [] {
        Stage* s = new Stage;
        s->setDirectoriesBy("Stage", "Map", "Texture", "Shape", "Skeleton", "Actor", "Bullet", "Effect", "Scene");
        s->setZoneNameBy("FUZZ");
        return s;
    }();
    makeDataFolder("Map");
    writeFuzzFile("Map/FUZZ.bfd", data, size);
    runLoader([] { stage->loadGroundInfoFrom("FUZZ.bfd"); });
    runLoader([] { stage->loadObjectInfoFrom("FUZZ.bfd", SHADING_CACHE_READ); });
    runLoader([] { stage->loadPlayInfoFrom("FUZZ.bfd"); });
    runLoader([] { stage->loadMissionInfoFrom("FUZZ.bfd"); });
    runLoader([] { stage->loadActorInfoFrom("FUZZ.bfd"); });
    clearFuzzWorkFolder();
    return 0;
}
