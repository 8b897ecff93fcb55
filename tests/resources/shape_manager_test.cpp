/*
 * Requests shapes by name through ShapeManager, from a small pack and from loose files, and checks
 * which requests share one Shape, how much of the reserve they take and how a bad request ends.
 * The fixture writes the pack and opens it through the static initItemFile before a test body
 * runs, so managers in pack format depend on the shared shapeItems. Each manager needs initBy
 * before getShapePtrBy. Fatal errors arrive as ProgramTerminated, and their wording is then read
 * from the last captured report.
 */
#include "foundation/model/shape_manager.h"
#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Untextured shapes, so that no texture pool is needed.
class ShapeManagerTest : public ::testing::Test {
protected:
    // The members are built before SetUp and destroyed after TearDown, so the data directory
    // exists while the pack is written and is still there when the pack is closed.
    void SetUp() override
    {
        std::vector<PackItem> items;
        // Vertex 1 of SHAPEn lies at x = 1 + n, so a test can tell from the geometry which item
        // was loaded.
        for (int i = 0; i < 10; i++)
            items.push_back({"SHAPE" + std::to_string(i), encodeShp(makeQuadShape(1.0f + i, ""))});
        items.push_back({"BIG", encodeShp(makeBoxShape(5, ""))});
        items.push_back({"SUB\\BOX", encodeShp(makeBoxShape(2, ""))});
        ASSERT_TRUE(writeItemPack("Data\\Shape.dat", items));
        // shapeItems outlives a single test, so it is closed before being opened on the new pack.
        closeItemPack(&shapeItems);
        ShapeManager::initItemFile();
    }
    void TearDown() override { closeItemPack(&shapeItems); }

    TempDataDir dir;
    TerminationTrap trap;
    CapturedReports reports;
};

// Bytes a quad takes from the reserve: 128 + 144 + 12 + 24 = 308.
static const int quadSize = 128 + 36 * 4 + 12 + 4 * 6;
// The same sum for a box of 24 vertices: 128 + 864 + 12 + 144 = 1148.
static const int boxSize = 128 + 36 * 24 + 12 + 4 * 36;

TEST_F(ShapeManagerTest, CapacityOverflowAndNoReload)
{
    ShapeManager manager;
    manager.initBy(nullptr, 8, SHAPE_FILE_PACK, 100000, nullptr, 0);
    Shape* shapes[8];
    for (int i = 0; i < 8; i++) {
        shapes[i] = manager.getShapePtrBy(("shape" + std::to_string(i)).c_str());
        ASSERT_NE(shapes[i], nullptr);
        EXPECT_FLOAT_EQ(shapes[i]->elements[0].vertices()[1].x, 1.0f + i);
    }
    EXPECT_EQ(manager.reserveUsed, 8 * quadSize);
    // SHAPE8 is in the pack, so it is the full table of 8 that refuses it.
    EXPECT_THROW(manager.getShapePtrBy("SHAPE8"), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "shape overflow(8)-getShapePtrBy()");
    EXPECT_EQ(reports.last()->caption.find("Error in class ShapeManager"), 0u);
    // The refused ninth request must leave the table intact: lookups in reverse order and other
    // case return the first pointers and take no more reserve.
    for (int i = 7; i >= 0; i--)
        EXPECT_EQ(manager.getShapePtrBy(("SHAPE" + std::to_string(i)).c_str()), shapes[i]);
    EXPECT_EQ(manager.reserveUsed, 8 * quadSize);
    EXPECT_EQ(manager.nameTree.count, 8);
}

TEST_F(ShapeManagerTest, NamesDifferingInCaseOrSeparatorAreOneShape)
{
    ShapeManager manager;
    manager.initBy(".", 4, SHAPE_FILE_PACK, 100000, nullptr, 0);
    EXPECT_EQ(manager.rootDirectory[0], 0);
    Shape* first = manager.getShapePtrBy("sub/box");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.getShapePtrBy("SUB\\BOX"), first);
    EXPECT_EQ(manager.getShapePtrBy("Sub/Box"), first);
    EXPECT_EQ(manager.reserveUsed, boxSize);
    // An empty name, a leading dot or a null pointer means no shape: null comes back and nothing
    // terminates.
    EXPECT_EQ(manager.getShapePtrBy(""), nullptr);
    EXPECT_EQ(manager.getShapePtrBy(".hidden"), nullptr);
    EXPECT_EQ(manager.getShapePtrBy(nullptr), nullptr);
}

TEST_F(ShapeManagerTest, ClearStartsAgainAtNodeZeroAndTheReserveStart)
{
    ShapeManager manager;
    manager.initBy(nullptr, 4, SHAPE_FILE_PACK, 100000, nullptr, 0);
    manager.getShapePtrBy("SHAPE1");
    manager.getShapePtrBy("SHAPE2");
    manager.clearShapes();
    EXPECT_EQ(manager.reserveUsed, 0);
    // After a clear the space is reused from the start: SHAPE2, loaded second before, now takes
    // record 0 and the first reserve bytes. Pointers handed out before the clear must not be used
    // after it.
    Shape* again = manager.getShapePtrBy("SHAPE2");
    EXPECT_EQ(again, &manager.shapes[0]);
    EXPECT_STREQ(manager.nameTree.nodes[0].name, "SHAPE2");
    EXPECT_EQ(again->dataMemory, manager.reserveStart);
    EXPECT_EQ(manager.reserveStart, manager.dataMemory + 4 * SHAPE_MANAGER_RECORD_SIZE);
}

