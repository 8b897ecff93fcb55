/*
 * Exercises the whole collision volume: its memory and pools, the grid of cells with an octree in
 * each, and the sphere and line queries that run over them. Tests prepare a volume in the order
 * initBy(), setBy(), adding planes, and then ask it questions; TestVolume does the first step.
 * Fatal errors are caught as text and compared word for word. Later tests add an object that has
 * left its place in the grid and is handed to the queries as a candidate, and end with positions
 * that are not usable numbers.
 */
#include "tests/models/fatal_report.h"
#include "tests/world/collision_fixtures.h"
#include "world/collision_ground.h"
#include "world/collision_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

static const Vec3 cubeMin = {0, 0, 0};
static const Vec3 cubeMax = {20000, 20000, 20000};

TEST(CollisionVolume, ReserveIsCheckedByTheRecordSizesAndHoldsThePools)
{
    struct Case {
        // The first size is exactly what these counts need and the second is one byte less, which
        // pins the check to the limit itself.
        int size;
        const char* report;
    } cases[] = {
        {10262000, ""},
        {10261999, "reserved dataMemory overflow(10262000/10261999) - initBy()"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> memory(c.size);
        CollisionVolume volume;
        EXPECT_EQ(fatalTextOf([&] { volume.initBy(40000, 160000, 1000, 10000, 1000, memory.data(), c.size); }),
                  c.report);
        if (*c.report)
            continue;
        EXPECT_EQ(volume.dataSize, 10262000);
        // The memory came from the caller, so the volume must not count it as its own.
        EXPECT_EQ(volume.owns, 0);
        EXPECT_EQ(volume.planePool.capacity, 40000);
        EXPECT_EQ(volume.blockPool.capacity, 10000);
        // One past the last of the 1000 entries may equal the end of the memory but not pass it.
        EXPECT_LE((uint8_t*)(volume.blockIndexTable + 1000), memory.data() + c.size);
        // The last entry is read to show that the fill with empty cells reaches the end of the
        // table.
        EXPECT_EQ(volume.blockIndexTable[999], COLLISION_EMPTY_CELL);
    }
}

TEST(CollisionVolume, SetByChecksTheGrid)
{
    struct Case {
        const char* what;
        Vec3 max;
        // The counts go in the order z, x, y, as setBy() takes them. With -1, -1 and 1 the product
        // is 1, so a check of the product alone would accept two negative counts; each count has
        // to be looked at.
        int z, x, y, limit;
        const char* report;
    } cases[] = {
        {"the whole table", {200000, 200000, 200000}, 10, 10, 10, 3, ""},
        {"one coordinate too wide", {220000, 200000, 200000}, 10, 11, 10, 3,
         "blockIndexTable overflow((10x11x10=1100)/1000) - setBy()"},
        {"no cells along z", {200000, 200000, 200000}, 0, 1, 1, 3, "non-zero size required(0x1x1)-setBy()"},
        {"two negative counts", {200000, 200000, 200000}, -1, -1, 1, 3, "non-zero size required(-1x-1x1)-setBy()"},
        {"deepest octree", {200000, 200000, 200000}, 1, 1, 1, 8, ""},
        {"too deep", {200000, 200000, 200000}, 1, 1, 1, 9, "blockRecursionLimit overflow(9/8)-setBlockPtrBufferBy()"},
    };
    for (const Case& c : cases) {
        TestVolume volume;
        EXPECT_EQ(fatalTextOf([&] { volume.setBy(cubeMin, c.max, c.z, c.x, c.y, 500, 16, c.limit); }), c.report)
            << c.what;
        if (!*c.report) {
            EXPECT_EQ(volume.cellCount, c.z * c.x * c.y) << c.what;
            // The size is the box's extent over the count, and the box starts at 0, so max.x / x
            // is enough: 200,000 / 10 = 20,000.
            EXPECT_FLOAT_EQ(volume.cellSizeX, c.max.x / c.x) << c.what;
        }
    }
}

TEST(CollisionVolume, ReportsNameTheClass)
{
    CapturedReports reports;
    TerminationTrap trap;
    TestVolume volume;
    EXPECT_THROW(volume.setBy(cubeMin, cubeMax, 1, 0, 1, 500, 16, 3), ProgramTerminated);
    ASSERT_NE(reports.last(), nullptr);
    // Position 0 means that the caption begins with this text; whatever follows it is left open.
    // fatalTextOf() gives only the message, so the caption is read from the captured report.
    EXPECT_EQ(reports.last()->caption.find("Error in class CollisionVolume - Termination"), 0u);
}

TEST(CollisionVolume, PoolsReportTheirUseWhenTheyRunOut)
{
    const Vec3 a = {1000, 1000, 1000}, b = {1000, 1000, 1500}, c = {1500, 1000, 1000};
    // Cells are 20,000 wide here, so the shift takes the second triangle to x = 26,000, clear of
    // the first cell even when that is grown by 500. It then needs a block of its own.
    const Vec3 shift = {25000, 0, 0};
    struct Case {
        const char* what;
        int planes, nodes, units, blocks;
        bool units2, secondCell;
        // The counts in the text show how far the failing call got. When nodes run out the plane
        // count is already 2, so the plane is taken first; when blocks run out it is again 2 with
        // 1 node, so a new cell's block is taken before the node.
        const char* report;
    } cases[] = {
        {"planes", 1, 100, 4, 100, false, false,
         "not enoush free plane-getNextFreePlanePtr()\nplane:1/1\nnode:1/100\nunit:0/4\nblock:1/100"},
        {"nodes", 10, 1, 4, 100, false, false,
         "not enoush free node-getNextFreeNodePtr()\nplane:2/10\nnode:1/1\nunit:0/4\nblock:1/100"},
        {"units", 10, 100, 1, 100, true, false,
         "not enoush free unit-getNextFreeUnitPtr()\nplane:0/10\nnode:0/100\nunit:1/1\nblock:0/100"},
        {"blocks", 10, 100, 4, 1, false, true,
         "not enoush free block-getNextFreeBlockPtrBy()\nplane:2/10\nnode:1/100\nunit:0/4\nblock:1/1"},
    };
    for (const Case& k : cases) {
        TestVolume volume(k.planes, k.nodes, k.units, k.blocks, 8);
        volume.setBy(cubeMin, {40000, 20000, 20000}, 1, 2, 1, 500, 16, 3);
        std::string text = fatalTextOf([&] {
            if (k.units2) {
                // Without a shape the call uses up a unit but adds no planes, which leaves the
                // other pools at 0 in the report.
                volume.addShapePlanesBy(0, nullptr, nullptr);
                volume.addShapePlanesBy(1, nullptr, nullptr);
            }
            volume.addPlaneBy(0, a, b, c, nullptr, -1, -1, -1, -1);
            volume.addPlaneBy(0, k.secondCell ? a + shift : a, k.secondCell ? b + shift : b,
                              k.secondCell ? c + shift : c, nullptr, -1, -1, -1, -1);
        });
        EXPECT_EQ(text, k.report) << k.what;
    }
}

TEST(CollisionVolume, TrianglesOutsideTheGrownBoxOrWithoutAreaAreDropped)
{
    TestVolume volume;
    volume.setBy(cubeMin, cubeMax, 1, 1, 1, 500, 16, 3);
    struct Case {
        const char* what;
        Vec3 a, b, c;
        // The box grows by 500 to -500 and 20,500, and a triangle that only touches those limits
        // is dropped: a smallest x of 20,500 is already outside.
        bool added;
    } cases[] = {
        {"inside", {1000, 1000, 1000}, {1000, 1000, 2000}, {2000, 1000, 1000}, true},
        {"in the grown margin", {-400, 1000, 1000}, {-400, 1000, 2000}, {-300, 2000, 1000}, true},
        {"minimum on the grown maximum", {20500, 0, 0}, {20500, 0, 100}, {20600, 100, 0}, false},
        {"maximum on the grown minimum", {0, -600, 0}, {0, -500, 100}, {100, -500, 0}, false},
        {"zero area", {1000, 1000, 1000}, {1000, 1000, 1000}, {2000, 1000, 1000}, false},
    };
    for (const Case& c : cases) {
        int before = volume.planePool.used;
        CollisionPlane* plane = volume.addPlaneBy(0, c.a, c.b, c.c, nullptr, -1, -1, -1, -1);
        EXPECT_EQ(plane != nullptr, c.added) << c.what;
        // A dropped triangle must not use up a plane record, or many of them would empty the pool.
        EXPECT_EQ(volume.planePool.used, before + (c.added ? 1 : 0)) << c.what;
    }
}

// Sixteen small triangles near the cube's low corner fill the root leaf; a
// seventeenth splits it down to the recursion limit.
TEST(CollisionVolume, SeventeenthPlaneSplitsALeafAboveTheDepthLimit)
{
    struct Case {
        const char* what;
        int limit;
        bool spanning; // one more triangle across the whole cube
        // A split moves the root's nodes to the octants, so the small triangles still need 17
        // nodes at any depth. The spanning one lies in eight octants instead of one, which adds 7
        // nodes, and the root with its eight children makes 9 blocks.
        int blocks, nodes, depth;
    } cases[] = {
        {"no depth left", 0, false, 1, 17, 0},
        {"one level", 1, false, 2, 17, 1},
        {"down to depth 3", 3, false, 4, 17, 3},
        {"a spanning triangle reaches every octant", 1, true, 9, 17 + 7, 1},
    };
    for (const Case& c : cases) {
        TestVolume volume;
        volume.setBy(cubeMin, cubeMax, 1, 1, 1, 500, 16, c.limit);
        if (c.spanning)
            volume.addPlaneBy(0, {0, 10000, 0}, {0, 10000, 20000}, {20000, 10000, 0}, nullptr, -1, -1, -1, -1);
        // With the spanning triangle already in, 15 small ones fill the root to the same 16.
        int small = c.spanning ? 15 : 16;
        for (int i = 0; i < small; i++) {
            float x = 1000 + 10 * i;
            volume.addPlaneBy(0, {x, 1000, 1000}, {x, 1000, 1100}, {x + 100, 1100, 1000}, nullptr, -1, -1, -1, -1);
        }
        // This pointer is used again after the split, which relies on the pool leaving its records
        // in place.
        const CollisionBlock* root = &volume.blockPool.records[volume.blockIndexTable[0]];
        EXPECT_FALSE(root->split) << c.what;
        EXPECT_EQ(root->planeCount, 16) << c.what;

        // Reaches x = 1300 at most. At depth 3 the low octant ends at 2500 and its neighbour,
        // grown by 500, starts at 2000, so the small triangles stay together in one octant all the
        // way down.
        volume.addPlaneBy(0, {1200, 1000, 1000}, {1200, 1000, 1100}, {1300, 1100, 1000}, nullptr, -1, -1, -1, -1);
        EXPECT_EQ(volume.blockPool.used, c.blocks) << c.what;
        EXPECT_EQ(volume.nodePool.used, c.nodes) << c.what;
        const CollisionBlock* block = root;
        int depth = 0;
        while (block->split) {
            block = block->children[0].get();
            ASSERT_NE(block, nullptr) << c.what;
            depth++;
        }
        EXPECT_EQ(depth, c.depth) << c.what;
        // A leaf at the depth limit takes more than 16 planes, since it can't be split further.
        EXPECT_EQ(block->planeCount, 17) << c.what;
        // Each level halves the cube: 20,000 / 8 = 2500 at depth 3.
        EXPECT_FLOAT_EQ(block->boxMax.x, 20000.0f / (1 << depth)) << c.what;
    }
}

TEST(CollisionVolume, StepEndingOutsideTheGrownBoxFindsNothing)
{
    TestVolume volume;
    volume.setBy(cubeMin, cubeMax, 1, 1, 1, 500, 16, 3);
    // The floor runs on to x = 25,000, past the grown box at 20,500, so the last case misses
    // because of where its step ends and not because the floor stops.
    addQuadBy(volume, {-5000, 1000, -5000}, {-5000, 1000, 25000}, {25000, 1000, 25000}, {25000, 1000, -5000});
    const Vec3 start = {20400, 1400, 10000}; // touching the floor
    struct Case {
        Vec3 move;
        int contact;
    } cases[] = {
        {{0, -100, 0}, 1},
        {{50, -100, 0}, 1},
        {{400, -100, 0}, 0}, // ends 300 past the grown box
    };
    for (const Case& c : cases) {
        Vec3 end, slide;
        EXPECT_EQ(volume.moveSphereBy(500, start, c.move, 500, 0, &end, &slide, nullptr, nullptr, 0), c.contact)
            << c.move.x;
        if (c.contact) {
            // The floor at 1000 plus the radius 500.
            EXPECT_NEAR(end.y + slide.y, 1500, 0.01f);
        } else {
            // Without a contact the end is the full move, and the slide is not read.
            EXPECT_FLOAT_EQ(end.x, start.x + c.move.x);
        }
    }
}

// A flat floor layer of 4,000-unit cells at y = 0; the sphere stays clear
// of the edges between its triangles.
TEST(CollisionVolume, SphereRestingOnAFlatLayerSlidesAlongIt)
{
    TestVolume volume;
    volume.setBy(cubeMin, cubeMax, 1, 1, 1, 500, 16, 3);
    std::vector<Vec3> vertices;
    for (int r = 0; r <= 5; r++)
        for (int c = 0; c <= 5; c++)
            vertices.push_back({4000.0f * c, 0, 4000.0f * r});
    for (int row = 0; row < 5; row++)
        addLayerRowPlanesBy(&volume, COLLISION_LAYER_FLOOR, vertices.data(), 5, row);
    const Vec3 up = {0, 1, 0};
    struct Case {
        const char* what;
        Vec3 start, move;
        // A slide has to be square to both this direction and the contact normal. On a flat floor
        // the two are parallel, so with up nothing is left of the 300 along z.
        const Vec3* direction;
        // Where end + slide should come out. The long walk is 1802.8 units long and its first step
        // 500, so x moves by 1800 * 500 / 1802.8 = 499.23 and the floor takes away the downward
        // part.
        Vec3 to;
    } cases[] = {
        {"walking with gravity", {5000, 500, 5500}, {300, -50, 0}, nullptr, {5300, 500, 5500}},
        // The first step that touches ends the query.
        {"a long walk stops after its first step", {5000, 500, 5500}, {1800, -100, 0}, nullptr, {5499.23f, 500, 5500}},
        {"pressed into the floor", {5000, 400, 5500}, {0, 0, 0}, nullptr, {5000, 500, 5500}},
        {"no slide square to up on a floor", {5000, 500, 5500}, {0, -50, 300}, &up, {5000, 500, 5500}},
    };
    for (const Case& c : cases) {
        Vec3 end, slide;
        ASSERT_EQ(volume.moveSphereBy(500, c.start, c.move, 500, 0, &end, &slide, c.direction, nullptr, 0), 1)
            << c.what;
        Vec3 to = end + slide;
        EXPECT_NEAR(to.x, c.to.x, 0.5f) << c.what;
        EXPECT_NEAR(to.y, c.to.y, 0.5f) << c.what;
        EXPECT_NEAR(to.z, c.to.z, 0.5f) << c.what;
    }
}

// Ten cells along x. Walls facing -x at 50,000 and 52,000 (one cell) and at
// 150,000; a wall facing +x at 120,000, on the boundary of two cells.
TEST(CollisionVolume, SegmentsPassBackFacesAndStopAtTheNearestWall)
{
    TestVolume volume;
    volume.setBy(cubeMin, {200000, 20000, 20000}, 1, 10, 1, 500, 16, 3);
    for (float x : {50000.0f, 52000.0f, 150000.0f})
        addQuadBy(volume, {x, 0, 0}, {x, 0, 20000}, {x, 20000, 20000}, {x, 20000, 0});
    // These corners go up first and then along +z, the reverse of the walls above, so this one
    // faces +x. A line along +x passes it and one along -x stops at it.
    addQuadBy(volume, {120000, 0, 0}, {120000, 20000, 0}, {120000, 20000, 20000}, {120000, 0, 20000});
    struct Case {
        float from, to;
        bool hit;
        float x;
    } cases[] = {
        {10000, 190000, true, 50000},
        {51000, 190000, true, 52000},
        {53000, 190000, true, 150000},
        {190000, 10000, true, 120000},
        {110000, 10000, false},
        {60000, 100000, false},
    };
    for (const Case& c : cases) {
        Vec3 hit;
        // The line is tilted in y and z, but the walls are square to x, so the hit's x still
        // equals the wall's.
        CollisionPlane* plane = volume.intersectLineBy({c.from, 7000, 9000}, {c.to, 13000, 11000}, &hit, nullptr, 0);
        ASSERT_EQ(plane != nullptr, c.hit) << c.from << " to " << c.to;
        if (c.hit) {
            EXPECT_NEAR(hit.x, c.x, 0.1f) << c.from << " to " << c.to;
        }
    }
}

// The walk over cells and octants finds what a test of every plane finds.
TEST(CollisionVolume, LineWalkFindsTheNearestOfAllPlanes)
{
    TestVolume volume(2000, 200000, 16, 8000, 1000);
    volume.setBy({-100000, -100000, -100000}, {100000, 100000, 100000}, 10, 10, 10, 500, 16, 3);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(-95000, 95000), spread(-15000, 15000);
    std::vector<CollisionPlane*> planes;
    for (int i = 0; i < 600; i++) {
        Vec3 a = {place(random), place(random), place(random)};
        Vec3 b = a + Vec3{spread(random), spread(random), spread(random)};
        Vec3 c = a + Vec3{spread(random), spread(random), spread(random)};
        // Dropped triangles return null and are kept out of the list, so both searches look at the
        // same set of planes.
        if (CollisionPlane* p = volume.addPlaneBy(0, a, b, c, nullptr, -1, -1, -1, -1))
            planes.push_back(p);
    }
    int hits = 0;
    for (int i = 0; i < 2000; i++) {
        Vec3 from = {place(random), place(random), place(random)};
        Vec3 to = {place(random), place(random), place(random)};
        const CollisionPlane* nearest = nullptr;
        // Starts below 0 so that a plane hit right at the segment's end could still be taken.
        float best = -1;
        for (const CollisionPlane* p : planes) {
            Vec3 point;
            float distance;
            // The plane itself accepts both sides, so back faces are sorted out here as the
            // volume's query does. Its distance counts from the hit to the segment's end, which
            // makes the largest distance the hit nearest to the start.
            if (dotProduct(p->normal, to - from) < -1e-8f && p->intersectLineBy(from, to, &point, &distance) &&
                distance > best) {
                nearest = p;
                best = distance;
            }
        }
        Vec3 hit;
        const CollisionPlane* found = volume.intersectLineBy(from, to, &hit, nullptr, 0);
        ASSERT_EQ(found != nullptr, nearest != nullptr) << i;
        if (!found)
            continue;
        hits++;
        // Compares the distance and not the plane, because two planes that cross near the line can
        // give almost the same hit.
        EXPECT_NEAR((to - hit).length(), best, 1.0f) << i;
    }
    // Guards the comparison itself: if nearly all lines missed, the loop would pass without having
    // tested much.
    EXPECT_GT(hits, 200);
}

// A box object of half-size 1,000 placed at x = 50,000 that has moved on to
// x = 90,000, a cell without planes of its own.
class MovingObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume.setBy(cubeMin, {200000, 20000, 20000}, 1, 10, 1, 500, 16, 3);
        loadShapeBy(shape, makeBoxShape(1000, ""));
        Matrix4 placement = translationOf({50000, 10000, 10000});
        unit = volume.addShapePlanesBy(7, &shape, &placement);
        // Leads from the placement to where the object is now, 50,000 + 40,000 = 90,000. The
        // inverse below must undo it exactly, and both have to be changed together.
        relative = translationOf({40000, 0, 0});
        inverse = translationOf({-40000, 0, 0});
    }

    // Holds pointers to the fixture's matrices and to the unit's node chain, so it is good only
    // while the fixture lives. The unit's planes stay as they were added, at the placement.
    CollisionCandidate candidate() { return {unit->nodes.get(), &relative, &inverse}; }

    TestVolume volume;
    Shape shape;
    CollisionUnit* unit = nullptr;
    Matrix4 relative, inverse;
};

