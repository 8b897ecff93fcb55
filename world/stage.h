/*
 * Declares the single object that holds a match: the machines, bullets, effects, zone objects,
 * mission data, camera and backgrounds, together with the operations on them. Records refer to
 * each other by slot number or by pointers into these arrays, with -1 as the usual mark for none.
 * initBy comes first, then the part and item tables, then the zone loaders in their listed order,
 * and after that the update and render calls of each frame. The methods are defined over several
 * source files and share this state directly.
 */
#pragma once

#include "cutscene/scene.h"
#include "foundation/image/texture_manager.h"
#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"
#include "foundation/model/shape.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/model/light.h"
#include "world/actor.h"
#include "world/actor_info.h"
#include "world/actor_type.h"
#include "world/bullet.h"
#include "world/collision_volume.h"
#include "world/effect.h"
#include "world/item_point.h"
#include "world/mission.h"
#include "world/zone_object.h"
#include "world/zone_records.h"

#include <cstdint>
#include <cstdio>

// Used here just as pointers and references, so a forward declaration is enough.
class ViewVolume;
class ZoneFile;

// The world of one match. One Stage exists for the life of the program; it
// is a fixed structure of pools, and the engine managers it holds carve
// their memory from buffers inside it, so a zone loads without the heap.

enum {
    // Must equal the number of names in the directory enum below, 0 to 8, because setDirectoriesBy
    // copies exactly this many.
    STAGE_DIRECTORY_COUNT = 9,
    // Includes the ending null, so a stored name has at most 255 characters.
    STAGE_NAME_SIZE = 256,
    STAGE_PROGRESS_TEXT_SIZE = 1024,
    COLLISION_MEMORY_SIZE = 10262000,
    COLLISION_CANDIDATE_COUNT = 1000,
    EFFECT_TEXTURE_COUNT = 10,
    LAYER_DATA_HEAP_SIZE = 4000000,
    // Room for aligning each of the 8 pieces of 4 layers to 4 bytes: the
    // checks count the pieces' sizes alone.
    LAYER_DATA_HEAP_SLACK = 128,
    GROUND_LAYER_COUNT = 4,
    // Each manager takes a record count, a data size and a buffer size, so these constants change
    // in groups. In every group the data is smaller than its buffer, as with 939200 of 1000000
    // bytes for object shapes.
    OBJECT_SHAPE_COUNT = 400,
    OBJECT_SHAPE_DATA = 939200,
    OBJECT_SHAPE_BUFFER = 1000000,
    // Counts colours, not bytes: it is the length of a PackedColor array.
    OBJECT_SHADING_HEAP_SIZE = 1000000,
    OBJECT_SKELETON_COUNT = 100,
    OBJECT_SKELETON_DATA = 28800,
    OBJECT_SKELETON_BUFFER = 40000,
    ACTOR_SHAPE_COUNT = 384,
    ACTOR_SHAPE_DATA = 1861632,
    ACTOR_SHAPE_BUFFER = 1920000,
    ACTOR_SKELETON_COUNT = 64,
    ACTOR_SKELETON_DATA = 56832,
    ACTOR_SKELETON_BUFFER = 64000,
    BACKGROUND_FACES = 6,
    BACKGROUND_GRID = 7,
    SIDE_BANDS = 6,
    SIDE_BAND_POINTS = 4,
    FLOOR_FRAMES = 16,
    FLOOR_GRID = 11
};

// The order of `directories`.
enum {
    // The values index the stored names and match the argument order of initBy, so a new directory
    // has to be added in both places.
    STAGE_DIRECTORY = 0,
    MAP_DIRECTORY,
    TEXTURE_DIRECTORY,
    SHAPE_DIRECTORY,
    SKELETON_DIRECTORY,
    ACTOR_DIRECTORY,
    BULLET_DIRECTORY,
    EFFECT_DIRECTORY,
    SCENE_DIRECTORY
};

// Play types.
enum {
    // setPlayTypeBy turns these into the flags teamPlay, rocketArena and suddenDeath. Each team
    // variant directly follows its plain form, so the team types are 1, 3 and 5.
    PLAY_DEATH_MATCH = 0,
    PLAY_TEAM_DEATH_MATCH,
    PLAY_ROCKET_ARENA,
    PLAY_TEAM_ROCKET_ARENA,
    PLAY_SUDDEN_DEATH,
    PLAY_TEAM_SUDDEN_DEATH
};

