// Zones written with the writer and loaded through the loading steps.
#include "tests/world/world_fixture.h"

#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "tools/writers/sample_zones.h"

#include <functional>

// Writes zone files from an editable source, loads them into the Stage and compares the result
// with what was written. The cases cover whole round trips, the changes a play type makes while
// loading, a wrong version, the shading cache and a full object pool. Most go through loadZone,
// but the cache tests call the object loader directly to choose its cache mode. Zones are written
// under the one name Test, so each write replaces the zone before it.
struct RoundTripCase {
    const char* name;
    std::function<void(ZoneSource&)> change;
    std::function<void(const Stage&, const ZoneSource&)> check;
};

// The index is kept in x, 100 units apart, so a record that lands in the wrong slot shows by its
// position: slot 55 must hold 5500.
static ObjectInfo numberedBox(int i)
{
    ObjectInfo info = {};
    strcpy(info.name, "BOX");
    info.position = {(float)i * 100, 50, 0};
    info.rotation = {0, 0, 0, 1};
    return info;
}

TEST_F(WorldTest, ZonesRoundTripThroughTheLoaders)
{
    const RoundTripCase cases[] = {
        {"sample zone as written", [](ZoneSource&) {},
         [](const Stage& s, const ZoneSource& z) {
             EXPECT_EQ(s.objectCount, (int)z.objects.size());
             EXPECT_EQ(s.numOfMultiPlayStartPoint, 16);
             EXPECT_EQ(s.numOfItemPoint, 22);
             EXPECT_EQ(s.actorCommandCount, 11);
             EXPECT_EQ(s.wayPointCount, 5);
             EXPECT_EQ(s.triggerCount, 3);
             EXPECT_EQ(s.groundLayerCount, (int)z.layers.size());
             EXPECT_EQ(s.renderingDistance, z.look.renderingDistance);
             EXPECT_EQ(s.sphereBackgroundKind, z.look.sphereKind);
             EXPECT_EQ(s.groundLight.endIndex, z.light.endIndex);
             EXPECT_NE(s.groundLayers[0].textureId, -1);
             EXPECT_EQ(s.singlePlayStartAngle2, 0);
             EXPECT_EQ(s.multiPlayStartPoints[1].angle2, 225);
             // Records carry counts, not addresses, so the loader has to build these pointers. Way
             // point 0 takes the first seven commands and way point 1 starts at the eighth;
             // likewise triggers 0 and 1 take two way points between them.
             EXPECT_EQ(s.wayPoints[1].commands, s.actorCommands + 7);
             EXPECT_EQ(s.triggers[2].wayPoints, s.wayPoints + 2);
             // The radius is written in hundreds of units and kept squared: 20 becomes 2000 units,
             // and 2000 * 2000 is 4,000,000.
             EXPECT_EQ(s.triggers[1].radius, 20 * 20 * 10000.0f);
             EXPECT_EQ(s.actorTypeCount, 3);
             EXPECT_EQ(s.actorTypeInfos[1].character, 2);
             EXPECT_EQ(s.actorSpawnInfos[1].aiMode, 1);
             EXPECT_EQ(s.actorSpawnInfos[0].aiMode, 0);
             EXPECT_STREQ(s.objectPool[3].animationPath, "Stage/TEST/Door");
         }},
        {"57 objects across the block of 56",
         [](ZoneSource& z) {
             z.objects.clear();
             for (int i = 0; i < 57; i++)
                 z.objects.push_back(numberedBox(i));
         },
         [](const Stage& s, const ZoneSource&) {
             EXPECT_EQ(s.objectCount, 57);
             // Slots 55 and 56 lie on the two sides of the block border: the last record of the
             // first read and the first of the next.
             EXPECT_EQ(s.objectPool[55].position.x, 5500);
             EXPECT_EQ(s.objectPool[56].position.x, 5600);
         }},
        {"no layers",
         [](ZoneSource& z) {
             // The fog and the light must still arrive when there are no layers to read before or
             // after them.
             z.layers.clear();
             z.look.fogFlag = 1;
         },
         [](const Stage& s, const ZoneSource& z) {
             EXPECT_EQ(s.groundLayerCount, 0);
             EXPECT_EQ(s.fogEnabled, 1);
             EXPECT_EQ(s.fogEnd, z.look.fogEnd);
             EXPECT_EQ(s.groundLight.endIndex, z.light.endIndex);
         }},
        {"sections 1 to 4 larger than their records",
         [](ZoneSource& z) {
             // The loader has to step to the next section by the size the file states, not by
             // where the records end; otherwise everything after the first padded section would be
             // read from the wrong place.
             for (int& padding : z.sectionPadding)
                 padding = 1;
         },
         [](const Stage& s, const ZoneSource& z) {
             EXPECT_EQ(s.objectCount, (int)z.objects.size());
             EXPECT_EQ(s.numOfItemPoint, 22);
             EXPECT_EQ(s.triggerCount, 3);
             EXPECT_EQ(s.actorSpawnInfoCount, 3);
             EXPECT_EQ(s.groundLayerCount, (int)z.layers.size());
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneSource zone = makeSampleZone(1);
        c.change(zone);
        writeZone(zone);
        // All cases load into the same Stage, so counts left over from the case before would show
        // up here as well.
        world->loadZone("Test");
        c.check(*world->stage, zone);
    }
}

TEST_F(WorldTest, PlayTypeChangesItemPointsAndComputerItems)
{
    // The same file gives different items by play type: point 1 turns from type 1 into 5 or 0, and
    // team sudden death empties point 8, where -1 means no item.
    struct Case {
        int playType;
        int ammunitionType, armourType, firstItem, shoulderItem;
    } cases[] = {
        {PLAY_DEATH_MATCH, 1, 12, 0, 7},
        {PLAY_ROCKET_ARENA, 5, 12, 25, -1},
        {PLAY_TEAM_SUDDEN_DEATH, 0, -1, 3, -1},
    };
    ZoneSource zone = makeSampleZone(0);
    // Slot 4 gets an item that only the death match case keeps. Slot 2 gets one that must be gone
    // in all three, so its -1 below is the loader's doing.
    zone.typeInfos[1].itemIndex[4] = 7;
    zone.typeInfos[1].itemIndex[2] = 9;
    writeZone(zone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playType);
        // The play type has to be set before the load, since the loaders swap the items as they
        // read; changing it afterwards would not touch items already loaded.
        world->stage->setPlayTypeBy(c.playType);
        world->loadZone("Test");
        const Stage& s = *world->stage;
        EXPECT_EQ(s.itemPoints[1].type, c.ammunitionType);
        EXPECT_EQ(s.itemPoints[8].type, c.armourType);
        EXPECT_EQ(s.actorTypeInfos[1].itemIndex[0], c.firstItem);
        EXPECT_EQ(s.actorTypeInfos[1].itemIndex[2], -1);
        EXPECT_EQ(s.actorTypeInfos[1].itemIndex[4], c.shoulderItem);
    }
}

TEST_F(WorldTest, VersionOtherThan2084EndsTheLoadingWithTheVersionReport)
{
    std::vector<uint8_t> bytes = encodeZoneFile(makeSampleZone(0));
    // The version is stored low byte first. 2084 is 0x0824 and 2083 is 0x0823, so changing the
    // first byte is enough.
    bytes[0] = 2083 & 0xff;
    writeZone(bytes);
    EXPECT_EQ(loadFailure(), "incorrect file version, please remake the file Test.bfd - loadGroundInfoFrom()");
}

static const char* const cachePath = "Map/Temp-Test-objectShadingInfo.dat";

TEST_F(WorldTest, ShadingCacheIsWrittenInModeOneAndTakenInModeZero)
{
    writeZone(makeSampleZone(0));
    Stage& s = *world->stage;
    s.setZoneNameBy("Test");
    s.loadGroundInfoFrom("Test.bfd");
    // There is no cache file yet, so this load has to compute the colours, which makes them the
    // reference for the size of the cache.
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ);
    EXPECT_FALSE(dataFileExists(cachePath)) << "mode 0 never writes the cache";
    // The colours are copied out because the loads that follow fill the same heap again.
    std::vector<PackedColor> computed(s.objectShapeElementShadingColorHeap,
                                      s.objectShapeElementShadingColorHeap + s.objectShadingColorUsed);
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_WRITE);
    ASSERT_TRUE(dataFileExists(cachePath));

    // Marked colours: the objects find the cached ones in their arrays.
    std::vector<PackedColor> marked(computed.size(), PackedColor{1, 2, 3, 4});
    dir.write(cachePath, encodeShadingCache(marked));
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ);
    EXPECT_EQ(s.objectShadingColorLoaded, 1);
    EXPECT_EQ(s.objectShadingColorUsed, (int)computed.size());
    EXPECT_EQ(s.objectPool[0].baseColors[0].g, 2);
}

