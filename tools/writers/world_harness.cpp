/*
 * Sets up a GL context, texture pools and a Stage, and drives that stage through loading,
 * rendering or scripted simulation. The constructor comes first, then loadZone, then one of the
 * two spawning methods; after that renderFrame draws a view, or stepWorldBy advances the world and
 * digestWorld hashes the outcome. The stage, the frame counter and the combat counts are shared by
 * these methods. Drive inputs depend only on slot, frame number and step length, before aiming is
 * added.
 */
#include "tools/writers/world_harness.h"

#include "foundation/math/math_table.h"
#include "foundation/math/truncation.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/platform/gl_window.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/zone_life_digest.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

// The constructor passes the pools to the texture manager by position, so this order must agree
// with the parameters of its initBy.
static const int poolSizes[TEXTURE_POOL_COUNT][2] = {{64, 64},   {128, 64},  {256, 64},
                                                     {128, 128}, {256, 128}, {256, 256}};
enum { POOL_SLOTS = 64 };

WorldHarness::WorldHarness(int width, int height) : gl(width, height), previousManager(textureManagerPtr)
{
    // Without a GL context the stage stays null, and the other methods of this class use it
    // unchecked, so none of them may be called then.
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
    // The former manager was saved in the initialiser list, before this line replaces it; the
    // destructor puts it back.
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
    // The stage goes first, while this harness's manager is still the global one and the pools
    // still exist.
    stage.reset();
    textureManagerPtr = previousManager;
}

void WorldHarness::loadZone(const char* mapName, int playKind)
{
    // The 8 extra bytes leave room for the extension and the closing zero.
    char file[STAGE_NAME_SIZE + 8];
    snprintf(file, sizeof(file), "%s.bfd", mapName);
    // Reporting is optional: with no callback set, loading runs the same and the messages are
    // dropped.
    auto progress = [&](int code, const char* text) {
        if (stageProgressCallback)
            stageProgressCallback(code, 0, text);
    };
    progress(-1, ".start loading process");
    // Clears what an earlier zone left, so one harness can load several zones in turn. The loaders
    // below all read the same file.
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
    // Kinds 0 and 1 load the mission and only kind 0 loads the zone's own actors; any other value
    // loads neither.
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

// The chosen design replaces actor type 0 of the zone, and the player starts with it at the
// single-player start. The index is not checked, so it must be within sampleDesigns.
void WorldHarness::spawnMachinesBy(int design)
{
    const SampleDesign& d = sampleDesigns[design];
    stage->setActorTypeBy(0, d.name, d.character, d.team, d.parts, d.items);
    ActorPlacement start = {0, AI_CONTROLS, stage->singlePlayStartPosition, stage->singlePlayStartAngle1,
                            stage->singlePlayStartAngle2};
    stage->setViewActorBy(-1);
    stage->spawnPlayerActorBy(0, -1, 0, start);
    stage->setViewActorBy(0);
    // Starts at 1, as the player placed above stands in for entry 0.
    for (int i = 1; i < stage->actorSpawnInfoCount; i++)
        stage->spawnActorBy(i, stage->actorSpawnInfos[i]);
}

// Zero angles give (0, 0, -1). Pitch is applied before heading, so the heading turns an already
// tilted vector, and fractions of both angles are cut off.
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
    // Waits until GL has finished drawing, so a caller can read or time the picture as soon as
    // this returns.
    glFinish();
}

