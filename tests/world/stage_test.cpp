// The stage's own state machine: play types, the mission clock and the
// scene modes that freeze the world.
#include "world/stage.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Stage, PlayTypeSetsItsFlags)
{
    struct Case {
        int type, teamPlay, rocketArena, suddenDeath;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {3, 1, 1, 0}, {4, 0, 0, 1}, {5, 1, 0, 1}, {6, 0, 0, 0}};
    auto stage = std::make_unique<Stage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        stage->teamPlay = stage->rocketArena = stage->suddenDeath = 1;
        stage->setPlayTypeBy(c.type);
        EXPECT_EQ(stage->teamPlay, c.teamPlay);
        EXPECT_EQ(stage->rocketArena, c.rocketArena);
        EXPECT_EQ(stage->suddenDeath, c.suddenDeath);
    }
}

TEST(Stage, MissionClockCarriesOnlyAboveOneAndStopsUnderAFreezingScene)
{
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
    static std::string seen;
    static int seenValue;
    stageProgressCallback = [](int, int value, const char* text) {
        seen = text;
        seenValue = value;
    };
    stage->reportProgressBy(0, 14, "load object %d", 14);
    stageProgressCallback = nullptr;
    stage->reportProgressBy(0, 16, "load object %d", 16);
    EXPECT_EQ(seen, "load object 14");
    EXPECT_EQ(seenValue, 14);
}
