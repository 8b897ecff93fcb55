// The stage's own state machine: play types, the mission clock and the
// scene modes that freeze the world.
#include "foundation/render/view_volume.h"
#include "world/stage.h"

#include <gtest/gtest.h>
#include <memory>

// Drives a bare Stage through its own calls and checks the fields they leave behind: the flags of
// a play type, the mission clock, the scene mode, names and progress text, the reset before a
// load, the camera and the fade it drives. Each test makes its own Stage, so nothing passes from
// one to the next, while the table tests reuse one Stage and write its inputs again for each case.
// No zone is loaded; objects, counts and collision memory are set by hand where a call works on
// them.
TEST(Stage, PlayTypeSetsItsFlags)
{
    // Types 1, 3 and 5 turn on team play, 2 and 3 rocket arena, 4 and 5 sudden death. Type 6 must
    // end with all three flags at 0 rather than keep the old ones.
    struct Case {
        int type, teamPlay, rocketArena, suddenDeath;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 1, 1, 0}, {4, 0, 0, 1}, {5, 1, 0, 1}, {6, 0, 0, 0}};
    auto stage = std::make_unique<Stage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The flags start at 1, so an expected 0 proves that the call cleared the flag and did not
        // just leave it alone.
        stage->teamPlay = stage->rocketArena = stage->suddenDeath = 1;
        stage->setPlayTypeBy(c.type);
        EXPECT_EQ(stage->teamPlay, c.teamPlay);
        EXPECT_EQ(stage->rocketArena, c.rocketArena);
        EXPECT_EQ(stage->suddenDeath, c.suddenDeath);
    }
}

TEST(Stage, MissionClockCarriesOnlyAboveOneAndStopsUnderAFreezingScene)
{
    // The fraction gives up its whole part only when it is above 1: 0.75 + 0.25 stays as 1.0 with
    // the clock at 0, while 0.75 + 1.5 = 2.25 moves 2 to the clock in one step and keeps 0.25.
    struct Case {
        const char* name;
        int sceneMode, sceneFreeze;
        float start, dt;
        int clock;
        float fraction;
    } cases[] = {
        {"exactly 1 is not carried", 0, 0, 0.75f, 0.25f, 0, 1.0f},
        {"above 1 carries the whole part", 0, 0, 0.75f, 1.5f, 2, 0.25f},
        {"a freezing scene stops the clock", 1, 1, 0.5f, 0.75f, 0, 0.5f},
        {"a scene over the world lets it run", 2, 0, 0.5f, 0.75f, 1, 0.25f},
    };
    auto stage = std::make_unique<Stage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->missionClock = 0;
        stage->missionClockFraction = c.start;
        stage->sceneMode = c.sceneMode;
        stage->sceneFreeze = c.sceneFreeze;
        // The clock has no call of its own; it advances inside the actors' step, and sceneFreeze
        // set to 1 must hold it there.
        stage->processActorsBy(c.dt);
        EXPECT_EQ(stage->missionClock, c.clock);
        EXPECT_FLOAT_EQ(stage->missionClockFraction, c.fraction);
    }
}

TEST(Stage, SceneModeDecidesTheFreezeAndStopEndsIt)
{
    auto stage = std::make_unique<Stage>();
    stage->startSceneBy("Scene/Intro.scp", SCENE_FREEZE);
    EXPECT_STREQ(stage->sceneName, "Scene/Intro.scp");
    EXPECT_EQ(stage->sceneFreeze, 1);
    // The second start comes without a stop in between, so it has to clear the freeze the first
    // one set.
    stage->startSceneBy("Scene/Intro.scp", SCENE_OVER_WORLD);
    EXPECT_EQ(stage->sceneMode, SCENE_OVER_WORLD);
    EXPECT_EQ(stage->sceneFreeze, 0);
    stage->stopScene();
    EXPECT_EQ(stage->sceneMode, SCENE_NONE);
    stage->processSceneBy(0.1f);
    EXPECT_EQ(stage->scene.loaded, 0) << "no scene is loaded while none plays";
}

TEST(Stage, ZoneNameIsNormalisedAndProgressIsFormatted)
{
    auto stage = std::make_unique<Stage>();
    stage->setZoneNameBy("Harbor/Docks");
    EXPECT_STREQ(stage->zoneName, "HARBOR\\DOCKS");
    // The lambda captures nothing, so what it writes to needs static storage.
    static std::string seen;
    static int seenValue;
    stageProgressCallback = [](int, int value, const char* text) {
        seen = text;
        seenValue = value;
    };
    stage->reportProgressBy(0, 14, "load object %d", 14);
    stageProgressCallback = nullptr;
    // With no callback set the report must go nowhere: the values seen below are still those of
    // the first call, 14 and not 16.
    stage->reportProgressBy(0, 16, "load object %d", 16);
    EXPECT_EQ(seen, "load object 14");
    EXPECT_EQ(seenValue, 14);
}

