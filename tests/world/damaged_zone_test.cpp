// Damaged zone files end the loading with their reports, never with stale
// records or a crash.
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

#include <cmath>
#include <functional>

// Sample zones are damaged in one place each, written as Test.bfd and loaded, and the fatal text
// is compared with the expected report. The first test changes the zone's records before they are
// encoded; the second encodes an intact zone and cuts the bytes; the last names a file that does
// not exist. A case passes only by ending in a report, so a loader that accepted the damage would
// fail it.
struct DamageCase {
    const char* name;
    std::function<void(ZoneSource&)> change;
    const char* report;
    // The loader that meets the damage first; none runs all loading steps.
    std::function<void(Stage&)> load;
};

// Exceeds the command limit without breaking the totals: one way point claims count commands and
// one trigger claims that way point. Otherwise a mismatch report could come in place of the limit
// report.
static void commandsAbove(ZoneSource& z, int count)
{
    z.commands.assign(count, makeCommand(6, {}));
    z.wayPoints = {{{0, 0, 0}, count, nullptr}};
    z.triggers = {{1, nullptr, 0, 0, 0, 0, 0}};
}

TEST_F(WorldTest, DamagedZoneRecordsEndInTheirReports)
{
    // The counts lie one above their limits, which pins the limit itself. Some depend on what
    // sample zone 1 holds: 17 more starts make 33, and 179 more item points make 201. In the
    // command mismatches the other way points claim 4, so a first count of 5 gives 9 and a first
    // count of 10 gives 14, against the 11 commands stored. A change to that sample zone therefore
    // changes these numbers too.
    const DamageCase cases[] = {
        {"commands above 10000", [](ZoneSource& z) { commandsAbove(z, 10001); },
         "invalid num of actor command(10001/10000) in Test.bfd - loadCommandInfoFrom()"},
        {"way points above 1000", [](ZoneSource& z) { z.wayPoints.assign(1001, {{0, 0, 0}, 0, nullptr}); },
         "invalid num of way point(1001/1000) in Test.bfd - loadWayPointInfoFrom()"},
        {"triggers above 200", [](ZoneSource& z) { z.triggers.assign(201, {0, nullptr, 0, 0, 0, 0, 0}); },
         "invalid num of trigger(201/200) in Test.bfd - loadTriggerInfoFrom()"},
        {"types above 16", [](ZoneSource& z) { z.typeInfos.resize(17, z.typeInfos[1]); },
         "invalid num of actor type(17/16) in Test.bfd - loadActorInfoFrom()"},
        {"spawns above 100", [](ZoneSource& z) { z.spawns.resize(101, z.spawns[1]); },
         "invalid num of actor spawn(101/100) in Test.bfd - loadActorInfoFrom()"},
        {"layers above 4", [](ZoneSource& z) { z.layers.resize(5, z.layers[0]); },
         "invalid num of ground layer(5/4) in Test.bfd - loadGroundInfoFrom()"},
        {"rows above 255", [](ZoneSource& z) { z.layers[0].layer.rows = 256; },
         "invalid layer 0 size(256x32) in Test.bfd - loadGroundInfoFrom()"},
        {"no columns", [](ZoneSource& z) { z.layers[1].layer.columns = 0; },
         "invalid layer 1 size(32x0) in Test.bfd - loadGroundInfoFrom()"},
        {"cell size zero", [](ZoneSource& z) { z.layers[0].layer.cellSize = 0; },
         "invalid layer 0 cell or texture size in Test.bfd - loadGroundInfoFrom()"},
        {"texture size not finite", [](ZoneSource& z) { z.layers[2].layer.textureSize = NAN; },
         "invalid layer 2 cell or texture size in Test.bfd - loadGroundInfoFrom()"},
        {"way points name fewer commands than there are", [](ZoneSource& z) { z.wayPoints[0].commandCount = 5; },
         "mismatch between total num of actor command(9 vs 11)-loadWayPointInfoFrom()"},
        {"a way point count reaching past the commands", [](ZoneSource& z) { z.wayPoints[0].commandCount = 10; },
         "mismatch between total num of actor command(14 vs 11)-loadWayPointInfoFrom()"},
        {"a negative way point count", [](ZoneSource& z) { z.triggers[0].wayPointCount = -1; },
         "mismatch between total num of way point(-1 vs 5)-loadTriggerInfoFrom()"},
        {"section 3 smaller than its records", [](ZoneSource& z) { z.sectionPadding[2] = -4; },
         "records past their section(724/720) in Test.bfd - loadTriggerInfoFrom()",
         [](Stage& s) { s.loadMissionInfoFrom("Test.bfd"); }},
        {"section 1 smaller than its records", [](ZoneSource& z) { z.sectionPadding[0] = -1; },
         "records past their section(1412/1411) in Test.bfd - loadObjectInfoFrom()",
         [](Stage& s) { s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ); }},
        {"33 multiplayer starts",
         [](ZoneSource& z) { z.playInfos.insert(z.playInfos.end(), 17, z.playInfos[1]); },
         "numOfMultiPlayStartPoint overflow(limit:32) - loadPlayInfoFrom()"},
        {"201 item points",
         [](ZoneSource& z) { z.playInfos.insert(z.playInfos.end(), 179, z.playInfos.back()); },
         "numOfItemPoint overflow(limit:200) - loadPlayInfoFrom()"},
        {"an object name without terminator", [](ZoneSource& z) { memset(z.objects[2].name, 'B', 64); },
         "unterminated name in object 2 in Test.bfd - loadObjectInfoFrom()"},
        {"a type name without terminator", [](ZoneSource& z) { memset(z.typeInfos[1].name, 'R', 32); },
         "unterminated name in actor type 1 in Test.bfd - loadActorInfoFrom()"},
        {"a texture folder without terminator", [](ZoneSource& z) { memset(z.look.textureFolder, 'C', 256); },
         "unterminated texture folder name in Test.bfd - loadGroundInfoFrom()"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh zone for each case keeps the damage of one from reaching the next.
        ZoneSource zone = makeSampleZone(1);
        c.change(zone);
        writeZone(zone);
        // Cases with a loader of their own call it directly on the stage, so no other loading step
        // can report first.
        std::string report = c.load ? fatalTextOf([&] { c.load(*world->stage); }) : loadFailure();
        EXPECT_EQ(report, c.report);
    }
}

