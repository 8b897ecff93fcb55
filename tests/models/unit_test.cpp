/*
 * Loads a unit from generated shape and skeleton files and checks its memory block, part matrices,
 * colour buffers and the links it queues for drawing. The fixture writes the files to a temporary
 * folder and starts the two managers, which the tests hand to loadFrom to resolve the named parts
 * and poses. After that setPoseBy picks a pose and a time, computePartMatricesBy turns them into
 * part matrices, and renderBy queues the parts in a view volume. The expected figures follow from
 * the generated data, so a changed vertex count, key or duration means working them out again.
 */
#include "foundation/math/matrix_stack.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/render/unit.h"
#include "foundation/model/light.h"
#include "foundation/render/view_volume.h"
#include "tests/models/fatal_report.h"
#include "tests/models/skeleton_keys.h"
#include "tools/writers/shape_writer.h"
#include "tools/writers/skeleton_writer.h"

#include <gtest/gtest.h>

#include <cstring>

static const float PI = 3.14159265f;

// One untextured element of n vertices drawing one triangle, centred at x 10.
static std::vector<unsigned char> shapeBytes(int n)
{
    ShapeSourceElement e = {0, "", {}, {}, {}, {}, {{PRIMITIVE_TRIANGLES, {0, 1, 2}}}};
    for (int i = 0; i < n; i++) {
        // x alternates between 0 and 20, which puts the centre at 10, and y runs through 0, 1, 2,
        // so the first three vertices make a real triangle: (0, 0), (20, 1), (0, 2). The vertices
        // after them only add to the count.
        e.vertices.push_back({i % 2 ? 20.0f : 0.0f, (float)(i % 3), 0});
        e.normals.push_back({0, 0, 1});
        e.colors.push_back({100, 100, 100, 255});
        e.texCoords.push_back({0, 0});
    }
    std::vector<uint8_t> bytes = encodeShp({{e}});
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Two nodes, the second a child of the first, moving over 3300 ms.
static std::vector<unsigned char> poseBytes()
{
    SkeletonSource source;
    source.duration = 3300;
    SkeletonSourceNode root = {"ROOT", -1, {0, 0, 0}, {0, 0, 1, 0}, {}, {}};
    // The root moves 330 units in 3300 ms, on average 0.1 per millisecond, so a pose one
    // millisecond off shows in a comparison with a tolerance of 0.001.
    root.positionKeys = {positionKey(0, {0, 0, 0}), positionKey(3300, {330, 0, 0})};
    root.rotationKeys = {rotationKey(0, {0, 0, 1, 0}), rotationKey(3300, {PI / 2, 0, 0, 1})};
    SkeletonSourceNode child = {"ARM", 0, {0, 50, 0}, {0, 0, 1, 0}, {}, {}};
    child.rotationKeys = {rotationKey(0, {0, 1, 0, 0}), rotationKey(3300, {PI, 1, 0, 0})};
    source.nodes = {root, child};
    linkSkeletonKeys(source);
    std::vector<uint8_t> bytes = encodeSke(source);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

struct UnitFixture : testing::Test {
    // Declared first so that it is destroyed last, after the managers that load from it.
    TempDataDir dir;
    ShapeManager shapes;
    SkeletonManager skeletons;

    void SetUp() override
    {
        dir.write("p120.shp", shapeBytes(120));
        dir.write("p80.shp", shapeBytes(80));
        dir.write("walk.ske", poseBytes());
        shapes.initBy(nullptr, 8, SHAPE_FILE_SHP, 100000, nullptr, 0);
        skeletons.initBy("", 8, SKELETON_FILE_SKE, 10000, nullptr, 0);
    }
};

// Part 1 has a scale other than 1 so that the scaling of its offset can be seen. The last part and
// the last pose resolve to nothing, which covers a missing shape and a missing skeleton.
static const UnitPartInfo threeParts[3] = {{"P120", 1.0f}, {"P80", 2.0f}, {"", 1.0f}};
static const UnitPoseInfo twoPoses[2] = {{"WALK"}, {""}};

static void expectMatrixNear(const Matrix4& expected, const Matrix4& actual)
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(expected[i], actual[i], 1e-3f) << "element " << i;
}

TEST_F(UnitFixture, BlockSizes)
{
    Unit unit;
    EXPECT_EQ(unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 0, nullptr, nullptr, nullptr, 0), 2);
    EXPECT_EQ(unit.dataSize, 308);
    // 120 + 80; the part without a shape adds none.
    EXPECT_EQ(unit.vertexCount, 200);
    EXPECT_EQ(unit.parts[2].shape, nullptr);
    EXPECT_EQ(unit.parts[0].colors, nullptr);
    EXPECT_NE(unit.poses[0], nullptr);
    EXPECT_EQ(unit.poses[1], nullptr);
    Matrix4 identity;
    setIdentityMatrix(identity);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(memcmp(&unit.parts[i].matrix, &identity, sizeof(identity)), 0);

    unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 1, nullptr, nullptr, nullptr, 0);
    // Colour buffers add four bytes for each vertex, 200 * 4 = 800. They lie in part order, so the
    // second begins 120 colours after the first.
    EXPECT_EQ(unit.dataSize, 308 + 800);
    EXPECT_EQ(unit.parts[1].colors, unit.parts[0].colors + 120);

    // Static, so it outlives the unit declared before it, which keeps a pointer to it.
    alignas(8) static uint8_t buffer[4000];
    unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 1, nullptr, nullptr, buffer, sizeof(buffer));
    EXPECT_EQ(unit.dataMemory, buffer);
    // 300 bytes are too few even for the 308 needed without colours. The reported text gives the
    // needed size first, then the size offered.
    std::string report = fatalTextOf(
        [&] { unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 1, nullptr, nullptr, buffer, 300); });
    EXPECT_EQ(report, "reserved dataMemory overflow(" + std::to_string(unit.blockSize) + "/300)-loadFrom()");
}