TEST_F(MovingObject, LinesFindItOnlyAsACandidateWhileItMoves)
{
    EXPECT_EQ(unit->id, 7);
    struct Case {
        const char* what;
        // The two are set apart: moving takes the unit's planes out of the grid search, and
        // asCandidate hands the unit to the query.
        bool moving, asCandidate;
        float from, to;
        bool hit;
        // The faces lie 1000 from the middle: 49,000 at the placement, and 89,000 or 91,000 where
        // the object is now, depending on the side the line comes from.
        float x;
    } cases[] = {
        {"static, through the grid", false, false, 40000, 60000, true, 49000},
        {"moving, not at its placement", true, false, 40000, 60000, false},
        {"moving, a candidate, not at its placement", true, true, 40000, 60000, false},
        {"moving, where it is now", true, false, 80000, 100000, false},
        {"moving, a candidate, where it is now", true, true, 80000, 100000, true, 89000},
        {"moving, a candidate, from the far side", true, true, 100000, 80000, true, 91000},
    };
    for (const Case& c : cases) {
        if (c.moving)
            unit->disablePlanes();
        else
            unit->enablePlanes();
        CollisionCandidate list[1] = {candidate()};
        Vec3 hit;
        // The line passes 100 above and 300 beside the middle of the box, clear of the diagonals
        // of its faces. A line through an edge between two triangles counts as a miss.
        CollisionPlane* plane =
            volume.intersectLineBy({c.from, 10100, 9700}, {c.to, 10100, 9700}, &hit, list, c.asCandidate ? 1 : 0);
        ASSERT_EQ(plane != nullptr, c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(hit.x, c.x, 0.1f) << c.what;
            // A hit on a candidate still returns a plane of the unit, so the caller can tell which
            // object was struck.
            EXPECT_EQ(plane->unit.get(), unit) << c.what;
        }
    }
}

