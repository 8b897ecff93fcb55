/*
 * Checks one triangle plane apart from a volume: how it is set up from three corners, how a sphere
 * or a line segment meets it, and whether it overlaps a box. A floor and a wall triangle serve as
 * fixed targets, and the larger tests run a table of cases through one call and name the failing
 * row by its text. Distances from the sphere sweep and from the plane's line test count back from
 * the end of the move, while the free sphere test counts from the start, so the expected numbers
 * of the tables cannot be compared with each other.
 */
#include "foundation/math/matrix_stack.h"
#include "world/collision_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

static void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A floor triangle at y = 0 facing up, and a wall at x = 0 facing +x.
static CollisionPlane floorTriangle(float size)
{
    CollisionPlane p;
    // The corner order decides the facing: b - a runs along +z and c - b along +x and -z, so their
    // cross product points to +y. Swapping two corners would turn the floor over and change the
    // sweep results.
    p.setBy(0, {0, 0, 0}, {0, 0, size}, {size, 0, 0}, nullptr, -1, -1, -1, -1);
    return p;
}

static CollisionPlane wallTriangle()
{
    CollisionPlane p;
    // Here b - a runs along +y and c - b along -y and +z, which gives a cross product along +x.
    p.setBy(0, {0, 0, 0}, {0, 10000, 0}, {0, 0, 10000}, nullptr, -1, -1, -1, -1);
    return p;
}

TEST(CollisionPlane, SetByBuildsUnitNormalAndOutwardEdgePlanes)
{
    CollisionPlane p = floorTriangle(1000);
    expectNear(p.normal, {0, 1, 0}, 1e-6f, "normal");
    EXPECT_FLOAT_EQ(p.distance, 0);
    expectNear(p.edgeDirections[1], {0.70710678f, 0, -0.70710678f}, 1e-6f, "edge BC");
    // Every edge plane has the opposite corner behind it.
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(p.edges[k].normal.length(), 1.0f, 1e-6f);
        // Edge k starts at corner k and ends at the next one, so (k + 2) % 3 picks the corner that
        // is not on it: for k = 1, edge BC, that is corner 0.
        EXPECT_LT(p.edgeHeightOf(k, p.corners[(k + 2) % 3]), 0) << k;
    }
    Vec3 centroid = (p.corners[0] + p.corners[1] + p.corners[2]) * (1.0f / 3);
    for (int k = 0; k < 3; k++)
        EXPECT_LT(p.edgeHeightOf(k, centroid), 0);
}

