/*
 * Exercises the queueing side of ViewVolume by adding triangles, lines, quads and shapes and then
 * reading its public counters, lists and sorted pairs, not pixels. The fixture begins a frame and
 * sets both matrices, so a test can add at once; beginFrame is what empties the queues again
 * between cases. Tests that need other capacities set up a second ViewVolume with small or
 * lopsided limits. A GL context exists throughout, because a shape added without a matrix reads
 * the current modelview and the extension test reads the GL strings.
 */
#include "foundation/math/matrix_stack.h"
#include "foundation/model/shape.h"
#include "foundation/render/view_volume.h"
#include "tests/support/test_support.h"
#include "tools/writers/shape_writer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

// Queue logic under identity matrices, so clip coordinates are the given
// points with w = 1.
struct ViewVolumeLogic : testing::Test {
    // Declared before the view, so the context is created first and destroyed last.
    OffscreenGL gl{64, 64};
    ViewVolume view;
    Matrix4 identity;

    void SetUp() override
    {
        ASSERT_TRUE(gl.ready());
        // The first two numbers limit links and matrix slots, and the 4000 limits triangles; the
        // overflow tests below run into these limits. The null block with size 0 means that no
        // memory is handed in, unlike the reserved block in BlockLayout.
        view.initBy(100, 10, 100, 4000, 400, 100, nullptr, 0);
        setIdentityMatrix(identity);
        view.beginFrame();
        view.setMatrixBy(&identity, &identity);
    }

    // Queues an untextured white triangle. With `test` at 1 it goes through the plane check, with
    // 0 it skips it.
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, int kind = RENDER_BLENDED, int test = 1)
    {
        const PackedColor colors[3] = {PackedColor::white, PackedColor::white, PackedColor::white};
        const Vec3 vertices[3] = {a, b, c};
        view.addTriangleBy(-1, nullptr, colors, vertices, nullptr, kind, test);
    }
};

// Sends the source through the encoder and a real file, so the tests use elements built by the
// ordinary loader. `dir` has to live until loadFrom has returned.
static void loadShape(Shape& shape, const ShapeSource& source)
{
    TempDataDir dir;
    std::vector<uint8_t> bytes = encodeShp(source);
    dir.write("s.shp", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    shape.loadFrom("s.shp", nullptr, 0);
}

TEST_F(ViewVolumeLogic, TrianglesOutsideOnePlaneAreRejected)
{
    struct Case {
        Vec3 a, b, c;
        bool kept;
    };
    // A triangle is dropped when its three corners lie outside the same plane. In the second row x
    // is -2, 3 and 1.5, so no corner is within -1 to 1, yet no single plane has all three outside
    // and the triangle stays.
    const Case cases[] = {
        {{2, 0, 0}, {3, 0.5f, 0}, {1.5f, -0.5f, 0}, false},  // all beyond the right plane
        {{-2, 0, 0}, {3, 0.5f, 0}, {1.5f, -0.5f, 0}, true},  // one left, two right
        {{0, 0, -2}, {0.5f, 0, -3}, {0, 0.5f, -1.5f}, false}, // all in front of the near plane
        {{0, 2, 0}, {0.5f, 2, 0}, {0, 0.5f, 0}, true},       // one inside
        {{1, 1, 1}, {-1, -1, -1}, {1, -1, 1}, true},         // on the planes counts as inside
    };
    for (const Case& c : cases) {
        // Resets the count, so each row expects 0 or 1 after the tested add and one more after the
        // untested add.
        view.beginFrame();
        addTriangle(c.a, c.b, c.c);
        EXPECT_EQ(view.triangleCount, c.kept ? 1 : 0);
        addTriangle(c.a, c.b, c.c, RENDER_BLENDED, 0);
        EXPECT_EQ(view.triangleCount, c.kept ? 2 : 1) << "without the test every triangle is kept";
    }
    // Lines follow the same rule: x of 2 and 3 share the right plane and are dropped, while -2 and
    // 3 lie beyond different planes and are kept.
    Vec3 right = {2, 0, 0}, farRight = {3, 0, 0};
    view.addLineBy(PackedColor::red, right, farRight, 1);
    EXPECT_EQ(view.lineCount, 0);
    view.addLineBy(PackedColor::red, {-2, 0, 0}, farRight, 1);
    EXPECT_EQ(view.lineCount, 1);
}

TEST_F(ViewVolumeLogic, FullArraysDropAndFlagUntilTheNextFrame)
{
    for (int i = 0; i < 4000; i++)
        addTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0});
    EXPECT_EQ(view.triangleCount, 4000);
    // A full array is not yet an overflow; the flag marks a dropped primitive, which happens first
    // with triangle 4001.
    EXPECT_EQ(view.triangleOverflow, 0);
    addTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0});
    EXPECT_EQ(view.triangleCount, 4000);
    EXPECT_EQ(view.triangleOverflow, 1);
    Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    view.addQuadBy(-1, 0, 0, 1, 1, PackedColor::white, corners, RENDER_BLENDED, 1);
    EXPECT_EQ(view.quadCount, 1) << "other arrays go on";
    view.beginFrame();
    EXPECT_EQ(view.triangleOverflow, 0);
    EXPECT_EQ(view.triangleCount, 0);
    addTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0});
    EXPECT_EQ(view.triangleCount, 1);
}

