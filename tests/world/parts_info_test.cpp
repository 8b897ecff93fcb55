#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

// The sample machines run within their chests' capacity; the guard has no
// pilot, so it runs at its booster's speed.
TEST_F(WorldTest, PartsInfoListsTheTablesAndTheSampleMachines)
{
    std::string output;
    ASSERT_EQ(runProgram({VEMO_DATA_TOOL, "parts-info", dir.path()}, ".", &output), 0) << output;
    for (const char* table : {"ActorHeadInfo 2", "ActorBoosterInfo 3", "ItemInfo 37"})
        EXPECT_NE(output.find(table), std::string::npos) << table;
    for (const char* zone : sampleZoneNames)
        EXPECT_NE(output.find(std::string("Machines of ") + zone), std::string::npos) << zone;
    size_t guard = output.find("Guard (pilot -1");
    ASSERT_NE(guard, std::string::npos) << output;
    char speed[64];
    snprintf(speed, sizeof(speed), "speed %g units/s", world->stage->boosterInfos[0].speed);
    EXPECT_NE(output.find(speed, guard), std::string::npos) << output.substr(guard, 400);
}
