// The zone life digest of the builder's world runs over a sample mission.
#include "tests/world/zone_life_fixture.h"

#include "tools/writers/zone_life_digest.h"

// Checks the text log of a zone's events, first by moving a player through Arena in this process
// and then through the data tool's world-run command. The watch is started before the first step
// and passed to every describe call, whose text is added to one string. The events are looked up
// anywhere in that string, so their order is not checked.
TEST_F(ZoneLifeTest, TheDigestTellsTriggersMessagesDoorsAndItems)
{
    world->loadZone("Arena");
    Stage& s = *world->stage;
    // The player waits on the first item point, passes the hatch, walks to
    // the door and leaves it once it is open.
    const ItemPoint& item = s.itemPoints[0];
    spawnPlayerAt(item.position);
    ZoneLifeWatch watch;
    startZoneLifeWatchBy(s, watch);
    std::string digest;
    const float dt = 0.25f;
    float respawn = s.itemKinds[item.type].respawnTime;
    // The run lasts one unit past the item's respawn time, long enough for the item taken at the
    // start to come back.
    for (float time = dt; time <= respawn + 1; time += dt) {
        // The last condition that holds decides the place. With steps of 0.25 the player is at
        // object 7 for 1.25 and 1.5, before object 3 from 1.75 to 3, and away from 3.25 on. The
        // position is written again before every step, so movement within a step does not add up.
        if (time > 1)
            s.actors[0].current.position = s.objectPool[7].position + Vec3{0, -50, 0};
        if (time > 1.5f)
            s.actors[0].current.position = s.objectPool[3].position + Vec3{0, -50, -1000};
        if (time > 3)
            s.actors[0].current.position = {0, 0, -8000};
        s.processWorldBy(dt, 0);
        digest += describeZoneLifeBy(s, watch, time);
    }
    for (const char* event : {"trigger 0 fired", "message text 0 colour 3", "| Two hostile machines are closing in.",
                              "object 7 opens", "object 7 closes",
                              "object 7 stops at 0%", "object 3 opens", "object 3 stops at 100%", "item point 0 (type 0) taken",
                              "item point 0 (type 0) respawns"})
        EXPECT_NE(digest.find(event), std::string::npos) << event << "\n" << digest;
    EXPECT_EQ(digest.find("trigger 1 fired"), std::string::npos) << digest;
}

TEST_F(ZoneLifeTest, WorldRunPrintsTheZonesLife)
{
    std::string output;
    ASSERT_EQ(runProgram({VEMO_DATA_TOOL, "world-run", dir.path(), "Arena", "9", "1"}, ".", &output), 0) << output;
    for (const char* event : {"5.03 trigger 0 fired", "message text 0 colour 3", "object 7 opens", "object 7 closes"})
        EXPECT_NE(output.find(event), std::string::npos) << event << "\n" << output;
}