// This is the FNV-1a step. The hash carries on from call to call, so bytes added in pieces give
// the same result as in one go, while a change in their order gives another.
void WorldDigest::addBytes(const void* bytes, size_t size)
{
    const uint8_t* p = (const uint8_t*)bytes;
    for (size_t i = 0; i < size; i++) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

void WorldDigest::addVec3(const Vec3& v)
{
    addFloat(v.x);
    addFloat(v.y);
    addFloat(v.z);
}

void appendMotionDigestBy(WorldDigest& digest, const Stage& stage)
{
    digest.addInt(stage.actorCount);
    for (int slot = 0; slot < stage.actorCount; slot++) {
        const Actor& actor = stage.actors[slot];
        // Hashed for empty slots too, so a machine that appears or vanishes changes the digest.
        // The other fields of an empty slot are left out, as they may hold old values.
        digest.addInt(actor.inUse);
        if (!actor.inUse)
            continue;
        digest.addInt(actor.lifeState);
        digest.addVec3(actor.current.position);
        digest.addFloat(actor.current.pitch);
        digest.addFloat(actor.current.heading);
        digest.addInt(actor.armor);
        digest.addInt(actor.shield);
    }
}

// Empty slots leave no mark here; digestWorld has already recorded which slots are in use through
// the motion digest.
void appendControlDigestBy(WorldDigest& digest, const Stage& stage)
{
    for (int slot = 0; slot < stage.actorCount; slot++) {
        const Actor& actor = stage.actors[slot];
        if (!actor.inUse)
            continue;
        digest.addInt(actor.aiStatus);
        digest.addInt(actor.target);
        digest.addInt(actor.pathTrigger);
        digest.addInt(actor.pathWayPoint);
        digest.addInt(actor.orderFollowActor);
        digest.addVec3(actor.aiGoal);
        digest.addFloat(actor.aiPitch);
        digest.addFloat(actor.aiHeading);
    }
}

// Two digests can be compared only if both were built from the same parts in this order, so adding
// or moving a part changes every result.
WorldDigest WorldHarness::digestWorld() const
{
    WorldDigest digest;
    appendMotionDigestBy(digest, *stage);
    appendCombatDigestBy(digest, *stage, combat);
    appendControlDigestBy(digest, *stage);
    appendZoneLifeDigestBy(digest, *stage);
    return digest;
}

// Spacing of machines that share a start: a little more than two radii.
static const float START_SPACING = 1200;

// Machine 0 uses the single-player start, as do all machines when the zone has no multi-player
// starts. The others take the multi-player starts in turn.
static Vec3 startSpotOf(const Stage& s, int machine, float* pitch, float* heading)
{
    int starts = s.numOfMultiPlayStartPoint;
    if (machine == 0 || starts == 0) {
        *pitch = s.singlePlayStartAngle1;
        *heading = s.singlePlayStartAngle2;
        // Machines fill rows of ten along x, then move on along z: machine 23 stands 3 * 1200 =
        // 3600 along x and 2 * 1200 = 2400 along z from the start.
        int row = machine;
        return s.singlePlayStartPosition + Vec3{(row % 10) * START_SPACING, 0, (row / 10) * START_SPACING};
    }
    const MultiPlayStartPoint& start = s.multiPlayStartPoints[(machine - 1) % starts];
    *pitch = start.angle1;
    *heading = start.angle2;
    // Counts how often the starts have been used up. With 4 starts, machine 6 gets start 5 % 4 = 1
    // in round 5 / 4 = 1, so it stands 1200 beside machine 2.
    int row = (machine - 1) / starts;
    return start.position + Vec3{(row % 10) * START_SPACING, 0, (row / 10) * START_SPACING};
}

// Where a machine stands at a start point: on the ground below it when
// there is one within reach, so that it does not start inside the floor.
static Vec3 standingSpotOf(Stage& s, const Vec3& start)
{
    const float radius = 500, reach = 20000, above = 2000;
    Vec3 ground;
    // The line begins 2000 above the start, so ground slightly higher than the start point is
    // found as well. With no hit the start is used unchanged.
    if (!s.checkLineBy(start + Vec3{0, above, 0}, start - Vec3{0, reach, 0}, &ground))
        return start;
    // The position is the machine's centre, so it is raised by the radius and a gap of 10.
    return ground + Vec3{0, radius + 10, 0};
}

void WorldHarness::spawnMachinesAtStartsBy(int count)
{
    // Only the types of the designs spawned: the others stay the zone's.
    for (int design = 0; design < SAMPLE_DESIGN_COUNT && design < count; design++) {
        const SampleDesign& d = sampleDesigns[design];
        stage->setActorTypeBy(design, d.name, d.character, d.team, d.parts, d.items);
    }
    stage->setViewActorBy(-1);
    for (int machine = 0; machine < count && machine < ACTOR_COUNT; machine++) {
        // Designs repeat once the count passes their number, so several machines can share a type.
        ActorPlacement placement = {machine % SAMPLE_DESIGN_COUNT, AI_CONTROLS, {}, 0, 0};
        placement.position =
            standingSpotOf(*stage, startSpotOf(*stage, machine, &placement.pitch, &placement.heading));
        if (machine == 0)
            stage->spawnPlayerActorBy(0, -1, 0, placement);
        else
            stage->allocActorBy(machine, -1, 0, placement);
    }
    // A new run begins at script time zero with empty counts. The serial is read after spawning,
    // so only bullets fired from here on count as shots.
    frame = 0;
    combat = CombatCounts{};
    combat.lastSerial = stage->bulletSerial;
}

// Each step holds its controls for a time; the script loops. Rates are per
// second, in tenths of a degree.
struct ScriptStep {
    float seconds;
    float forward, backward, left, right;
    float pitchRate, turnRate;
    int32_t lift, boost;
};

static const ScriptStep driveScript[] = {
    {2.0f, 1, 0, 0, 0, 0, 0, 0, 0},     {1.0f, 1, 0, 0, 0, 0, 450, 0, 0},   {1.5f, 1, 0, 1, 0, 0, 0, 0, 1},
    {1.0f, 0, 1, 0, 0, 0, -300, 0, 0},  {1.5f, 1, 0, 0, 0, -100, 0, 1, 0},  {1.0f, 0, 0, 0, 1, 100, 0, 0, 0},
    {1.0f, 0, 0, 0, 0, 0, 900, 0, 0},   {1.0f, 1, 1, 0, 0, 0, 0, 0, 1},
};
enum { DRIVE_SCRIPT_STEPS = sizeof(driveScript) / sizeof(driveScript[0]) };

// Machines start the script at different times, so that they do not all
// turn at once.
static const ScriptStep& scriptStepAt(float seconds)
{
    // The steps add up to 10 seconds. At 13.2 seconds t is 3.2; taking off 2 and then 1 leaves
    // 0.2, which falls in the third step.
    float length = 0;
    for (const ScriptStep& step : driveScript)
        length += step.seconds;
    float t = fmodf(seconds, length);
    for (const ScriptStep& step : driveScript) {
        if (t < step.seconds)
            return step;
        t -= step.seconds;
    }
    // Reached only when rounding in the subtractions leaves t at or just past the end of the last
    // step.
    return driveScript[DRIVE_SCRIPT_STEPS - 1];
}

static ActorInput scriptedInputOf(int machine, float seconds, float dt)
{
    // Each machine runs 0.7 seconds ahead of the one before: machine 3 is 2.1 seconds ahead and
    // already in the second step when machine 0 begins the first.
    const ScriptStep& step = scriptStepAt(seconds + machine * 0.7f);
    // Rates become this step's angles: 450 a second at dt = 0.02 is 9 tenths of a degree.
    ActorInput input = {step.forward, step.backward, step.left, step.right, step.pitchRate * dt,
                        step.turnRate * dt, 0, step.lift, step.boost, -1, 0, 0};
    return input;
}

void WorldHarness::stepWorldBy(float dt)
{
    Stage& s = *stage;
    // Taken from the frame number and not summed, so no rounding error builds up. It assumes the
    // same dt for the whole run; a different one would make the script jump.
    float seconds = frame * dt;
    // All inputs are set before the world moves, so every machine aims at positions from the end
    // of the last step, whatever its slot.
    for (int slot = 0; slot < s.actorCount; slot++) {
        if (!s.actors[slot].inUse)
            continue;
        ActorInput input = scriptedInputOf(slot, seconds, dt);
        // Aiming comes after the script, so it overrides the scripted turn whenever there is an
        // enemy.
        if (firing)
            aimAtNearestEnemyBy(s, slot, dt, input);
        s.setActorInputBy(slot, input);
    }
    s.processWorldBy(dt, 0);
    countCombatBy(s, combat);
    // Without a living player the camera stays where the stage last had it.
    Vec3 eye = s.eye, direction = s.direction;
    if (s.playerActor >= 0 && s.actors[s.playerActor].inUse) {
        const ActorMotion& m = s.actors[s.playerActor].current;
        // The camera follows 1500 behind and 600 above the player. Only the heading is used, so
        // the view stays level when the machine pitches.
        direction = {0, 0, 1};
        direction.rotateBy(2, truncateToInt(m.heading));
        eye = m.position - direction * 1500 + Vec3{0, 600, 0};
    }
    s.setCameraBy(eye, direction, unitVectorY, getFieldOfView(), gl.width, gl.height, getNearPlane(), getFarPlane(),
                  dt);
    frame++;
}
