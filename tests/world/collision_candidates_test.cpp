/*
 * Checks the steps that find and build what a moving body can collide with: holding a move inside
 * a box, testing spheres and segments against a turned object's box, gathering candidates up to a
 * limit, and turning floors and layers into planes. The box tests share an inverse matrix that
 * carries world points into the object's own frame, where its box is straight. The ground test
 * fills a fresh volume for each kind and probes it with vertical lines, since the planes are
 * one-sided.
 */
#include "foundation/math/matrix_stack.h"
#include "tests/world/collision_fixtures.h"
#include "world/collision_candidates.h"
#include "world/collision_ground.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CollisionCandidates, MovesAreClampedIntoTheMoveBox)
{
    const Vec3 lo = {-1000, 0, -1000}, hi = {1000, 2000, 1000};
    struct Case {
        const char* what;
        // It is the end point that is clamped, on each axis by itself: 800 + 500 would end at
        // 1300, so x is cut to 200 while z keeps its 100. From outside, -500 + 100 still ends
        // below 0, so the move grows to 500.
        Vec3 start, move, clamped;
    } cases[] = {
        {"inside", {0, 100, 0}, {300, -50, 200}, {300, -50, 200}},
        {"past the top in x", {800, 100, 0}, {500, 0, 100}, {200, 0, 100}},
        {"below the floor", {0, 100, 0}, {0, -300, 0}, {0, -100, 0}},
        {"from outside back in", {0, -500, 0}, {0, 100, 0}, {0, 500, 0}},
    };
    for (const Case& c : cases) {
        Vec3 move = c.move;
        clampMoveIntoBoxBy(&move, c.start, lo, hi);
        EXPECT_FLOAT_EQ(move.x, c.clamped.x) << c.what;
        EXPECT_FLOAT_EQ(move.y, c.clamped.y) << c.what;
        EXPECT_FLOAT_EQ(move.z, c.clamped.z) << c.what;
    }
}

// A long thin object along its own x, placed at (10,000, 0, 10,000) and turned a
// quarter about y, so that it lies along the world's z.
class TurnedObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatrixStack stack;
        // Moving before turning on the stack means a point of the object is turned first and then
        // moved; the other order would swing its position about the origin as well.
        stack.translate(10000, 0, 10000);
        stack.rotate(90, 0, 1, 0);
        invertMatrixBy(inverseMotion, stack.top());
    }
    Matrix4 inverseMotion;
    const Vec3 boxMin = {-3000, -100, -100}, boxMax = {3000, 100, 100};
};