// Cut-scene modes: 1 replaces the world view and freezes the world, 2 runs
// the world and draws the scene over it after a depth clear.
enum { SCENE_NONE = 0, SCENE_FREEZE = 1, SCENE_OVER_WORLD = 2 };

// The loaders' cache modes: 0 reads the shading cache, 1 writes it when none
// was read.
enum { SHADING_CACHE_READ = 0, SHADING_CACHE_WRITE = 1 };

// The text lies in a local buffer of reportProgressBy and is gone when the call returns, so a
// receiver that wants to keep it must copy it.
typedef void (*StageProgressFunction)(int code, int value, const char* text);

// Set by the loading mode while it loads, none otherwise.
extern StageProgressFunction stageProgressCallback;
extern ErrorReporter stageErrorReporter;

// The four byte buffers for collision, ground layers, object shapes and actor shapes alone take
// over 17 million bytes, so a Stage belongs in static or heap storage and not on the stack.
class Stage {
public:
    // Gives the effect textures and the model view matrix a neutral state. The managers get their
    // memory in initBy, so the object is not ready for a zone before that.
    Stage();
    // The virtual destructor gives the object a hidden table pointer, so its state must be cleared
    // through the reset methods and never by zeroing its bytes.
    virtual ~Stage();
    // Copying is barred because way points, triggers and ground shapes hold pointers into this
    // very object; those in a copy would still lead to the original.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Set-up and reset.
    void initBy(const char* stageDir, const char* mapDir, const char* textureDir, const char* shapeDir,
                const char* skeletonDir, const char* actorDir, const char* bulletDir, const char* effectDir,
                const char* sceneDir);
    void setDirectoriesBy(const char* stageDir, const char* mapDir, const char* textureDir, const char* shapeDir,
                          const char* skeletonDir, const char* actorDir, const char* bulletDir,
                          const char* effectDir, const char* sceneDir);
    // The name is normalised after copying. It also serves as the folder from which SOUND commands
    // play their files.
    void setZoneNameBy(const char* name);
    // The attribute lets the compiler check the arguments against the format. It counts the hidden
    // object pointer as argument 1, so the format is 4 and the first value is 5.
    void reportProgressBy(int code, int value, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void resetActorSlots();
    // Does not touch the actor slots; resetActorSlots is the separate call for them.
    void resetForLoading();
    void setPlayTypeBy(int type);
    // Needs actorShapes to be set up, since the shapes are looked up there.
    void bindEffectShapes();

    // Zone loaders, in the order of the loading steps.
    // The part tables and item kinds, once at set-up.
    void loadActorComponentInfoFrom(const char* path);
    void loadItemInfoFrom(const char* path);
    void loadGroundInfoFrom(const char* name);
    void loadObjectInfoFrom(const char* name, int cacheMode);
    void loadPlayInfoFrom(const char* name);
    void loadMissionInfoFrom(const char* name);
    // Commands load before way points and way points before triggers, because each way point
    // points to its first command and each trigger to its first way point.
    void loadCommandInfoFrom(ZoneFile& zone);
    void loadWayPointInfoFrom(ZoneFile& zone);
    void loadTriggerInfoFrom(ZoneFile& zone);
    void loadActorInfoFrom(const char* name);

    // The world update and render, in the order the game calls them.
    void processWorldBy(float dt, int clearBullets);
    void processActorsBy(float dt);
    void renderWorldBy(ViewVolume* viewVolume, int windowWidth, int windowHeight);
    void setCameraBy(const Vec3& eye, const Vec3& direction, const Vec3& up, float fov, int width, int height,
                     float nearPlane, float farPlane, float dt);
    // Stores the distance and nothing else.
    void setDepthLevelBy(float distance);

    // Cut-scene hooks.
    void startSceneBy(const char* path, int mode);
    // resetForLoading calls this too, so a scene does not carry over into the next zone.
    void stopScene();
    void processSceneBy(float dt);
    void renderSceneBy(int x, int y, int width, int height);

    // Actor types. The part setters return 1 when set, 0 when ignored.
    void setActorTypeNameBy(int type, const char* name);
    void setActorTypeCharacterBy(int type, int character);
    void setActorTypeTeamBy(int type, int team);
    int setActorTypeHeadInfoBy(int type, int index);
    int setActorTypeChestInfoBy(int type, int index);
    int setActorTypeArmInfoBy(int type, int index);
    int setActorTypeLegInfoBy(int type, int index);
    int setActorTypeBoosterInfoBy(int type, int index);
    void setActorTypeItemInfoBy(int type, int slot, int index);
    void setActorTypeBy(int type, const char* name, int character, int team, const int32_t parts[ACTOR_PART_COUNT],
                        const int32_t items[ACTOR_ITEM_SLOT_COUNT]);
    void setActorTypeFromInfoBy(int type, const ActorTypeInfo& info);
    void useActorType(int type);
    void unuseActorType(int type);
    void resetActorTypes();
    void resetActorStatsBy(int slot);
    void setActorTypePaintBy(int type, int part, float hue1, float valueA1, float valueB1, float hue2,
                             float valueA2, float valueB2);
    void setActorTypePackedPaintBy(int type, int part, const int8_t paint[6]);

    // Actors.
    int allocActorBy(int slot, int id, int controller, const ActorPlacement& placement);
    void initActorBy(int slot, int id, int controller, const ActorPlacement& placement);
    void removeActorBy(int slot);
    void removeAllActors();
    void resetActors();
    void spawnPlayerActorBy(int slot, int id, int controller, const ActorPlacement& placement);
    void respawnPlayerActor();
    // A SPAWN command passes the same number for the slot and the spawn record.
    void spawnActorBy(int slot, const ActorSpawnInfo& spawn);
    void clearActorFlags();
    void setViewActorBy(int slot);
    void setTestDriveActorBy(int slot);
    // A slot of -1 stops the tracking; the UNTRACK command passes -1, -1 and 0.
    void setTrackedActorBy(int slot, int value, int hide);
    void bindHeadUnitBy(int slot);
    void bindChestUnitBy(int slot);
    void bindArmUnitBy(int slot);
    void bindLegUnitBy(int slot);
    void bindBoosterUnitBy(int slot);
    void bindItemUnitBy(int slot, int itemSlot, int variant);
    void selectItemBy(int slot, int itemSlot);
    // The USE_ITEM command calls this once for each slot that carries the wanted item, so one
    // command can make several requests.
    void requestItemBy(int slot, int itemSlot);
    void selectNextItem(int slot);
    void selectPreviousItem(int slot);
    void clearActorInputBy(int slot);
    void setActorInputBy(int slot, const ActorInput& input);
    void resupplyActorBy(int slot);

    // The actor update and drawing.
    void processActorBy(int slot, float dt);
    void renderActorsBy(ViewVolume* viewVolume, int pass);
    // The actor update's steps that weapons, damage and computer control
    // bring, in the order the update calls them.
    void updateActorItemsBy(int slot, float dt);   // automatic switch, requests, item models
    void checkActorThreatBy(int slot, float dt);   // shots of other machines aimed at the actor
    void processActorControlBy(int slot, float dt); // computer control and the stuck check
    void applyActorCheatBy(int slot);              // the pending cheat effect
    void switchActorItemBy(int slot, float dt);    // the item switch sequence
    void lockOnActorsBy(int slot, float dt);       // the player's lock-on list
    void fireActorItemBy(int slot, float dt);      // local and replayed shots
    void destroyActorBy(int slot);                 // armour gone: explosion, attribution, scores
    void damageActorBy(int attacker, int victim, int mode, int amount, int kind);
    void chooseActorItemBy(int slot);
    // Chooses a path to follow and leaves the actor's target field alone. It draws at random among
    // at most five way points, skipping the trigger in lastPathTrigger and points within 3000
    // units on all three axes. With no candidate the path stays and the search radius grows by
    // half, from 3000 to 4500 and then 6750; a success puts it back to 3000.
    void chooseActorTargetBy(int slot);
    // Bullets and effects.
    int addBulletBy(int serial, int shooter, int target, const ShotOrder& order, int quiet);
    // Slots below the highest one in use can be free, so a loop over the pool has to test each
    // record's active flag.
    void removeBulletBy(int slot);
    int addEffectBy(const EffectDesc& desc);
    void removeEffectBy(int slot);
    // Mission commands and messages.
    void processCommandBy(int slot, int trigger, int wayPoint);
    // The ring is full when both counts agree in their low five bits, so it holds at most 31
    // unread messages: the 32nd makes the write count 32 against a read count of 0, and the read
    // count moves to 1.
    void addMessageBy(int text, int color);
    // The point lights of the frame that actors and effects add.
    void addActorLights();
    void addEffectLights();

    // Operations of the other world parts: collision, triggers, items, objects.
    void resetCollisionVolume();
    void initCollisionVolumeBy(float cellZ, float cellX, float cellY, float inflateRadius, int maxPlanes,
                               int recursionLimit);
    int moveSphereBy(float radius, const Vec3& start, const Vec3& move, float step, float factor, Vec3* end,
                     Vec3* slide, const Vec3* slideDirection);
    CollisionPlane* checkLineBy(const Vec3& from, const Vec3& to, Vec3* hit);
    void processTriggers();
    // Sets both counts to zero, which empties the ring; the stored messages stay but are no longer
    // reached.
    void clearMessages();
    void processItemStateBy(float dt);
    void renderItemsBy(ViewVolume* viewVolume);
    void resetObjects();
    int addObjectBy(const ObjectInfo& info);
    void initObjectBy(int slot, const ObjectInfo& info);
    void processObjectsBy(float dt);
    void renderObjectsBy(ViewVolume* viewVolume);
    void initBackgroundDirections();
    void buildGroundLayerBy(int layer, const uint8_t* map);
    void computeLayerLightBy(int layer, PackedColor* colors, int set, int firstRow, int lastRow, int firstColumn,
                             int lastColumn);
    void computeLayerLight(int layer);
    void initLayerPrimitives();
    void processClocksBy(float dt);
    void renderBackgroundBy(float farPlane);
    void processRenderingBy(ViewVolume* viewVolume, float farPlane);
    void setFogBy(const float color[4], float start, float end, float density);
    void updateLightFactors();
    void clearLightFactors();
    void resetBullets();
    void updateBullets(float dt);
    void renderBullets(ViewVolume* viewVolume);
    void resetEffects();
    void updateEffects(float dt);
    void renderEffects(ViewVolume* viewVolume);

    // Set as the last step of initBy, after both resets have run.
    int32_t initialised = 0;
    // Indexed by the directory enum. Each name is cut to fit and ends with a null.
    char directories[STAGE_DIRECTORY_COUNT][STAGE_NAME_SIZE] = {};
    char zoneName[STAGE_NAME_SIZE] = {};
    float renderingDistance = 0;

    CollisionVolume collisionVolume;
    // Working memory handed to collisionVolume in initBy. A plain byte array need not be aligned,
    // so alignas(8) makes its start fit for 8-byte values.
    alignas(8) uint8_t collisionMemory[COLLISION_MEMORY_SIZE] = {};
    CollisionCandidate collisionCandidates[COLLISION_CANDIDATE_COUNT] = {};

    // The constructor replaces these zeros with -1 before initBy asks the texture manager for the
    // real ids.
    TextureId effectTextures[EFFECT_TEXTURE_COUNT] = {};

    // initBy gives this light white ambient light alone, so ground colours start undimmed.
    Light groundLight;
    // Cleared in initBy and given no factor there, unlike its two neighbours.
    Light dynamicLight;
    Light defaultLight;

    int32_t clearColorEnabled = 0;
    float clearColor[4] = {};
    int32_t fogEnabled = 0;
    float fogColor[4] = {};
    float fogStart = 0, fogEnd = 0, fogDensity = 0;

    int32_t sphereBackgroundKind = 0;
    // Set to -1 in initBy, as are the side and floor textures, so an image that was never loaded
    // can be told from a loaded one.
    TextureId sphereTextures[BACKGROUND_FACES] = {};
    Vec3 sphereFaces[BACKGROUND_FACES][BACKGROUND_GRID][BACKGROUND_GRID] = {};
    int32_t skyBackgroundKind = 0;
    TextureId skyOuterTexture = -1, skyInnerTexture = -1;
    Vec3 skyDome[BACKGROUND_GRID][BACKGROUND_GRID] = {};
    float skyFraction1 = 0, skyFraction2 = 0;
    int32_t sideBackgroundKind = 0;
    TextureId sideTextures[SIDE_BANDS] = {};
    Vec3 sideBands[SIDE_BANDS][SIDE_BAND_POINTS][2] = {};
    int32_t floorBackgroundKind = 0;
    TextureId floorTextures[FLOOR_FRAMES] = {};
    Vec3 floorGrid[FLOOR_GRID][FLOOR_GRID] = {};
    int32_t floorFrame = 0;
    float floorFraction = 0;
    // Whether blending was on when the backgrounds began: layers that cover
    // what lies behind them are drawn without it.
    bool backgroundBlending = true;

    // initBy starts both boxes at -100000 to 100000 on each axis. They are kept apart, so the room
    // for movement can differ from the extent of the world.
    Vec3 worldMin = {}, worldMax = {};
    Vec3 moveMin = {}, moveMax = {};
    float areaLimitValue = 0;

    // Four layers of 8 pieces make 32 pieces. Aligning one to 4 bytes skips at most 3 bytes, 96 in
    // all, which fits in the slack of 128.
    alignas(8) uint8_t layerDataHeap[LAYER_DATA_HEAP_SIZE + LAYER_DATA_HEAP_SLACK] = {};
    int32_t layerDataHeapUsed = 0; // counted in the pieces' sizes
    int32_t layerDataHeapEnd = 0;  // where the next piece may start
    GroundLayer groundLayers[GROUND_LAYER_COUNT] = {};
    int32_t groundLayerCount = 0;
    // Its elements pointer is set in initBy to groundElements below, and groundEdgeShape uses
    // groundEdgeElements in the same way, one element for each layer.
    Shape groundShape;
    Shape groundEdgeShape;
    ShapeElement groundElements[GROUND_LAYER_COUNT] = {};
    ShapeElement groundEdgeElements[GROUND_LAYER_COUNT] = {};

    // Commands, way points and triggers form a chain: a trigger points to a run of way points and
    // each of those to a run of commands. Moving or sorting a filled array would leave the
    // pointers into it on the wrong records.
    ActorCommand actorCommands[ACTOR_COMMAND_COUNT] = {};
    int32_t actorCommandCount = 0;
    WayPoint wayPoints[WAY_POINT_COUNT] = {};
    int32_t wayPointCount = 0;
    Trigger triggers[TRIGGER_COUNT] = {};
    // Separate from the fired field of Trigger, which is the one the FIRE commands set.
    int32_t triggerFired[TRIGGER_COUNT] = {};
    // The limit for isTrigger, so records past this count are refused even though the array has
    // room for them.
    int32_t triggerCount = 0;

    ShapeManager objectShapes;
    alignas(8) uint8_t objectShapeBuffer[OBJECT_SHAPE_BUFFER] = {};
    // Its length is in colours, so the count of used entries below is in colours as well.
    PackedColor objectShapeElementShadingColorHeap[OBJECT_SHADING_HEAP_SIZE] = {};
    int32_t objectShadingColorUsed = 0;
    int32_t objectShadingColorLoaded = 0;
    SkeletonManager objectSkeletons;
    alignas(8) uint8_t objectSkeletonBuffer[OBJECT_SKELETON_BUFFER] = {};
    ZoneObject objectPool[OBJECT_POOL_SIZE] = {};
    // Object commands accept any index below this count.
    int32_t objectCount = 0;
    int32_t objectFirstFree = 0;

    // The six part and item tables have the same capacity but separate counts. initBy zeroes the
    // counts, which empties the tables without clearing the records.
    ActorHeadInfo headInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t headInfoCount = 0;
    ActorChestInfo chestInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t chestInfoCount = 0;
    ActorArmInfo armInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t armInfoCount = 0;
    ActorLegInfo legInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t legInfoCount = 0;
    ActorBoosterInfo boosterInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t boosterInfoCount = 0;
    ActorItemInfo itemInfos[COMPONENT_TABLE_SIZE] = {};
    int32_t itemInfoCount = 0;

    // Each type has managers of its own, which initBy sets up from the shape and skeleton
    // directories. An actor refers to its type by index here, and that index must be checked
    // before use.
    ActorType actorTypes[ACTOR_TYPE_COUNT];
    int32_t actorTypeCount = 0;

    // Serves effects as well as machines: bindEffectShapes looks up its shapes here.
    ShapeManager actorShapes;
    alignas(8) uint8_t actorShapeBuffer[ACTOR_SHAPE_BUFFER] = {};
    SkeletonManager actorSkeletons;
    alignas(8) uint8_t actorSkeletonBuffer[ACTOR_SKELETON_BUFFER] = {};

    ActorTypeInfo actorTypeInfos[ACTOR_TYPE_INFO_COUNT] = {};
    int32_t actorTypeInfoCount = 0;
    ActorSpawnInfo actorSpawnInfos[ACTOR_SPAWN_INFO_COUNT] = {};
    // The SPAWN command tests its index against this count as well as against ACTOR_COUNT.
    int32_t actorSpawnInfoCount = 0;

    // A record's position is its slot number, which commands, targets and locks use to name a
    // machine. A slot may be empty, so inUse has to be checked.
    Actor actors[ACTOR_COUNT] = {};
    int32_t actorCount = 0;
    int32_t actorIdCounter = 0;
    // Slot numbers, with -1 for none. playerActor also decides which machines are driven on this
    // computer: those whose controller equals it.
    int32_t playerActor = -1, viewActor = -1, testDriveActor = -1, trackedActor = -1;
    int32_t trackedValue = -1;
    int32_t teamChanged = 0;
    int32_t teamScores[TEAM_COUNT] = {};
    // Indexed by actor slot. resetForLoading zeroes the timers and lockCount and leaves lockOrder
    // as it is, so entries of that list from lockCount on are stale.
    float lockTimers[ACTOR_COUNT] = {};
    float lockOrderTimes[ACTOR_COUNT] = {};
    int32_t lockOrder[ACTOR_COUNT] = {};
    int32_t lockCount = 0;

    Bullet bullets[BULLET_COUNT] = {};
    // The count is one past the highest used slot and firstFree is the lowest free one. With slots
    // 0 to 2 in use, releasing 1 makes firstFree 1 and keeps the count at 3; releasing 2 then
    // drops the count to 1, because slot 1 is free too.
    int32_t bulletCount = 0, bulletFirstFree = 0, bulletSerial = 0;
    Effect effects[EFFECT_COUNT] = {};
    int32_t effectCount = 0, effectFirstFree = 0, effectSerial = 0;
    // Borrowed pointers to shapes that belong to actorShapes, filled by bindEffectShapes.
    Shape* effectShapes[EFFECT_SHAPE_COUNT] = {};

    // The starting camera looks along negative z with y up, the same values that resetForLoading
    // restores.
    Vec3 eye = {0, 0, 0}, direction = {0, 0, -1}, up = {0, 1, 0};
    // The constructor turns this into the identity matrix; left all zero it would collapse every
    // point to the origin.
    Matrix4 modelView = {};
    float fieldOfView = 0;
    int32_t viewportWidth = 0, viewportHeight = 0;
    float nearPlane = 0, farPlane = 0;
    Matrix4 projection = {};
    Matrix4 viewProjection = {};

    // Set together by setPlayTypeBy, so they always describe one play type. Writing one of them
    // alone could give a mix that no type stands for.
    int32_t teamPlay = 0, rocketArena = 0, suddenDeath = 0;

    int32_t itemKindCount = 0;
    ItemInfo itemKinds[ITEM_INFO_TABLE_SIZE] = {};

    Vec3 singlePlayStartPosition = {};
    float singlePlayStartAngle1 = 0, singlePlayStartAngle2 = 0;
    MultiPlayStartPoint multiPlayStartPoints[MULTIPLAY_START_POINT_COUNT] = {};
    // Set to zero by resetForLoading. Start points beyond this count may be left from an earlier
    // zone.
    int32_t numOfMultiPlayStartPoint = 0;
    ItemPoint itemPoints[ITEM_POINT_COUNT] = {};
    int32_t numOfItemPoint = 0;

    // The clock that trigger times are measured against. It and its fraction go back to zero
    // together when a zone is about to load.
    int32_t missionClock = 0;
    float missionClockFraction = 0;

    // An entry counts just when its defined field is set. Loading the mission texts first empties
    // both tables, so nothing of the previous zone's language file remains.
    SpeakerEntry speakers[SPEAKER_ENTRY_COUNT] = {};
    MissionText missionTexts[MISSION_TEXT_COUNT] = {};
    MissionMessage messages[MISSION_MESSAGE_RING] = {};
    // Both counts keep growing and are reduced modulo 32 when the ring is indexed, so their
    // difference is the number of unread messages.
    int32_t messageWriteCount = 0, messageReadCount = 0;

    Scene scene;
    char sceneName[STAGE_NAME_SIZE] = {};
    int32_t sceneMode = 0;
    // The world stands still when this is 1 and sceneMode is not SCENE_NONE; frozen() tests both,
    // so a leftover value here has no effect once the scene is over.
    int32_t sceneFreeze = 0;

    // Combat: bullets, effects, weapons and damage.
    void initEffectBy(int slot, const EffectDesc& desc);
    void updateEffectBy(int slot, float dt);
    void renderEffectBy(int slot, ViewVolume* viewVolume);
    void initBulletBy(int slot, int serial, int shooter, int target, const ShotOrder& order, int quiet);
    void updateBulletBy(int slot, float dt);
    void renderBulletBy(int slot, ViewVolume* viewVolume);

    // Actor motion, posing and drawing.
    void renderActorBy(int slot, ViewVolume* viewVolume, int pass);

    // Zone life: missions, messages, items and objects.
    // Set by the game control: the mission texts' language (1 Korean,
    // 2 English) and the graphic detail (1 HIGH draws object glows and
    // surface marks, 0 LOW does not).
    int32_t language = 2;
    int32_t polygonDetail = 1;
    void onCommandHook(int trigger);
    // Derives the file name from the zone file's name without its extension, and language 1
    // selects the Korean file while any other value selects the English one. The language must
    // therefore be set before this call. A missing file is not an error here, but it leaves every
    // speaker and text undefined.
    void loadMissionTextsFrom(const char* name);
    // Takes a finished path, which the ANIMATE command gets from animationPathBy.
    void setObjectAnimationBy(int slot, const char* path, float period, int mode);
    void showObjectBy(int slot);
    void hideObjectBy(int slot);
    void processObjectBy(int slot, float dt);
    void renderObjectBy(int slot, ViewVolume* viewVolume);
    // -1 gives false, so callers that accept "no trigger", such as WAIT_TRIGGER, test for it
    // themselves.
    bool isTrigger(int trigger) const { return trigger >= 0 && trigger < triggerCount; }
    // The way point number is relative to the trigger: 0 is the trigger's own first way point, not
    // the first in the wayPoints array.
    bool isWayPointOf(int trigger, int wayPoint) const;
    void checkShadingCache();
    int32_t objectShadingCacheCount = 0; // the colours the read cache held
    // One matrix for each entry of itemPoints, under the same index.
    Matrix4 itemMatrices[ITEM_POINT_COUNT] = {};

private:
    // Whether a freezing scene holds the world still.
    bool frozen() const { return sceneMode != SCENE_NONE && sceneFreeze == 1; }
    void updateObjectVisibilityBy(float dt);
    void updateActorScreenDataBy(float dt);
    void placeMarkerBy(Actor& actor, const Vec3& eyePoint, float dt);
    int setActorTypePartBy(int type, int part, int index);
    void bindPartUnitBy(int slot, int part);
    void requestUsableItemBy(int slot, int step);
    void readShadingCacheBy(const char* name);
    void writeShadingCacheBy(const char* name);
    void readPlayInfoBy(const PlayInfo& info);
    void loadBackgroundTexturesBy(const char* folder);
    void* takeLayerDataBy(int size);
    void cutLayerStripsBy(GroundLayer& layer);
    void placeLayerSkirtBy(GroundLayer& layer, float farPlane);
    void drawSphereBackground();
    void drawSkyBackground();
    void drawSideBackgroundBy(float farPlane);
    void drawFloorBackgroundBy(float farPlane);
    void bindBackgroundTextureBy(TextureId id);
    bool sphereHiddenBySky() const;

    // Combat.
    bool beyondRenderingDistance(const Vec3& p) const;
    bool isDrivenHere(int slot) const;
    void setUpEffectBy(int slot, const EffectDesc& desc);
    void addTrailSmokeBy(const Effect& effect);
    void updateDebrisBy(int slot, float dt);
    void renderDebrisBy(const Effect& effect, int slot, ViewVolume* viewVolume);
    const CollisionPlane* collisionPlaneBy(int index) const;
    const ZoneObject* objectOfPlane(const CollisionPlane& plane) const;
    Vec3 aimLocalShotBy(Bullet& bullet, const ActorItemInfo& item, const ShotOrder& order);
    void applyBulletHitBy(Bullet& bullet, const ActorItemInfo& item);
    void steerBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt);
    bool findBulletHitBy(Bullet& bullet, const ActorItemInfo& item);
    void flyLocalBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt);
    void moveBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt);
    void addTrailBy(const Bullet& bullet, const ActorItemInfo& item, const Vec3& to);
    void strikePlaneBy(Bullet& bullet, const ActorItemInfo& item);
    void splashBy(const Bullet& bullet, const ActorItemInfo& item);
    int modifiedDamageBy(int attacker, int amount, int kind) const;
    void addTeamScoreBy(int team, int change);
    void throwDebrisBy(const Actor& actor);
    void creditKillBy(int slot);
    const ActorItemInfo* itemInHand(const Actor& actor) const;
    Unit& unitInHand(Actor& actor);
    const Matrix4* muzzlePointBy(Actor& actor, const ActorItemInfo& item, int round, Vec3* point);
    int roundsThisFrameBy(Actor& actor, const ActorItemInfo& item, float dt);
    bool fireRoundBy(int slot, const ActorItemInfo& item, int round, float dt);
    void fireLocalBy(int slot, const ActorItemInfo& item, float dt);
    int drivenActorOfId(int id) const;
    void replayShotsBy(int slot, const ActorItemInfo& item, float dt);

    // Actor motion, posing and drawing.
    bool isDrivenHere(const Actor& actor) const { return actor.controller == playerActor; }
    void driveActorBy(int slot, float rampStep);
    void slideAlongActorsBy(int slot);
    void advanceFirePhaseBy(Actor& actor, float dt);
    void runEnginesBy(int slot, float dt);
    void addThrusterFlamesBy(Actor& actor, const Unit& unit, const int32_t* parts, const int32_t* boostOnly,
                             int count, int thrustKind);
    void playEngineSoundBy(int slot, int thrustKind);
    void updateLifeStateBy(int slot, float dt);
    void poseActorBy(int slot, Unit& inHand);
    void placeActorUnitsBy(Actor& actor, int slot);

    // Zone life.
    void runCommandBy(Actor* actor, int trigger, int wayPoint, const ActorCommand& command);
    // Called by runCommandBy for the five codes SCENE, ANIMATE, SOUND, SHOW and HIDE. It needs no
    // acting machine, so it takes the command alone.
    void runObjectCommandBy(const ActorCommand& command);
    void handOutItemBy(int point, float dt);
    void takeItemBy(int point, int slot);
    void warpActorBy(int point, int slot);
    void shadeObjectBy(ZoneObject& object);
    void fadeObjectGlowBy(ZoneObject& object, float dt);
    void addObjectGlowBy(const ZoneObject& object);
    void operateDoorBy(int slot, float dt);
    // Writes the path into the caller's buffer and returns whether it can be used. The compiler
    // does not enforce the array size in a parameter, so the caller must provide at least
    // OBJECT_ANIMATION_PATH_SIZE bytes.
    bool animationPathBy(char path[OBJECT_ANIMATION_PATH_SIZE], const char* name) const;
};