TEST_F(WorldTest, DamagedShadingCacheIsIgnored)
{
    writeZone(makeSampleZone(0));
    Stage& s = *world->stage;
    std::vector<uint8_t> valid = encodeShadingCache(std::vector<PackedColor>(8, PackedColor{1, 2, 3, 4}));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative count", encodeShadingCache({})},
        {"count above the heap", encodeShadingCache({})},
        {"count beyond its bytes", std::vector<uint8_t>(valid.begin(), valid.end() - 4)},
        {"no count", std::vector<uint8_t>(valid.begin(), valid.begin() + 2)},
    };
    // 0xff stays 0xff however its bits are rotated, so the highest byte of the count gets its sign
    // bit.
    cases[0].bytes[3] = 0xff;                       // rotated sign byte
    cases[1].bytes[2] = rotateByteRight(0x10);      // 0x100000 colours
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(cachePath, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
        s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ);
        EXPECT_EQ(s.objectShadingColorLoaded, 0);
        // A refused cache must not cost the zone its objects: all 8 are loaded without it.
        EXPECT_EQ(s.objectCount, 8);
    }
}

TEST_F(WorldTest, ObjectPoolOverflowStopsTheObjectsWithItsReport)
{
    ZoneSource zone = makeSampleZone(0);
    zone.objects.clear();
    // Two objects more than the pool holds: the first one over is reported as 1001, and the single
    // report shows that loading stopped there and did not try the second.
    for (int i = 0; i < 1002; i++)
        zone.objects.push_back(numberedBox(i));
    writeZone(zone);
    // The capture has to exist before the load, or the report would be missed.
    CapturedReports reports;
    world->loadZone("Test");
    EXPECT_EQ(world->stage->objectCount, 1000);
    EXPECT_EQ(world->stage->objectPool[999].position.x, 99900);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "objectPool overflow(1001/1000)-addObjectBy()");
}