TEST_F(ViewVolumeLogic, ShapesShareATextureListInQueueOrder)
{
    Shape first, second, third;
    loadShape(first, makeBoxShape(0.5f, ""));
    loadShape(second, makeBoxShape(0.25f, ""));
    loadShape(third, makeBoxShape(0.25f, ""));
    // Lists are indexed by texture id plus one, so 7 lands in list 8 and the untextured -1 in list
    // 0.
    first.elements[0].textureId = 7;
    second.elements[0].textureId = 7;
    third.elements[0].textureId = -1;
    Matrix4 m1 = identity, m2 = identity;
    view.addShapeBy(&first, nullptr, &m1, nullptr, nullptr, 1);
    // Queued between the two shapes with texture 7, to show that another texture does not split
    // their list.
    view.addShapeBy(&third, nullptr, &m1, nullptr, nullptr, 1);
    view.addShapeBy(&second, nullptr, &m2, nullptr, nullptr, 1);
    ASSERT_EQ(view.usedTextureCount, 2);
    // Textures are noted in order of first use, and the second shape with texture 7 adds no new
    // entry.
    EXPECT_EQ(view.usedTextures[0], 8);
    EXPECT_EQ(view.usedTextures[1], 0);
    const RenderLink* link = view.textureHeads[8];
    ASSERT_NE(link, nullptr);
    // New links go to the tail: the head is still the shape queued first.
    EXPECT_EQ(link->element, &first.elements[0]);
    ASSERT_NE(link->next, nullptr);
    EXPECT_EQ(link->next->element, &second.elements[0]);
    // The link holds the caller's pointer, not a copy, so a matrix passed in must stay alive and
    // unchanged until the frame is rendered.
    EXPECT_EQ(link->next->matrix, &m2);
    EXPECT_EQ(link->next->next, nullptr);

    // Ids outside the pools never index the lists.
    for (TextureId bad : {3072, -2, 100000}) {
        third.elements[0].textureId = bad;
        // The cull test is off, so the link count staying at 3 comes from the id check and not
        // from the box being out of view.
        view.addShapeBy(&third, nullptr, &m1, nullptr, nullptr, 0);
    }
    EXPECT_EQ(view.linkCount, 3);
    EXPECT_EQ(view.usedTextureCount, 2);
}

TEST_F(ViewVolumeLogic, ElementsBehindTheNearPlaneAreNotQueued)
{
    Shape box;
    loadShape(box, makeBoxShape(0.5f, ""));
    MatrixStack stack;
    stack.perspective(60, 1, 1, 100);
    Matrix4 projection = stack.top();
    view.setMatrixBy(&projection, &identity);
    Matrix4 behind = identity, ahead = identity, overlapping = identity;
    // Element 14 is the z translation of a column-major matrix, and the eye looks along negative
    // z.
    behind[14] = 5;       // behind the eye
    ahead[14] = -10;      // in view
    overlapping[14] = -1; // straddles the near plane
    view.addShapeBy(&box, nullptr, &behind, nullptr, nullptr, 1);
    EXPECT_EQ(view.linkCount, 0);
    // The same box is queued once the test is off, which shows that the position alone had kept it
    // out.
    view.addShapeBy(&box, nullptr, &behind, nullptr, nullptr, 0);
    EXPECT_EQ(view.linkCount, 1);
    view.addShapeBy(&box, nullptr, &ahead, nullptr, nullptr, 1);
    view.addShapeBy(&box, nullptr, &overlapping, nullptr, nullptr, 1);
    EXPECT_EQ(view.linkCount, 3);
}

