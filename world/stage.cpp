/*
 * Sets up the world and returns it to a known state. initBy runs once: it stores the directories,
 * then hands each engine manager its part of the stage's own memory, loads the effect textures and
 * finishes with both resets. resetActorSlots clears the machines and their types, while
 * resetForLoading clears what belongs to a zone, such as objects, bullets, messages and the clock.
 * The remaining functions store names and settings or pass loading progress to the callback.
 */
#include "world/stage.h"

#include "foundation/platform/file_utils.h"

#include <cstdarg>
#include <cstdio>

StageProgressFunction stageProgressCallback = nullptr;
ErrorReporter stageErrorReporter("class Stage");

static const char* const effectShapeNames[EFFECT_SHAPE_COUNT] = {
    "Effect\\Shell-Fire",  "Effect\\Shell-Bullet",     "Effect\\Rail-Fire",    "Effect\\Blade-Fire",
    "Effect\\Rail-Bullet", "Effect\\Lightning-Bullet", "Effect\\Missile-Bullet", "Effect\\Homing-Bullet"};

// The destination must hold STAGE_NAME_SIZE bytes. A null source gives an empty name, and a longer
// one is cut to 255 characters.
static void copyName(char* destination, const char* source)
{
    snprintf(destination, STAGE_NAME_SIZE, "%s", source ? source : "");
}

Stage::Stage()
{
    for (TextureId& id : effectTextures)
        id = -1;
    setIdentityMatrix(modelView);
}

Stage::~Stage() {}

void Stage::setDirectoriesBy(const char* stageDir, const char* mapDir, const char* textureDir, const char* shapeDir,
                             const char* skeletonDir, const char* actorDir, const char* bulletDir,
                             const char* effectDir, const char* sceneDir)
{
    // Must follow the order of the directory enum, since the loop copies by position and the rest
    // of the code looks up by enum name.
    const char* given[STAGE_DIRECTORY_COUNT] = {stageDir, mapDir,   textureDir, shapeDir, skeletonDir,
                                                actorDir, bulletDir, effectDir, sceneDir};
    for (int i = 0; i < STAGE_DIRECTORY_COUNT; i++)
        copyName(directories[i], given[i]);
}

void Stage::setZoneNameBy(const char* name)
{
    // Copied first because normalizeNameBy works in place, and the caller's string is const.
    copyName(zoneName, name);
    normalizeNameBy(zoneName);
}