TEST_F(UnitFixture, PosesAndTimeWrap)
{
    Unit unit;
    unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 0, nullptr, nullptr, nullptr, 0);
    unit.setPoseBy(0, 0.5f);
    EXPECT_EQ(unit.currentPose, 0);
    EXPECT_EQ(unit.currentTime, 1650);
    // 2 is one past the last pose. An index out of range is ignored as a whole: the time stays
    // too, although 0.9 would give 2970 ms.
    for (int outside : {2, -1}) {
        unit.setPoseBy(outside, 0.9f);
        EXPECT_EQ(unit.currentPose, 0);
        EXPECT_EQ(unit.currentTime, 1650);
    }

    Matrix4 base;
    setIdentityMatrix(base);
    unit.setPoseBy(0, 0.0f);
    unit.computePartMatricesBy(&base);
    Matrix4 atStart = unit.parts[1].matrix;
    // A time beyond the duration restarts at 0, not at the remainder: 1 ms into the pose the root
    // would already be about 0.1 away and carry part 1 along. The duration itself still counts as
    // inside and gives the last key, x 330.
    unit.currentTime = 3301;
    unit.computePartMatricesBy(&base);
    expectMatrixNear(atStart, unit.parts[1].matrix);
    unit.currentTime = 3300;
    unit.computePartMatricesBy(&base);
    EXPECT_NEAR(unit.parts[0].pivot.x, 330, 1e-3f);
}

TEST_F(UnitFixture, ChildPartFollowsItsParent)
{
    Unit unit;
    unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 0, nullptr, nullptr, nullptr, 0);
    MatrixStack stack;
    stack.translate(5, 6, 7);
    stack.rotate(30, 0, 1, 0);
    Matrix4 base = stack.top();
    unit.setPoseBy(0, 0.5f);
    unit.computePartMatricesBy(&base);

    const Skeleton* walk = unit.poses[0];
    Matrix4 root, arm, expected;
    walk->getNodeMatrixBy(root, 0, 0.5f);
    // The base both moves and turns, so multiplying in the other order would give a different
    // matrix.
    multiplyMatrixBy(expected, base, root);
    expectMatrixNear(expected, unit.parts[0].matrix);
    // Part 1 has the scale 2: its offset from the parent doubles.
    composeNodeMatrixBy(arm, unit.parts[0].matrix, &walk->nodes()[1], 1650, 2.0f);
    expectMatrixNear(arm, unit.parts[1].matrix);
    walk->getNodeMatrixBy(arm, 1, 0.5f);
    // Elements 12 to 14 hold the translation. Scaling them by hand checks the result a second way,
    // independent of composeNodeMatrixBy: an offset of 50 becomes 100 while the rotation keeps its
    // size.
    arm[12] *= 2;
    arm[13] *= 2;
    arm[14] *= 2;
    multiplyMatrixBy(expected, unit.parts[0].matrix, arm);
    expectMatrixNear(expected, unit.parts[1].matrix);
    // The centre is the shape's centre carried by the part's matrix.
    float centre[4];
    transformPointBy(centre, unit.parts[1].matrix, unit.parts[1].shape->center);
    EXPECT_NEAR(unit.parts[1].center.x, centre[0], 1e-3f);
    EXPECT_NEAR(unit.parts[1].center.y, centre[1], 1e-3f);

    // The skeleton has two nodes: the third part keeps the identity.
    Matrix4 identity;
    setIdentityMatrix(identity);
    EXPECT_EQ(memcmp(&unit.parts[2].matrix, &identity, sizeof(identity)), 0);
    EXPECT_FLOAT_EQ(unit.parts[2].pivot.x, 0);
}