// A comparison with NAN is false, so a check for "area below a limit" alone would let the last row
// pass as a good triangle. The row holds the function to counting it as degenerate.
TEST(CollisionPlane, DegenerateTrianglesAreRecognised)
{
    struct Case {
        Vec3 a, b, c;
        bool degenerate;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, true},  // two corners in one point
        {{0, 0, 0}, {5, 0, 5}, {10, 0, 10}, true}, // on one line
        {{0, 0, 0}, {0, 0, NAN}, {10, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDegenerateTriangle(c.a, c.b, c.c), c.degenerate) << c.b.x << " " << c.b.z;
}

TEST(CollisionPlane, SweepSphereContactsAndSlides)
{
    CollisionPlane floor = floorTriangle(10000);
    CollisionPlane wall = wallTriangle();
    const Vec3 up = {0, 1, 0};
    struct Case {
        const char* what;
        const CollisionPlane* plane;
        Vec3 start, move;
        // Share of the blocked push that is given back along the normal. In the wall row with 0.5
        // the rest of the move at contact is (-300, -150, 200); its x part is removed and 0.5 *
        // 300 added outwards, which leaves (150, -150, 200).
        float factor;
        // When set, the slide is also square to this direction: with up, the same rest at the wall
        // loses y as well as x and leaves (0, 0, 200).
        const Vec3* direction;
        int contact;
        // At an edge the normal runs from the edge to the sphere's centre. The edge row stops at x
        // = -400, since 400 and 300 give the radius 500, so the normal is (-0.8, 0.6, 0); taking
        // the -160 along it out of the rest (200, 0, 0) leaves (72, 96, 0).
        Vec3 end, slide;
        // Length of the move still left at contact, not of the part already made: the edge row
        // makes 400 of its 600 units and expects 200.
        float distance;
    } cases[] = {
        {"face, straight down", &floor, {2000, 800, 2000}, {0, -600, 0}, 0, nullptr, 1, {2000, 500, 2000}, {0, 0, 0},
         300},
        {"face, oblique", &floor, {2000, 800, 2000}, {400, -600, 0}, 0, nullptr, 1, {2200, 500, 2000}, {200, 0, 0},
         360.5551f},
        {"wall, slide square to the push", &wall, {800, 2000, 2000}, {-600, -300, 400}, 0, nullptr, 1,
         {500, 1850, 2200}, {0, -150, 200}, 390.5125f},
        {"wall, slide square to up", &wall, {800, 2000, 2000}, {-600, -300, 400}, 0, &up, 1, {500, 1850, 2200},
         {0, 0, 200}, 390.5125f},
        {"wall, slide factor", &wall, {800, 2000, 2000}, {-600, -300, 400}, 0.5f, nullptr, 1, {500, 1850, 2200},
         {150, -150, 200}, 390.5125f},
        {"zero move pushes out", &floor, {2000, 400, 2000}, {0, 0, 0}, 0, nullptr, 1, {2000, 500, 2000}, {0, 0, 0},
         101},
        {"edge", &floor, {-800, 300, 5000}, {600, 0, 0}, 0, nullptr, 1, {-400, 300, 5000}, {72, 96, 0}, 200},
        {"corner", &floor, {-800, 0, -800}, {500, 0, 450}, 0, nullptr, 1, {-329.2305f, 0, -376.3074f},
         {3.5199f, 0, -3.0795f}, 39.3256f},
        {"moving away", &floor, {2000, 300, 2000}, {0, 100, 0}, 0, nullptr, 0},
        {"parallel above the face", &floor, {2000, 300, 2000}, {500, 0, 0}, 0, nullptr, 0},
        {"end beyond the radius", &floor, {2000, 1200, 2000}, {0, -600, 0}, 0, nullptr, 0},
        {"end beyond the prism", &floor, {-800, 300, 5000}, {100, 0, 0}, 0, nullptr, 0},
        {"corner out of reach", &floor, {-800, 0, -800}, {400, 0, 400}, 0, nullptr, 0},
        // Below the plane the contact is the end point itself, with nothing left to slide.
        {"behind the back face", &floor, {2000, -300, 2000}, {0, -100, 0}, 0, nullptr, 1, {2000, -400, 2000},
         {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1 in these outputs, so one that a contact leaves unwritten fails the
        // comparison.
        Vec3 end = {-1, -1, -1}, slide = {-1, -1, -1};
        float distance = -1;
        int result = c.plane->sweepSphereBy(500, c.start, c.move, c.factor, &end, &slide, &distance, c.direction);
        ASSERT_EQ(result, c.contact) << c.what;
        if (!result)
            continue;
        expectNear(end, c.end, 0.05f, c.what);
        expectNear(slide, c.slide, 0.05f, c.what);
        EXPECT_NEAR(distance, c.distance, 0.05f) << c.what;
    }
}

TEST(CollisionPlane, SegmentHitsOnlyAcrossThePlaneAndInsideTheTriangle)
{
    CollisionPlane floor = floorTriangle(10000);
    struct Case {
        const char* what;
        Vec3 from, to;
        int hit;
        Vec3 point;
        // Counted from the hit to the segment's end: the row from y = -1000 to 3000 meets the
        // plane after 1000 units and expects the 3000 beyond it.
        float distance;
    } cases[] = {
        {"down through the face", {2000, 1000, 2000}, {2000, -1000, 2000}, 1, {2000, 0, 2000}, 1000},
        {"up through the back", {2000, -1000, 2000}, {2000, 3000, 2000}, 1, {2000, 0, 2000}, 3000},
        {"ends on the plane", {2000, 1000, 2000}, {2000, 0, 2000}, 0},
        {"starts on the plane", {2000, 0, 2000}, {2000, -10, 2000}, 0},
        {"stays above", {2000, 1000, 2000}, {3000, 10, 2000}, 0},
        {"beside the triangle", {20000, 1000, 2000}, {20000, -1000, 2000}, 0},
        {"through an edge", {0, 1000, 500}, {0, -1000, 500}, 0},
    };
    for (const Case& c : cases) {
        Vec3 point;
        float distance;
        // The plane takes crossings from both sides; passing over back faces is left to the
        // volume's line query.
        ASSERT_EQ(floor.intersectLineBy(c.from, c.to, &point, &distance), c.hit) << c.what;
        if (c.hit) {
            expectNear(point, c.point, 0.01f, c.what);
            EXPECT_NEAR(distance, c.distance, 0.01f) << c.what;
        }
    }
}

TEST(CollisionPlane, OverlapBoxOutcodesEdgeLinesAndPrism)
{
    CollisionPlane small = floorTriangle(1000);
    // A long triangle whose edge AB, carried on past B, runs through a box
    // that the triangle itself passes beside.
    CollisionPlane longOne;
    // At z = 1500 this triangle spans x from 250 to 500 and the box ends at x = 100, yet the row
    // expects 1. The test may report an overlap too many, so a caller can't take 1 as proof of
    // contact.
    longOne.setBy(0, {0, 0, 0}, {0, 0, 1000}, {1000, 0, 3000}, nullptr, -1, -1, -1, -1);
    CollisionPlane onFace;
    // Only the first corner reaches x = 0, the box's low face, and the rest lies at negative x.
    // Touching a face does not count as overlap.
    onFace.setBy(0, {0, 0, 500}, {-500, 0, 900}, {-500, 0, 100}, nullptr, -1, -1, -1, -1);
    struct Case {
        const char* what;
        const CollisionPlane* plane;
        Vec3 lo, hi;
        // Grows the box on its sides: with 100 the box that starts at y = 60 reaches down to -40
        // and so crosses the floor.
        float r;
        int overlap;
    } cases[] = {
        {"box holds the triangle", &small, {-100, -100, -100}, {2000, 100, 2000}, 0, 1},
        {"triangle through the box, corners outside", &small, {100, -50, 100}, {300, 50, 300}, 0, 1},
        {"edge through the box", &small, {-50, -50, 400}, {50, 50, 600}, 0, 1},
        {"edge line beyond its edge", &longOne, {-100, -50, 1400}, {100, 50, 1600}, 0, 1},
        {"box above the plane", &small, {100, 60, 100}, {300, 160, 300}, 0, 0},
        {"box above, reached when grown", &small, {100, 60, 100}, {300, 160, 300}, 100, 1},
        {"box beside the triangle", &small, {900, -50, 900}, {1000, 50, 1000}, 0, 0},
        {"corner on the min x face", &onFace, {0, -50, 0}, {1000, 50, 1000}, 0, 0},
        {"far away", &small, {5000, -50, 5000}, {6000, 50, 6000}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.plane->overlapBoxBy(c.lo, c.hi, c.r), c.overlap) << c.what;
}

TEST(CollisionPlane, SegmentAgainstSphere)
{
    const Vec3 start = {0, 0, 0}, end = {1000, 0, 0}, direction = {1, 0, 0};
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        int hit;
        // Counted from the start here. For the first row half the chord is sqrt(200 * 200 - 100 *
        // 100) = 173.2051, so the sphere is entered at 500 - 173.2051 = 326.7949.
        float distance;
    } cases[] = {
        {"passes through", {500, 100, 0}, 200, 1, 326.7949f},
        {"centre behind the start, start inside", {-50, 0, 0}, 200, 0},
        {"centre beyond the end, end outside", {1300, 0, 0}, 200, 0},
        {"centre beyond the end, end inside", {1100, 0, 0}, 200, 1, 900},
        {"passes beside", {500, 300, 0}, 200, 0},
    };
    for (const Case& c : cases) {
        Vec3 point;
        float distance;
        ASSERT_EQ(intersectSphereBy(start, end, direction, c.centre, c.radius, &point, &distance), c.hit) << c.what;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 0.01f) << c.what;
            expectNear(point, {c.distance, 0, 0}, 0.01f, c.what);
        }
    }
}

TEST(CollisionPlane, TransformVertexMatchesTheMatrixStack)
{
    MatrixStack stack;
    stack.translate(100, 200, 300);
    stack.rotate(90, 0, 1, 0);
    Vec3 p;
    // The rotation was put on the stack last and so acts first: (10, 0, 0) turns to (0, 0, -10),
    // then the translation gives (100, 200, 290). A direction takes the rotation alone.
    transformVertexBy(p, stack.top(), {10, 0, 0});
    expectNear(p, {100, 200, 290}, 1e-4f, "point");
    transformDirectionBy(p, stack.top(), {10, 0, 0});
    expectNear(p, {0, 0, -10}, 1e-4f, "direction");
}
