// Every sample zone loads, and every name it holds exists in the data.
#include "tests/world/world_fixture.h"

#include "foundation/platform/data_path.h"
#include "shell/data_tables.h"
#include "shell/startup.h"
#include "tools/writers/sample_zones.h"

#include <set>

// The text of a command parameter stored in place from byte `offset`.
static std::string commandText(const ActorCommand& command, int offset)
{
    // Offsets count from the start of the record, whose first 4 bytes are the code, so byte 8 is
    // byte 4 of the parameters.
    const char* bytes = (const char*)command.parameters + (offset - 4);
    // The search for the end stops at the last parameter byte, as a text may fill the record
    // without a terminating zero.
    return std::string(bytes, strnlen(bytes, ACTOR_COMMAND_PARAMETERS * 4 - (offset - 4)));
}

TEST_F(WorldTest, EverySampleZoneLoadsAndNamesOnlyWhatTheDataHolds)
{
    std::set<std::string> progress;
    // The callback's lambda captures nothing, so it reaches the local set through a static
    // pointer.
    static std::set<std::string>* seen;
    seen = &progress;
    stageProgressCallback = [](int, int, const char* text) { seen->insert(text); };
    for (int i = 0; i < SAMPLE_ZONE_COUNT; i++) {
        const char* name = sampleZoneNames[i];
        SCOPED_TRACE(name);
        ZoneSource zone = makeSampleZone(i);
        world->loadZone(name);
        Stage& s = *world->stage;
        // Must hold before the loop, which uses the same index for the stage's slots and the
        // zone's objects.
        ASSERT_EQ(s.objectCount, (int)zone.objects.size());
        for (int slot = 0; slot < s.objectCount; slot++) {
            EXPECT_NE(s.objectPool[slot].shape, nullptr) << zone.objects[slot].name;
            // An empty path means the object has no animation to look for.
            if (s.objectPool[slot].animationPath[0]) {
                EXPECT_NE(s.objectSkeletons.getSkeletonPtrBy(s.objectPool[slot].animationPath), nullptr);
            }
        }
        for (const std::string& texture : zoneTextureNames(zone))
            EXPECT_GE(textureManagerPtr->getIdBy(texture.c_str(), 0, nullptr), 0) << texture;
        for (int c = 0; c < s.actorCommandCount; c++) {
            const ActorCommand& command = s.actorCommands[c];
            // Code 28 has the object's index first, so its text starts 4 bytes later than in codes
            // 27 and 29. For other codes the text is read but not used.
            std::string text = commandText(command, command.code == 28 ? 8 : 4);
            if (command.code == 29) {
                EXPECT_TRUE(dataFileExists((std::string(s.zoneName) + "/Sound/" + text + ".wav").c_str())) << text;
            } else if (command.code == 27) {
                EXPECT_TRUE(dataFileExists(("Scene/Scene/" + text + ".scp").c_str())) << text;
            } else if (command.code == 28) {
                // Skeletons are looked up by this full path, not by the bare name in the command.
                std::string path = "Stage/" + std::string(s.zoneName) + "/" + text;
                EXPECT_NE(s.objectSkeletons.getSkeletonPtrBy(path.c_str()), nullptr) << path;
            }
        }
        EXPECT_EQ(s.actorTypeInfoCount, (int)zone.typeInfos.size());
    }
    // The set dies with this test, so the callback must not outlive it.
    stageProgressCallback = nullptr;
    for (int i = 0; i < EFFECT_SHAPE_COUNT; i++)
        EXPECT_NE(world->stage->effectShapes[i], nullptr) << i;
    for (int i = 0; i < EFFECT_TEXTURE_COUNT; i++)
        EXPECT_GE(world->stage->effectTextures[i], 0) << i;
    // The set drops repeats, so a count of 1 means the text was reported at least once.
    for (const char* text : {".analyze battle field", "load layer 2", "load object 6", "load trigger",
                             "load actor spawn info", "load background floor"})
        EXPECT_EQ(progress.count(text), 1u) << text;
}

// The game starts a zone by the map list's name: every map has its zone.
TEST_F(WorldTest, EveryMapOfTheMapListHasItsSampleZone)
{
    // Set before loadMapInfo, so that the map list is looked for under this folder.
    snprintf(dataFolder, sizeof(dataFolder), "initdata/");
    loadMapInfo();
    // The loop indexes the sample names by map number, so a longer list would run past their end.
    ASSERT_EQ(mapCount, SAMPLE_ZONE_COUNT);
    for (int i = 0; i < mapCount; i++) {
        EXPECT_STREQ(mapNames[i], sampleZoneNames[i]);
        EXPECT_TRUE(dataFileExists((std::string("Map/") + mapNames[i] + ".bfd").c_str())) << mapNames[i];
    }
}