TEST_F(UnitFixture, ColourBuffersFromLightAndColour)
{
    Light light;
    light.addAmbientFactorBy({10, 20, 30, 40});
    PackedColor color = {1, 2, 3, 4};
    struct Case {
        const Light* light;
        const PackedColor* color;
        PackedColor expected;
    };
    // Red, green and blue are sums, 10 + 1 = 11, but alpha is the light's own 40, not 44. With one
    // source missing the other is stored unchanged, and with neither the colours are zero.
    const Case cases[] = {
        {&light, &color, {11, 22, 33, 40}},
        {nullptr, &color, {1, 2, 3, 4}},
        {&light, nullptr, {10, 20, 30, 40}},
        {nullptr, nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Unit unit;
        unit.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 1, c.light, c.color, nullptr, 0);
        for (int part = 0; part < 2; part++) {
            // The first vertex of part 0 and the last of part 1 are the two ends of the colour
            // memory, so a fill that stops short is noticed.
            const PackedColor& got = unit.parts[part].colors[part ? 79 : 0];
            EXPECT_EQ(got.r, c.expected.r);
            EXPECT_EQ(got.g, c.expected.g);
            EXPECT_EQ(got.b, c.expected.b);
            EXPECT_EQ(got.a, c.expected.a);
        }
    }
}

TEST_F(UnitFixture, RenderQueuesEveryPartWithAShape)
{
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    ViewVolume view;
    view.initBy(100, 10, 1000, 100, 10, 10, nullptr, 0);
    view.beginFrame();
    Matrix4 identity;
    setIdentityMatrix(identity);
    view.setMatrixBy(&identity, &identity);
    Light light;
    light.addAmbientFactorBy({50, 50, 50, 255});
    PackedColor tint = {9, 9, 9, 9};

    Unit plain;
    plain.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 0, nullptr, nullptr, nullptr, 0);
    plain.renderBy(&view, &light, &tint, 0);
    ASSERT_EQ(view.linkCount, 2);
    EXPECT_EQ(view.links[0].light, &light);
    EXPECT_EQ(view.links[0].tint, &tint);
    // The link points at the unit's own matrix and holds no copy, so the unit has to live until
    // the frame is rendered.
    EXPECT_EQ(view.links[1].matrix, &plain.parts[1].matrix);

    Unit coloured;
    coloured.loadFrom(&shapes, &skeletons, 3, threeParts, 2, twoPoses, 1, nullptr, nullptr, nullptr, 0);
    light.changed = 0;
    coloured.renderBy(&view, &light, nullptr, 0);
    // No new frame was begun, so the links add up: 2 + 2.
    ASSERT_EQ(view.linkCount, 4);
    // The unit works the light into its own buffer; a link that carried the light as well would
    // add it a second time.
    EXPECT_EQ(view.links[2].light, nullptr);
    EXPECT_EQ(view.links[2].colors, coloured.parts[0].colors);
    EXPECT_EQ(coloured.parts[0].colors[0].r, 0) << "an unchanged light leaves the buffer";
    light.changed = 1;
    coloured.renderBy(&view, &light, nullptr, 0);
    EXPECT_EQ(coloured.parts[0].colors[0].r, 50);
    coloured.renderBy(&view, &light, &tint, 0);
    EXPECT_EQ(coloured.parts[0].colors[0].r, 59);

    // Without a skeleton for the current pose nothing is queued.
    coloured.setPoseBy(1, 0.0f);
    coloured.renderBy(&view, &light, nullptr, 0);
    // Four earlier renderings of two parts each made the 8 links.
    EXPECT_EQ(view.linkCount, 8);
}