TEST_F(ViewVolumeLogic, LinkOverflowEndsTheShape)
{
    ShapeSource two = makeBoxShape(0.5f, "");
    // Two elements per shape let the link limit fall in the middle of a shape.
    two.elements.push_back(two.elements[0]);
    Shape shape;
    loadShape(shape, two);
    ViewVolume small;
    // Room for three links and one matrix slot. Two shapes ask for 2 + 2 = 4 links, so the second
    // shape gets its first element in and loses the other.
    small.initBy(3, 1, 10, 1, 1, 1, nullptr, 0);
    small.beginFrame();
    small.setMatrixBy(&identity, &identity);
    small.addShapeBy(&shape, nullptr, &identity, nullptr, nullptr, 1);
    small.addShapeBy(&shape, nullptr, &identity, nullptr, nullptr, 1);
    EXPECT_EQ(small.linkCount, 3);
    EXPECT_EQ(small.linkOverflow, 1);
    // Without a matrix the current GL modelview is taken into a slot.
    small.beginFrame();
    small.addShapeBy(&shape, nullptr, nullptr, nullptr, nullptr, 0);
    // One slot serves the whole shape, although it queues two elements.
    EXPECT_EQ(small.matrixCount, 1);
    small.addShapeBy(&shape, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(small.matrixOverflow, 1);
    // Without a free slot nothing of the second shape is queued, even though one of the three
    // links is still unused.
    EXPECT_EQ(small.linkCount, 2);
}

TEST_F(ViewVolumeLogic, BlendedFacesSortFarthestFirst)
{
    addTriangle({0, 0, 0.5f}, {0.1f, 0, 0.5f}, {0, 0.1f, 0.5f});
    addTriangle({0, 0, 0.9f}, {0.1f, 0, 0.9f}, {0, 0.1f, 0.9f});
    addTriangle({0, 0, -0.5f}, {0.1f, 0, -0.5f}, {0, 0.1f, -0.5f});
    // A decal is drawn but not depth sorted, hence three pairs and four triangles drawn below.
    addTriangle({0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, RENDER_DECAL);
    view.renderBy(RENDER_NORMAL, 0);
    ASSERT_EQ(view.trianglePairCount, 3);
    // Larger z is farther here, so the order 0.9, 0.5, -0.5 picks triangles 1, 0 and 2.
    EXPECT_EQ(view.trianglePairs[0].primitive, &view.triangles[1]);
    EXPECT_EQ(view.trianglePairs[1].primitive, &view.triangles[0]);
    EXPECT_EQ(view.trianglePairs[2].primitive, &view.triangles[2]);
    EXPECT_EQ(view.trianglesDrawn, 4);

    // Sorted and reversed input of many equal and distinct keys.
    std::vector<DepthPair> pairs(5000);
    for (int i = 0; i < 5000; i++)
        pairs[i] = {nullptr, (float)(i / 3)};
    // Both bounds are inclusive: 4999 is the last index. The keys come in threes, 0, 0, 0, 1, 1, 1
    // and so on.
    sortTrianglePairsBy(pairs.data(), 0, 4999);
    for (int i = 0; i < 5000; i++)
        pairs[i].key = (float)(5000 - i);
    sortQuadPairsBy(pairs.data(), 0, 4999);
    for (int i = 1; i < 5000; i++)
        ASSERT_LE(pairs[i - 1].key, pairs[i].key);
}

TEST_F(ViewVolumeLogic, BlockLayout)
{
    ViewVolume quads;
    // With the first four capacities at zero, the data size depends on the 400 and the 10 alone.
    quads.initBy(0, 0, 0, 0, 400, 10, nullptr, 0);
    EXPECT_EQ(quads.dataSize, 43200 + 360);
    // The lines start directly behind the 400 overlay quad pairs, with no gap.
    EXPECT_EQ((uint8_t*)quads.lines, (uint8_t*)(quads.overlayQuadPairs + 400));
    ViewVolume console;
    // Static, because two million bytes are too much for many stacks, and aligned for the
    // structures laid out in it.
    alignas(8) static uint8_t reserved[2000000];
    console.initBy(10000, 1000, 20000, 4000, 400, 10000, reserved, sizeof(reserved));
    EXPECT_EQ(console.dataSize, 1203200);
    EXPECT_LE(console.blockSize, (int)sizeof(reserved));
    // The block stays the caller's, so the view must not count it as its own.
    EXPECT_EQ(console.owns, 0);
}

TEST_F(ViewVolumeLogic, VertexArrayExtensionIsMatchedAsAWholeName)
{
    const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
    ASSERT_NE(extensions, nullptr);
    // The added spaces let the first and last names match too, while a longer name such as
    // GL_EXT_vertex_array_bgra does not.
    std::string padded = std::string(" ") + extensions + " ";
    bool listed = padded.find(" GL_EXT_vertex_array ") != std::string::npos;
    EXPECT_EQ(view.hasVertexArrayExt != 0, listed);
    if (listed) {
        EXPECT_NE(view.glVertexPointerEXT, nullptr);
    }
}