// The file cut inside each section in turn: the loader of that section (or
// the ground loader that skips past it) finds its bytes missing.
TEST_F(WorldTest, ZoneFileCutShortInEachSectionEndsInAShortRead)
{
    ZoneSource zone = makeSampleZone(0);
    std::vector<uint8_t> whole = encodeZoneFile(zone);
    size_t sectionEnds[5];
    // Four bytes come before the first section, and each of the first four sections has a
    // four-byte size in front of it that its own size does not count.
    size_t offset = 4;
    int32_t sizes[4];
    dir.write("Map/Whole.bfd", std::vector<unsigned char>(whole.begin(), whole.end()));
    ZoneSource readBack;
    // The section sizes come from reading the intact file back, so the cuts follow the sample zone
    // when its contents change.
    readZoneSourceFrom("Map/Whole.bfd", readBack, sizes);
    for (int i = 0; i < 4; i++) {
        // With sizes of 100 and 50, for example, the first section would end at 4 + 4 + 100 = 108
        // and the second at 108 + 4 + 50 = 162.
        offset += 4 + sizes[i];
        sectionEnds[i] = offset;
    }
    // The fifth section has no entry in sizes; it runs to the end of the file.
    sectionEnds[4] = whole.size();
    for (int section = 0; section < 5; section++) {
        SCOPED_TRACE(section + 1);
        // Dropping the last ten bytes up to the section's end leaves the sections before it whole.
        // This needs each section to be longer than ten bytes, or the cut would fall into the one
        // before.
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + sectionEnds[section] - 10);
        writeZone(cut);
        std::string report = loadFailure();
        // Only the common part of the report is looked for, because the loader that meets the gap
        // differs from section to section.
        EXPECT_NE(report.find("short read in Test.bfd"), std::string::npos) << report;
    }
}

TEST_F(WorldTest, MissingZoneFileEndsWithTheOpenReport)
{
    std::string report = fatalTextOf([&] { world->stage->loadGroundInfoFrom("Nowhere.bfd"); });
    // The loader is given the bare name, while the report shows the path with the Map folder in
    // front.
    EXPECT_EQ(report, "can not open file Map/Nowhere.bfd - loadGroundInfoFrom()");
}