TEST_F(MovingObject, SpheresStopAtItOnlyAsACandidateWhileItMoves)
{
    unit->disablePlanes();
    CollisionCandidate list[1] = {candidate()};
    struct Case {
        const char* what;
        float startX, moveX;
        int count, contact;
        // The face is at 89,000 and the radius 500, so a contact holds the centre at 88,500.
        // Without one the sphere makes its full 1500 units.
        float toX;
    } cases[] = {
        {"into it where it is now", 87500, 1500, 1, 1, 88500},
        {"into it, not a candidate", 87500, 1500, 0, 0, 89000},
        {"into its placement", 47500, 1500, 1, 0, 49000},
    };
    for (const Case& c : cases) {
        Vec3 end, slide;
        int result = volume.moveSphereBy(500, {c.startX, 10000, 9700}, {c.moveX, 0, 0}, 500, 0, &end, &slide,
                                         nullptr, list, c.count);
        ASSERT_EQ(result, c.contact) << c.what;
        // The slide is added only after a contact; otherwise the end alone is the new position.
        EXPECT_NEAR(result ? end.x + slide.x : end.x, c.toX, 0.5f) << c.what;
    }
}

TEST(CollisionVolume, ShapeTrianglesByGroupModeWithTheirIds)
{
    auto element = [](int flags, int vertices, std::vector<ShapeSourceGroup> groups) {
        ShapeSourceElement e = {flags, "", {}, {}, {}, {}, groups};
        for (int i = 0; i < vertices; i++) {
            // Steps of half a radian with rising heights keep the vertices apart and off a common
            // line, so only the repeated index makes a triangle without area.
            float angle = 0.5f * i;
            e.vertices.push_back({1000 * cosf(angle), 100.0f * i, 1000 * sinf(angle)});
            e.normals.push_back(unitVectorY);
            e.colors.push_back(PackedColor::white);
            e.texCoords.push_back({0, 0});
        }
        return e;
    };
    ShapeSource source = {{
        element(0, 4, {{PRIMITIVE_TRIANGLE_STRIP, {0, 1, 2, 3}}}),
        element(ELEMENT_NO_COLLISION, 3, {{PRIMITIVE_TRIANGLES, {0, 1, 2}}}),
        element(ELEMENT_BLENDED, 5, {{PRIMITIVE_TRIANGLE_FAN, {4, 3, 2, 1}}}),
        // Seven indexes make two triangles; a repeated corner makes none.
        element(0, 5, {{PRIMITIVE_TRIANGLES, {0, 1, 2, 2, 3, 4, 1}}, {PRIMITIVE_TRIANGLE_STRIP, {0, 0, 1}}}),
    }};
    Shape shape;
    loadShapeBy(shape, source);
    TestVolume volume;
    volume.setBy(cubeMin, cubeMax, 1, 1, 1, 500, 16, 3);
    Matrix4 placement = translationOf({10000, 5000, 10000});
    CollisionUnit* unit = volume.addShapePlanesBy(3, &shape, &placement);

    // The unit's chain holds the newest plane first.
    struct Row {
        // The fan 4, 3, 2, 1 gives 4 3 2 and 4 2 1, the strip 0, 1, 2, 3 gives 0 1 2 and 1 2 3,
        // and reading the chain turns their order round. Element 1 has no row, as it is kept out
        // of collision, and the blended element's planes carry a flag.
        int flags, element, v0, v1, v2;
    } expected[] = {
        {0, 3, 2, 3, 4}, {0, 3, 0, 1, 2},   {16, 2, 4, 2, 1},
        {16, 2, 4, 3, 2}, {0, 0, 1, 2, 3}, {0, 0, 0, 1, 2},
    };
    int n = 0;
    for (const CollisionPlane* p = unit->planes.get(); p; p = p->next.get(), n++) {
        // Stops before the table is read past its end, also if the chain were to run in a circle.
        ASSERT_LT(n, 6);
        const Row& r = expected[n];
        EXPECT_EQ(p->flags, r.flags) << n;
        EXPECT_EQ(p->ids[0], r.element) << n;
        EXPECT_EQ(p->ids[1], r.v0) << n;
        EXPECT_EQ(p->ids[2], r.v1) << n;
        EXPECT_EQ(p->ids[3], r.v2) << n;
        EXPECT_EQ(p->unit.get(), unit) << n;
        // The ids lead from a plane back to the shape: ids[0] picks the element and ids[1] to
        // ids[3] its vertices, still without the placement.
        const Vec3& v = shape.elements[r.element].vertices()[r.v0];
        EXPECT_FLOAT_EQ(p->corners[0].x, v.x + 10000) << n;
        EXPECT_FLOAT_EQ(p->corners[0].y, v.y + 5000) << n;
    }
    EXPECT_EQ(n, 6);
    int nodes = 0;
    for (const CollisionNode* node = unit->nodes.get(); node; node = node->next.get())
        nodes++;
    // One cell with a single unsplit leaf holds the six planes, so each has one node.
    EXPECT_EQ(nodes, 6);
}