TEST_F(TurnedObject, SpheresReachItWithinTheGrownBox)
{
    struct Case {
        const char* what;
        Vec3 start;
        // The box grows by the margin on each side and its face counts as reached: at y 600 the
        // limit is 100 + 500, and at x 12500 the distance of 2500 equals 100 + 2400.
        float margin;
        bool reaches;
    } cases[] = {
        {"along its length", {10000, 0, 12500}, 0, true},
        {"beside it", {12500, 0, 10000}, 500, false},
        {"beside it, far reaching", {12500, 0, 10000}, 2400, true},
        {"above it, on the grown face", {10000, 600, 10000}, 500, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesShapeBoxBy(inverseMotion, boxMin, boxMax, c.start, c.margin), c.reaches) << c.what;
}

TEST_F(TurnedObject, SegmentsCrossItsBox)
{
    struct Case {
        const char* what;
        // Past the corner the segment overlaps the box's range on both axes, yet where it comes
        // down to 3000 along the length it is already about 429 to the side, beyond 100. A segment
        // wholly inside touches no face and must still count.
        Vec3 from, to;
        bool crosses;
    } cases[] = {
        {"across it", {9000, 0, 11000}, {11000, 0, 11000}, true},
        {"both ends on one side", {9000, 0, 14000}, {11000, 0, 14000}, false},
        {"past a corner", {10000, 0, 13500}, {10600, 0, 12800}, false},
        {"ending inside", {10000, 500, 10000}, {10000, 0, 10000}, true},
        {"inside", {10000, 0, 9000}, {10000, 0, 11000}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossesShapeBoxBy(inverseMotion, boxMin, boxMax, c.from, c.to), c.crosses) << c.what;
}

TEST(CollisionCandidates, AppendingStopsAtTheCapacity)
{
    TestVolume volume;
    volume.setBy({0, 0, 0}, {20000, 20000, 20000}, 1, 1, 1, 500, 16, 3);
    CollisionUnit* unit = volume.getNextFreeUnitPtr();
    volume.addUnitPlaneBy(0, unit, 0, 0, 1, 2, {0, 0, 0}, {0, 0, 100}, {100, 0, 0});
    Matrix4 relative, inverse;
    CollisionCandidate list[2];
    int count = 0;
    // One more than fits; the third must be dropped without a write past the array.
    for (int i = 0; i < 3; i++)
        count = appendCandidateBy(list, count, 2, unit, &relative, &inverse);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[1].nodes, unit->nodes.get());
    EXPECT_EQ(list[1].relativeMatrix, &relative);
}

TEST(CollisionGround, FloorAndLayerKindsFaceTheirWay)
{
    const Vec3 worldMin = {0, 0, 0}, worldMax = {40000, 20000, 40000};
    // Three columns and two rows of 10,000-unit cells at height 5,000.
    std::vector<Vec3> vertices;
    // Four points in each of three rows bound six cells, and two planes a cell give the 12
    // expected below.
    for (int r = 0; r <= 2; r++)
        for (int c = 0; c <= 3; c++)
            vertices.push_back({5000 + 10000.0f * c, 5000, 5000 + 10000.0f * r});
    struct Case {
        const char* what;
        int kind;
        bool floor;
        int planes;
        bool hitFromAbove, hitFromBelow;
        float y;
    } cases[] = {
        {"floor of the box", -1, true, 2, true, false, 0},
        {"floor layer", COLLISION_LAYER_FLOOR, false, 12, true, false, 5000},
        {"ceiling layer", COLLISION_LAYER_CEILING, false, 12, false, true, 5000},
        {"layer of no collision kind", 2, false, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        TestVolume volume;
        volume.setBy(worldMin, worldMax, 2, 2, 1, 500, 16, 3);
        if (c.floor)
            addFloorPlanesBy(&volume, worldMin, worldMax);
        else
            for (int row = 0; row < 2; row++)
                addLayerRowPlanesBy(&volume, c.kind, vertices.data(), 3, row);
        EXPECT_EQ(volume.planePool.used, c.planes) << c.what;
        for (int i = 0; i < volume.planePool.used; i++) {
            EXPECT_EQ(volume.planePool.records[i].flags, c.floor ? COLLISION_PLANE_MARKED : 0) << c.what;
            EXPECT_EQ(volume.planePool.records[i].ids[0], -1) << c.what;
        }
        // Straight down and straight up through every cell of the layer.
        for (float x = 6000; x < 35000; x += 10000)
            for (float z = 6000; z < 25000; z += 10000) {
                Vec3 hit;
                // The line runs from inside the volume to below it; floors stop only a line going
                // down and ceilings only one going up.
                CollisionPlane* above = volume.intersectLineBy({x, 19000, z}, {x, -1000, z}, &hit, nullptr, 0);
                EXPECT_EQ(above != nullptr, c.hitFromAbove) << c.what << " " << x << " " << z;
                if (above) {
                    EXPECT_FLOAT_EQ(hit.y, c.y) << c.what;
                }
                CollisionPlane* below = volume.intersectLineBy({x, -1000, z}, {x, 19000, z}, &hit, nullptr, 0);
                EXPECT_EQ(below != nullptr, c.hitFromBelow) << c.what << " " << x << " " << z;
            }
    }
}