TEST_F(ShapeManagerTest, CallerBlockAndReserveLimits)
{
    auto block = std::make_unique<uint8_t[]>(1000000);
    ShapeManager manager;
    // The 400 records and the 939200 reserve bytes need exactly 1000000, which leaves 60800 for
    // records, 152 each. One byte less is refused below.
    manager.initBy(nullptr, 400, SHAPE_FILE_PACK, 939200, block.get(), 1000000);
    EXPECT_EQ(manager.dataSize, 1000000);
    // The unique_ptr frees the block, so the manager must not own it.
    EXPECT_EQ(manager.owns, 0);
    EXPECT_THROW(manager.initBy(nullptr, 400, SHAPE_FILE_PACK, 939200, block.get(), 999999), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "reserved dataMemory overflow(1000000/999999) - initBy()");

    ShapeManager small;
    // The reserve is 1452 bytes: SHAPE0 takes 308 and leaves 1144, four short of the 1148 BIG
    // needs.
    small.initBy(nullptr, 4, SHAPE_FILE_PACK, quadSize + boxSize - 4, nullptr, 0);
    small.getShapePtrBy("SHAPE0");
    EXPECT_THROW(small.getShapePtrBy("BIG"), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "reserved dataMemory overflow(" + std::to_string(boxSize) + "/" +
                                        std::to_string(boxSize - 4) + ")-loadFrom()");
    EXPECT_EQ(reports.last()->caption.find("Error in class Shape "), 0u);
}

TEST_F(ShapeManagerTest, RefusedNames)
{
    ShapeManager manager;
    manager.initBy(nullptr, 4, SHAPE_FILE_PACK, 100000, nullptr, 0);
    struct Case {
        std::string name;
        std::string text;
    } cases[] = {
        {"MISSING", "can't find item(MISSING) - getItemFileBy()"},
        {std::string(64, 'L'), "shape name is too long(" + std::string(64, 'L') + ")-getShapePtrBy()"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(manager.getShapePtrBy(c.name.c_str()), ProgramTerminated) << c.name;
        EXPECT_EQ(reports.last()->text, c.text);
    }
    ShapeManager empty;
    // initBy accepts a capacity of zero, and below an unknown format; both become fatal at the
    // first lookup.
    empty.initBy(nullptr, 0, SHAPE_FILE_PACK, 100, nullptr, 0);
    EXPECT_THROW(empty.getShapePtrBy("SHAPE0"), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "sizeOfShapeBuffer is zero-getShapePtrBy()");
    ShapeManager odd;
    odd.initBy(nullptr, 2, 7, 1000, nullptr, 0);
    EXPECT_THROW(odd.getShapePtrBy("SHAPE0"), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "invalid file format(SHAPE0)-getShapePtrBy()");
}

TEST_F(ShapeManagerTest, LooseFilesUnderTheRootDirectory)
{
    dir.write("models/sub/box.shp", encodeShp(makeBoxShape(3, "")));
    dir.write("models/tri.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl M_1\nf 1 2 3\n"));
    ShapeManager shp;
    shp.initBy("models", 2, SHAPE_FILE_SHP, 10000, nullptr, 0);
    EXPECT_STREQ(shp.rootDirectory, "MODELS");
    Shape* box = shp.getShapePtrBy("sub/box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->vertexCount, 24);
    ShapeManager obj;
    obj.initBy("models", 2, SHAPE_FILE_OBJ, 10000, nullptr, 0);
    Shape* tri = obj.getShapePtrBy("tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->vertexCount, 3);
    // The first shape's size is all that is taken from the reserve.
    EXPECT_EQ(obj.reserveUsed, tri->dataSize);

    // Loose names come from the data: none may lead out of the root.
    dir.write("outside.shp", encodeShp(makeBoxShape(3, "")));
    // OUTSIDE exists above the root and SUB\BOX inside it, so the spelling causes the refusal, not
    // a missing file.
    ShapeManager guarded;
    guarded.initBy("models", 8, SHAPE_FILE_SHP, 10000, nullptr, 0);
    for (const char* name : {"SUB\\..\\..\\OUTSIDE", "SUB\\.\\BOX", "SUB\\\\BOX", "C:BOX"}) {
        EXPECT_THROW(guarded.getShapePtrBy(name), ProgramTerminated) << name;
        EXPECT_EQ(reports.last()->text, "invalid shape name(" + std::string(name) + ")-getShapePtrBy()");
    }
}

TEST_F(ShapeManagerTest, MissingPackIsFatal)
{
    // SetUp has already opened the pack, so it is closed before its file goes. TearDown closes it
    // again, so a repeated close has to be harmless.
    closeItemPack(&shapeItems);
    removeDataFile("Data/Shape.dat");
    EXPECT_THROW(ShapeManager::initItemFile(), ProgramTerminated);
    EXPECT_EQ(reports.last()->text, "can't open file(Data\\Shape.dat) - initBy()");
}