TEST(Stage, ResetForLoadingEmptiesTheZoneAndKeepsTheTables)
{
    auto stage = std::make_unique<Stage>();
    // The reset empties the collision grid, which needs the volume's memory.
    stage->collisionVolume.initBy(40000, 160000, 1000, 10000, 1000, stage->collisionMemory, COLLISION_MEMORY_SIZE);
    // The tables of heads, item kinds and actor types, and the actors themselves, must outlive the
    // reset; what is filled in from the start points on belongs to the zone and must go.
    stage->headInfoCount = 3;
    stage->itemKindCount = 5;
    stage->actorTypes[2].inUse = 1;
    stage->actorTypeCount = 3;
    stage->actors[4].inUse = 1;
    stage->numOfMultiPlayStartPoint = 16;
    stage->numOfItemPoint = 22;
    stage->missionClock = 42;
    stage->missionClockFraction = 0.5f;
    stage->messageWriteCount = 7;
    stage->objectCount = 9;
    // A slot is marked as well as the count, since clearing the count alone would leave an active
    // object in the pool.
    stage->objectPool[3].active = 1;
    stage->bulletCount = 4;
    stage->bullets[1].active = 1;
    stage->effectCount = 2;
    stage->lockCount = 1;
    stage->lockTimers[5] = 2;
    stage->eye = {1, 2, 3};
    stage->sceneMode = SCENE_OVER_WORLD;

    stage->resetForLoading();
    EXPECT_EQ(stage->headInfoCount, 3);
    EXPECT_EQ(stage->itemKindCount, 5);
    EXPECT_EQ(stage->actorTypes[2].inUse, 1);
    EXPECT_EQ(stage->actorTypeCount, 3);
    EXPECT_EQ(stage->actors[4].inUse, 1);
    EXPECT_EQ(stage->numOfMultiPlayStartPoint, 0);
    EXPECT_EQ(stage->numOfItemPoint, 0);
    EXPECT_EQ(stage->missionClock, 0);
    EXPECT_EQ(stage->missionClockFraction, 0);
    EXPECT_EQ(stage->messageWriteCount, 0);
    EXPECT_EQ(stage->objectCount, 0);
    EXPECT_EQ(stage->objectPool[3].active, 0);
    EXPECT_EQ(stage->bulletCount, 0);
    EXPECT_EQ(stage->bullets[1].active, 0);
    EXPECT_EQ(stage->effectCount, 0);
    EXPECT_EQ(stage->lockCount, 0);
    EXPECT_EQ(stage->lockTimers[5], 0);
    EXPECT_EQ(stage->eye.x, 0);
    // Neither vector was set above: the reset itself leaves a camera that looks along negative z
    // with y up.
    EXPECT_EQ(stage->direction.z, -1);
    EXPECT_EQ(stage->up.y, 1);
    EXPECT_EQ(stage->sceneMode, SCENE_NONE);
}

TEST(Stage, CameraMatricesAreThoseOfLookAtAndPerspective)
{
    auto stage = std::make_unique<Stage>();
    stage->setCameraBy({0, 100, 1000}, {0, 0, -1}, {0, 1, 0}, 90, 800, 400, 10, 10000, 0.1f);
    EXPECT_EQ(stage->viewportWidth, 800);
    EXPECT_EQ(stage->farPlane, 10000);
    // A point straight ahead lands in the middle of the view, in front.
    float clip[4];
    transformPointBy(clip, stage->viewProjection, {0, 100, 0});
    EXPECT_NEAR(clip[0] / clip[3], 0, 1e-5);
    EXPECT_NEAR(clip[1] / clip[3], 0, 1e-5);
    // The fourth component is the depth ahead of the eye, here from z 1000 to z 0, and the other
    // components are divided by it to get view coordinates from -1 to 1.
    EXPECT_NEAR(clip[3], 1000, 1e-2);
    // 90 degrees across the height, twice as wide: at depth 1000 the top
    // edge is 1000 up and the right edge 2000 across.
    transformPointBy(clip, stage->viewProjection, {2000, 1100, 0});
    EXPECT_NEAR(clip[0] / clip[3], 1, 1e-4);
    EXPECT_NEAR(clip[1] / clip[3], 1, 1e-4);
}

TEST(Stage, GlowingObjectsFadeInWhileSeenAndOutWhileNot)
{
    auto stage = std::make_unique<Stage>();
    stage->objectCount = 3;
    ZoneObject& ahead = stage->objectPool[0];
    ZoneObject& behind = stage->objectPool[1];
    ZoneObject& plain = stage->objectPool[2];
    for (ZoneObject* o : {&ahead, &behind, &plain}) {
        o->active = 1;
        o->flags = OBJECT_GLOW;
        // Half visible leaves room to move both ways, so a fade in the wrong direction would show.
        o->visibility = 0.5f;
    }
    plain.flags = 0;
    ahead.position = {0, 0, -500};
    behind.position = {0, 0, 500};
    // Setting the camera also runs the fade, with the last argument as the time step. In 0.1
    // visibility moves by 0.4, from 0.5 to 0.9 or 0.1; the object without the glow flag is not
    // touched.
    stage->setCameraBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 10000, 0.1f);
    EXPECT_FLOAT_EQ(ahead.visibility, 0.9f);
    EXPECT_FLOAT_EQ(behind.visibility, 0.1f);
    EXPECT_FLOAT_EQ(plain.visibility, 0.5f);
    // The same step again would give 1.3 and -0.3, so this call checks the limits at 1 and 0.
    stage->setCameraBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 10000, 0.1f);
    EXPECT_FLOAT_EQ(ahead.visibility, 1.0f);
    EXPECT_FLOAT_EQ(behind.visibility, 0.0f);

    // A freezing scene holds them where they are.
    stage->sceneMode = SCENE_FREEZE;
    stage->sceneFreeze = 1;
    // Back to the middle, because at 1 the upper limit alone would hold the value and hide a fade
    // that still runs.
    ahead.visibility = 0.5f;
    stage->setCameraBy({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 10000, 0.1f);
    EXPECT_FLOAT_EQ(ahead.visibility, 0.5f);
}
