/*
 * Covers how the manager turns a name into a loaded skeleton, from loose files or from an item
 * pack. One block of memory serves a manager: room for the skeleton records comes first, and the
 * node and key data is packed behind it from keyMemoryStart. A lookup ignores case and the kind of
 * separator, returns a skeleton that is already loaded, and otherwise loads it at the next free
 * spot. Failures end in a fatal report, whose text fatalTextOf hands back for comparison.
 */
#include "foundation/model/skeleton_manager.h"
#include "tests/models/fatal_report.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/skeleton_writer.h"

#include <gtest/gtest.h>

// A skeleton of `nodes` nodes without keys: 112 bytes a node.
static std::vector<unsigned char> skeletonBytes(int nodes, int duration = 500)
{
    SkeletonSource source;
    source.duration = duration;
    // The parent i − 1 makes a chain: the first node gets −1 and is the root, and each parent
    // comes before its child.
    for (int i = 0; i < nodes; i++)
        source.nodes.push_back({std::string("N").append(std::to_string(i)), i - 1, {(float)i, 0, 0}, {0, 0, 1, 0}, {}, {}});
    std::vector<uint8_t> bytes = encodeSke(source);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(SkeletonManager, BlockSizeAndCallerBuffer)
{
    alignas(8) static uint8_t buffer[2000];
    SkeletonManager manager;
    // Two skeleton records take 224 bytes, and 1776 for the keys bring the block to exactly 2000.
    // One byte less, as tried below, is fatal.
    manager.initBy(nullptr, 2, SKELETON_FILE_SKE, 1776, buffer, sizeof(buffer));
    EXPECT_EQ(manager.dataSize, 2000);
    EXPECT_EQ(manager.owns, 0);
    EXPECT_EQ(manager.keyMemoryStart, buffer + 224);
    EXPECT_STREQ(manager.directory, ".");
    EXPECT_EQ(fatalTextOf([&] { manager.initBy(nullptr, 2, SKELETON_FILE_SKE, 1776, buffer, 1999); }),
              "reserved dataMemory overflow(2000/1999)-loadFrom()");
}

TEST(SkeletonManager, LooseFilesLoadOnceUntilCleared)
{
    TempDataDir dir;
    dir.write("body.ske", skeletonBytes(2));
    dir.write("rig/arm.ske", skeletonBytes(3));
    alignas(8) static uint8_t buffer[2000];
    SkeletonManager manager;
    manager.initBy(nullptr, 2, SKELETON_FILE_SKE, 1776, buffer, sizeof(buffer));
    Skeleton* body = manager.getSkeletonPtrBy("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->nodeCount, 2);
    EXPECT_EQ(body->dataMemory, manager.keyMemoryStart);
    Skeleton* arm = manager.getSkeletonPtrBy("rig/arm");
    ASSERT_NE(arm, nullptr);
    // The two nodes of body fill 2 · 112 = 224 bytes, so arm starts right behind them. Its own 336
    // bring the total to 560.
    EXPECT_EQ(arm->dataMemory, manager.keyMemoryStart + 224);
    EXPECT_EQ(manager.keyMemoryUsed, 224 + 336);
    // Case and separator do not matter, and nothing loads again.
    EXPECT_EQ(manager.getSkeletonPtrBy("BODY"), body);
    EXPECT_EQ(manager.getSkeletonPtrBy("RIG\\Arm"), arm);
    EXPECT_EQ(manager.keyMemoryUsed, 224 + 336);
    // Both places are taken by now, yet these names give null and not the overflow report: they
    // are turned down before the capacity matters.
    EXPECT_EQ(manager.getSkeletonPtrBy(""), nullptr);
    EXPECT_EQ(manager.getSkeletonPtrBy(".hidden"), nullptr);
    // No file of this name was written, so the report also shows that the free place is checked
    // before the file is read.
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("third"); }), "skeleton overflow(2)-getSkeletonPtrBy()");

    manager.clearSkeletons();
    // After clearing, memory is handed out from the start again, so arm now sits where body was.
    EXPECT_EQ(manager.getSkeletonPtrBy("rig\\arm")->dataMemory, manager.keyMemoryStart);
}

