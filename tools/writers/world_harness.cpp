#include "tools/writers/world_harness.h"

#include "foundation/math/math_table.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/platform/gl_window.h"
#include "tools/writers/sample_components.h"

#include <GL/gl.h>
#include <cstdio>

static const int poolSizes[TEXTURE_POOL_COUNT][2] = {{64, 64},   {128, 64},  {256, 64},
                                                     {128, 128}, {256, 128}, {256, 256}};
enum { POOL_SLOTS = 64 };

WorldHarness::WorldHarness(int width, int height) : gl(width, height), previousManager(textureManagerPtr)
{
    if (!gl.ready())
        return;
    glViewport(0, 0, width, height);
    glWindowSetDefaults();
    initMathFunction();
    for (int i = 0; i < TEXTURE_POOL_COUNT; i++) {
        pools[i].reset(new Texture);
        pools[i]->initBy(".", POOL_SLOTS, TEXTURE_FILE_PACK, poolSizes[i][0], poolSizes[i][1], 1, 0);
    }
    textures.initBy(pools[0].get(), pools[1].get(), pools[2].get(), pools[3].get(), pools[4].get(), pools[5].get());
    textureManagerPtr = &textures;
    ShapeManager::initItemFile();
    SkeletonManager::initItemFile();
    viewVolume.initBy(10000, 1000, 20000, 4000, 400, 10000, nullptr, 0);
    stage.reset(new Stage);
    stage->initBy("Stage", "Map", "Texture", "Shape", "Skeleton", "Actor", "Bullet", "Effect", "Scene");
    stage->loadActorComponentInfoFrom("Data/Component.dat");
    stage->loadItemInfoFrom("Data/Item.dat");
}

WorldHarness::~WorldHarness()
{
    stage.reset();
    textureManagerPtr = previousManager;
}

void WorldHarness::loadZone(const char* mapName, int playKind)
{
    char file[STAGE_NAME_SIZE + 8];
    snprintf(file, sizeof(file), "%s.bfd", mapName);
    auto progress = [&](int code, const char* text) {
        if (stageProgressCallback)
            stageProgressCallback(code, 0, text);
    };
    progress(-1, ".start loading process");
    stage->resetForLoading();
    stage->setZoneNameBy(mapName);
    progress(1, ".load zone information");
    stage->loadGroundInfoFrom(file);
    progress(1, ".load obstacle information");
    stage->loadObjectInfoFrom(file, SHADING_CACHE_READ);
    progress(1, ".analyze collision information");
    stage->initCollisionVolumeBy(20000, 20000, 20000, 500, 16, 3);
    progress(1, ".analyze battle field");
    stage->loadPlayInfoFrom(file);
    if (playKind == 0 || playKind == 1) {
        progress(1, ".transmit mission objectives");
        stage->loadMissionInfoFrom(file);
        if (playKind == 0) {
            progress(0, "load actor info");
            stage->loadActorInfoFrom(file);
        }
    }
    progress(-2, ".end loading process");
}

void WorldHarness::spawnMachinesBy(int design)
{
    const SampleDesign& d = sampleDesigns[design];
    stage->setActorTypeBy(0, d.name, d.character, d.team, d.parts, d.items);
    ActorPlacement start = {0, AI_CONTROLS, stage->singlePlayStartPosition, 0, stage->singlePlayStartAngle1};
    stage->setViewActorBy(-1);
    stage->spawnPlayerActorBy(0, -1, 0, start);
    stage->setViewActorBy(0);
    for (int i = 1; i < stage->actorSpawnInfoCount; i++)
        stage->spawnActorBy(i, stage->actorSpawnInfos[i]);
}

Vec3 viewDirectionOf(float pitch, float heading)
{
    Vec3 direction = {0, 0, -1};
    direction.rotateBy(1, (int)pitch);
    direction.rotateBy(2, (int)heading);
    return direction;
}

Vec3 WorldHarness::startEye() const
{
    return stage->singlePlayStartPosition + Vec3{0, 1000, 0};
}

void WorldHarness::renderFrame(const Vec3& eye, const Vec3& direction)
{
    stage->setCameraBy(eye, direction, unitVectorY, getFieldOfView(), gl.width, gl.height, getNearPlane(),
                       getFarPlane(), 0);
    stage->setDepthLevelBy(stage->renderingDistance);
    stage->renderWorldBy(&viewVolume, gl.width, gl.height);
    glFinish();
}