void Stage::reportProgressBy(int code, int value, const char* format, ...)
{
    char text[STAGE_PROGRESS_TEXT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // Text longer than the buffer is cut, and the result always ends with a null.
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (stageProgressCallback)
        stageProgressCallback(code, value, text);
}

void Stage::initBy(const char* stageDir, const char* mapDir, const char* textureDir, const char* shapeDir,
                   const char* skeletonDir, const char* actorDir, const char* bulletDir, const char* effectDir,
                   const char* sceneDir)
{
    // Must come first: the texture names and the managers below are built from these directories.
    setDirectoriesBy(stageDir, mapDir, textureDir, shapeDir, skeletonDir, actorDir, bulletDir, effectDir, sceneDir);
    collisionVolume.initBy(40000, 160000, 1000, 10000, 1000, collisionMemory, COLLISION_MEMORY_SIZE);

    // 08 and 09 are drawn stretched along beams, so they must not wrap.
    for (int i = 0; i < EFFECT_TEXTURE_COUNT; i++) {
        char name[STAGE_NAME_SIZE + 8];
        snprintf(name, sizeof(name), "%s\\%02d", directories[TEXTURE_DIRECTORY], i);
        effectTextures[i] = textureManagerPtr->getIdBy(name, i >= 8 ? 1 : 0, nullptr);
    }

    groundLight.clear();
    groundLight.addAmbientFactorBy(PackedColor::white);
    dynamicLight.clear();
    // Dark grey ambient light plus one white light along (-1, -1, -1), so faces turned different
    // ways can be told apart.
    defaultLight.clear();
    defaultLight.addAmbientFactorBy({64, 64, 64, 255});
    defaultLight.addDirectionalFactorBy(PackedColor::white, {-1, -1, -1});

    clearColorEnabled = fogEnabled = 0;
    sphereBackgroundKind = skyBackgroundKind = sideBackgroundKind = floorBackgroundKind = 0;
    for (TextureId& id : sphereTextures)
        id = -1;
    for (TextureId& id : sideTextures)
        id = -1;
    for (TextureId& id : floorTextures)
        id = -1;
    skyOuterTexture = skyInnerTexture = -1;
    initBackgroundDirections();
    // A cube of 200000 units a side, centred on the origin, bounds both the world and movement at
    // the start.
    worldMin = moveMin = {-100000, -100000, -100000};
    worldMax = moveMax = {100000, 100000, 100000};
    areaLimitValue = 1.0f;
    layerDataHeapUsed = layerDataHeapEnd = 0;
    groundLayerCount = 0;
    // The shapes borrow arrays inside this object, so the Stage must not move in memory.
    groundShape.elements = groundElements;
    groundEdgeShape.elements = groundEdgeElements;

    const char* shapeDirectory = directories[SHAPE_DIRECTORY];
    const char* skeletonDirectory = directories[SKELETON_DIRECTORY];
    objectShapes.initBy(shapeDirectory, OBJECT_SHAPE_COUNT, SHAPE_FILE_PACK, OBJECT_SHAPE_DATA, objectShapeBuffer,
                        OBJECT_SHAPE_BUFFER);
    objectSkeletons.initBy(skeletonDirectory, OBJECT_SKELETON_COUNT, SKELETON_FILE_PACK, OBJECT_SKELETON_DATA,
                           objectSkeletonBuffer, OBJECT_SKELETON_BUFFER);
    for (ActorType& type : actorTypes)
        type.initManagersBy(shapeDirectory, skeletonDirectory);
    actorShapes.initBy(shapeDirectory, ACTOR_SHAPE_COUNT, SHAPE_FILE_PACK, ACTOR_SHAPE_DATA, actorShapeBuffer,
                       ACTOR_SHAPE_BUFFER);
    actorSkeletons.initBy(skeletonDirectory, ACTOR_SKELETON_COUNT, SKELETON_FILE_PACK, ACTOR_SKELETON_DATA,
                          actorSkeletonBuffer, ACTOR_SKELETON_BUFFER);
    objectShadingColorUsed = 0;
    objectCount = objectFirstFree = 0;
    headInfoCount = chestInfoCount = armInfoCount = legInfoCount = boosterInfoCount = itemInfoCount = 0;
    actorTypeCount = 0;

    // Needs actorShapes, which was set up just above.
    bindEffectShapes();
    teamPlay = rocketArena = suddenDeath = 0;
    resetActorSlots();
    resetForLoading();
    initialised = 1;
}

// Effect shapes are fetched from the actor shape manager by name, in the order of
// effectShapeNames, so an effect's shape number is its position in that list.
void Stage::bindEffectShapes()
{
    for (int i = 0; i < EFFECT_SHAPE_COUNT; i++)
        effectShapes[i] = actorShapes.getShapePtrBy(effectShapeNames[i]);
}

void Stage::resetActorSlots()
{
    // -1 means no actor; 0 would name the first slot.
    playerActor = viewActor = testDriveActor = trackedActor = -1;
    trackedValue = -1;
    teamChanged = 0;
    clearActorFlags();
    resetActorTypes();
    resetActors();
}

// Leaves the actor slots and types to resetActorSlots. The camera goes back to the origin, looking
// along negative z.
void Stage::resetForLoading()
{
    clearLightFactors();
    for (float& timer : lockTimers)
        timer = 0;
    lockCount = 0;
    resetObjects();
    resetBullets();
    resetEffects();
    eye = {0, 0, 0};
    direction = {0, 0, -1};
    up = {0, 1, 0};
    setIdentityMatrix(modelView);
    // Zeroing the counts empties both lists; the old records stay in their arrays.
    numOfMultiPlayStartPoint = numOfItemPoint = 0;
    missionClock = 0;
    missionClockFraction = 0;
    clearMessages();
    stopScene();
    resetCollisionVolume();
}

// Splits one play type into three independent flags: team rocket arena sets teamPlay and
// rocketArena and clears suddenDeath, while plain death match clears all three.
void Stage::setPlayTypeBy(int type)
{
    teamPlay = type == PLAY_TEAM_DEATH_MATCH || type == PLAY_TEAM_ROCKET_ARENA || type == PLAY_TEAM_SUDDEN_DEATH;
    rocketArena = type == PLAY_ROCKET_ARENA || type == PLAY_TEAM_ROCKET_ARENA;
    suddenDeath = type == PLAY_SUDDEN_DEATH || type == PLAY_TEAM_SUDDEN_DEATH;
}

void Stage::setDepthLevelBy(float distance)
{
    renderingDistance = distance;
}