// Positions of remote machines come from the network: values far outside
// the grid or not finite find nothing and end.
TEST(CollisionVolume, QueriesOfPositionsOutsideReasonFindNothing)
{
    TestVolume volume;
    volume.setBy(cubeMin, cubeMax, 2, 2, 2, 500, 16, 3);
    addRoomBy(volume, {1000, 1000, 1000}, {19000, 19000, 19000});
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* what;
        Vec3 start, move;
    } cases[] = {
        {"start not a number", {nan, 5000, 5000}, {100, 0, 0}},
        {"move not a number", {5000, 5000, 5000}, {nan, 0, 0}},
        {"endless move", {5000, 5000, 5000}, {inf, 0, 0}},
        {"far away", {3e9f, -3e9f, 3e9f}, {1e9f, 0, 0}},
    };
    // A float that is NAN or beyond the range of int has no defined value as an int, and 3e9 is
    // already past 2,147,483,647. The queries must therefore settle these positions before they
    // turn them into cell numbers, and an endless move must not set the number of steps.
    for (const Case& c : cases) {
        Vec3 end, slide, hit;
        EXPECT_EQ(volume.moveSphereBy(500, c.start, c.move, 500, 0, &end, &slide, nullptr, nullptr, 0), 0) << c.what;
        EXPECT_EQ(volume.intersectLineBy(c.start, c.start + c.move, &hit, nullptr, 0), nullptr) << c.what;
    }
}