TEST(SkeletonManager, Failures)
{
    TempDataDir dir;
    dir.write("big.ske", skeletonBytes(10));
    dir.write("small.ase", std::string("*GEOMOBJECT {\n*NODE_NAME \"A\"\n}\n"));
    SkeletonManager manager;
    manager.initBy("", 4, SKELETON_FILE_SKE, 1000, nullptr, 0);
    EXPECT_EQ(manager.owns, 1);
    // Ten nodes need 1120 bytes, more than the 1000 reserved.
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("big"); }), "reserved dataMemory overflow(1120/1000)-loadFrom()");
    // A path with a .. part is refused. The report shows the name as the manager keeps it, in
    // upper case with backslashes.
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("rig\\..\\big"); }),
              "invalid skeleton name(RIG\\..\\BIG)-getSkeletonPtrBy()");
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy(std::string(70, 'L').c_str()); }),
              std::string("skeleton name is too long(") + std::string(70, 'L') + ")-getSkeletonPtrBy()");

    manager.initBy("", 4, SKELETON_FILE_ASE, 1000, nullptr, 0);
    EXPECT_EQ(manager.getSkeletonPtrBy("small")->nodeCount, 1);
    // initBy takes the unknown format here and the count of zero below without complaint; each is
    // reported only when a skeleton is asked for.
    manager.initBy(".", 4, 7, 1000, nullptr, 0);
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("small"); }), "invalid file format(SMALL)-getSkeletonPtrBy()");
    manager.initBy(".", 0, SKELETON_FILE_SKE, 1000, nullptr, 0);
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("small"); }), "sizeOfSkeletonBuffer is zero-getSkeletonPtrBy()");
}

TEST(SkeletonManager, PackItemsAreFoundByName)
{
    // The pack stays open for the program's life: one that an earlier test
    // opened (the machine render's) must not stand in for this one.
    closeItemPack(&skeletonItems);
    TempDataDir dir;
    std::vector<unsigned char> one = skeletonBytes(1);
    std::vector<unsigned char> three = skeletonBytes(3, 700);
    ASSERT_TRUE(writeItemPack("Data/Skeleton.dat", {{"mech\\walk", {three.begin(), three.end()}},
                                                    {"MECH\\STAND", {one.begin(), one.end()}}}));
    EXPECT_EQ(fatalTextOf([] { SkeletonManager::initItemFile(); }), "");
    // findItemBy is given the upper-case spelling with backslashes and returns −1 for an absent
    // name. The manager accepts mech/walk below because it converts the name first.
    EXPECT_EQ(SkeletonManager::findItemBy("MECH\\WALK"), 1);
    EXPECT_EQ(SkeletonManager::findItemBy("MECH\\RUN"), -1);
    SkeletonManager manager;
    manager.initBy(nullptr, 4, SKELETON_FILE_PACK, 2000, nullptr, 0);
    Skeleton* walk = manager.getSkeletonPtrBy("mech/walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->nodeCount, 3);
    EXPECT_EQ(walk->duration, 700);
    EXPECT_EQ(manager.getSkeletonPtrBy("mech/stand")->nodeCount, 1);
    EXPECT_EQ(fatalTextOf([&] { manager.getSkeletonPtrBy("mech/run"); }), "can't find item(MECH\\RUN) - getItemFileBy()");
    // Closing the pack makes the next initItemFile open it anew, this time from a directory that
    // has none.
    closeItemPack(&skeletonItems);
    EXPECT_EQ(fatalTextOf([] {
                  TempDataDir empty;
                  SkeletonManager::initItemFile();
              }),
              "can't open file(Data\\Skeleton.dat) - initBy()");
}
