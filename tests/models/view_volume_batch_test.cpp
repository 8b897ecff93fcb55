#include "foundation/math/matrix_stack.h"
#include "foundation/model/shape.h"
#include "tests/support/test_support.h"
#include "tools/writers/machine_scene.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/shape_writer.h"
#include "tools/writers/test_machine.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

// Opaque elements drawn in batches, their vertices taken through their model
// matrices on the CPU, must make the picture that the elements make drawn
// one by one with the GL transformation.

enum { WIDTH = 320, HEIGHT = 240, UNIT_COUNT = 40 };

// The two transformations round apart by an ulp or so, which moves a
// pixel centre across an edge now and then: a pixel may differ only where
// the element-by-element picture has an edge, and only a few do.
struct BatchPicture {
    int differing = 0;
    int inside = 0;  // differing pixels with no edge beside them
    int covered = 0; // pixels not of the background
};

static bool samePixel(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

static bool onEdge(const std::vector<unsigned char>& pixels, int x, int y)
{
    const unsigned char* p = &pixels[((size_t)y * WIDTH + x) * 4];
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            int nx = x + dx, ny = y + dy;
            bool inside = nx >= 0 && ny >= 0 && nx < WIDTH && ny < HEIGHT;
            if (inside && !samePixel(p, &pixels[((size_t)ny * WIDTH + nx) * 4]))
                return true;
        }
    return false;
}

static BatchPicture compare(const std::vector<unsigned char>& batched, const std::vector<unsigned char>& single)
{
    BatchPicture result;
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++) {
            size_t i = ((size_t)y * WIDTH + x) * 4;
            result.covered += single[i] || single[i + 1] || single[i + 2];
            if (samePixel(&batched[i], &single[i]))
                continue;
            result.differing++;
            result.inside += !onEdge(single, x, y);
        }
    return result;
}

struct ViewVolumeBatches : testing::Test {
    TempDataDir dir;
    std::unique_ptr<OffscreenGL> gl;
    std::unique_ptr<MachineScene> scene;
    Unit units[UNIT_COUNT];
    Matrix4 bases[UNIT_COUNT];

    void SetUp() override
    {
        ASSERT_TRUE(addSampleTextures());
        for (PackItem& item : makeTestMachineShapes())
            addSamplePackItem("Data\\Shape.dat", item.name, std::move(item.bytes));
        for (PackItem& item : makeTestMachineSkeletons())
            addSamplePackItem("Data\\Skeleton.dat", item.name, std::move(item.bytes));
        ASSERT_TRUE(writeSamplePacks());
        gl.reset(new OffscreenGL(WIDTH, HEIGHT));
        ASSERT_TRUE(gl->ready());
        scene.reset(new MachineScene(WIDTH, HEIGHT));
        MatrixStack stack;
        for (int i = 0; i < UNIT_COUNT; i++) {
            scene->addUnit(units[i]);
            stack.loadIdentity();
            stack.translate((float)(i % 8 - 4) * 300, 0, -(float)(i / 8) * 300);
            stack.rotate((float)(i * 37 % 360), 0, 1, 0);
            bases[i] = stack.top();
        }
    }

    void TearDown() override
    {
        scene.reset();
        gl.reset();
    }

    // One frame of every unit, batched or element by element; the counters
    // go to `counts`.
    std::vector<unsigned char> frame(int batch, int mode, int counts[3])
    {
        ViewVolume& view = scene->viewVolume;
        view.batchElements = batch;
        scene->beginFrame();
        view.clearCounters();
        for (int i = 0; i < UNIT_COUNT; i++)
            scene->queueUnit(units[i], (float)(i % 10) / 10, bases[i]);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.renderBy(mode, 0);
        counts[0] = view.elementsDrawn;
        counts[1] = view.trianglesDrawn;
        counts[2] = view.textureBinds;
        return gl->readPixels();
    }
};

TEST_F(ViewVolumeBatches, MachinesLookTheSameBatched)
{
    // Cameras that see the whole match, units cut by the frame's edges, and
    // units beside and behind the eye (vertices with w ≤ 0 on culled faces).
    struct Case {
        const char* what;
        Vec3 eye, centre;
        int mode;
    } cases[] = {
        {"overview", {-200, 1300, 1100}, {-200, 0, -1000}, RENDER_NORMAL},
        {"low among the units", {0, 150, -400}, {300, 150, -1500}, RENDER_NORMAL},
        {"from the side, close", {-1500, 250, -600}, {0, 100, -600}, RENDER_NORMAL},
        {"wire frame", {-200, 1200, 1200}, {-200, 0, -1000}, RENDER_WIRE},
        {"untextured", {-200, 1200, 1200}, {-200, 0, -1000}, RENDER_UNTEXTURED},
    };
    for (const Case& c : cases) {
        MatrixStack stack;
        stack.perspective(60, (float)WIDTH / (float)HEIGHT, 10, 12000);
        scene->projection = stack.top();
        stack.loadIdentity();
        stack.lookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, 0, 1, 0);
        scene->camera = stack.top();
        int batchedCounts[3], singleCounts[3];
        std::vector<unsigned char> batched = frame(1, c.mode, batchedCounts);
        std::vector<unsigned char> single = frame(0, c.mode, singleCounts);
        BatchPicture picture = compare(batched, single);
        EXPECT_GT(picture.covered, WIDTH * HEIGHT / 20) << c.what; // the machines are in view
        EXPECT_LE(picture.differing, picture.covered / 200) << c.what;
        EXPECT_EQ(picture.inside, 0) << c.what;
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(batchedCounts[k], singleCounts[k]) << c.what << ", counter " << k;
    }
}

// A box of the given half size at `centre`, with element flags.
static ShapeSourceElement boxAt(Vec3 centre, float half, int flags, const char* texture)
{
    ShapeSourceElement e = makeBoxShape(half, texture).elements[0];
    for (Vec3& v : e.vertices)
        v = {v.x + centre.x, v.y + centre.y, v.z + centre.z};
    e.flags = flags;
    return e;
}

// Elements of every face state and kind, overlapping, in one texture list
// and out of it: each change of state, each strip and each blended element
// ends a batch, and the elements drawn without depth test show the order.
static ShapeSource mixedShape()
{
    ShapeSourceElement strip = makeQuadShape(70, "PANEL").elements[0];
    for (Vec3& v : strip.vertices)
        v.z += 75;
    strip.groups[0] = {PRIMITIVE_TRIANGLE_STRIP, {0, 1, 3, 2}};
    return {{
        boxAt({0, 0, 0}, 60, 0, "PANEL"),
        boxAt({90, 0, 0}, 50, ELEMENT_NO_CULLING, "PANEL"),
        boxAt({-90, 0, 0}, 50, ELEMENT_CULL_FRONT, "PANEL"),
        boxAt({20, 50, 20}, 40, ELEMENT_NO_DEPTH_TEST, "PANEL"),
        strip, // drawn over the box before it
        boxAt({40, 60, 40}, 40, 0, "PANEL"),
        boxAt({-30, 70, -20}, 35, ELEMENT_NO_DEPTH_TEST, "HULL"),
        boxAt({0, -70, 0}, 45, 0, ""),
        boxAt({60, -40, 60}, 30, ELEMENT_BLENDED, "PANEL"),
        boxAt({-60, 40, 60}, 30, 0, "PANEL"),
    }};
}

TEST_F(ViewVolumeBatches, EveryFaceStateAndKindKeepsItsPicture)
{
    std::vector<uint8_t> bytes = encodeShp(mixedShape());
    dir.write("MIXED.SHP", std::vector<unsigned char>(bytes.begin(), bytes.end()));
    Shape shape;
    shape.loadFrom("MIXED.SHP", nullptr, 0);
    const float noColors[6] = {};
    shape.bindTextureBy("", 0, noColors);
    ASSERT_GE(shape.elements[0].textureId, 0);

    // Outside, and inside the box whose front faces are culled: its walls
    // reach behind the eye.
    struct Case {
        const char* what;
        Vec3 eye, centre;
        int coveredPercent;
    } cases[] = {
        {"outside", {260, 220, 420}, {0, 0, 0}, 20},
        {"inside a box", {-210, 10, 20}, {-180, -10, -300}, 90},
    };
    Matrix4 placements[4];
    MatrixStack stack;
    for (int i = 0; i < 4; i++) {
        stack.loadIdentity();
        stack.translate((float)(i % 2) * 240 - 120, 0, -(float)(i / 2) * 260);
        stack.rotate((float)(i * 65), 0, 1, 0);
        placements[i] = stack.top();
    }
    for (const Case& c : cases) {
        stack.loadIdentity();
        stack.perspective(60, (float)WIDTH / (float)HEIGHT, 10, 5000);
        scene->projection = stack.top();
        stack.loadIdentity();
        stack.lookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, 0, 1, 0);
        scene->camera = stack.top();
        std::vector<unsigned char> pictures[2];
        int counts[2][3];
        for (int batch : {1, 0}) {
            ViewVolume& view = scene->viewVolume;
            view.batchElements = batch;
            scene->beginFrame();
            view.clearCounters();
            for (const Matrix4& placement : placements)
                view.addShapeBy(&shape, nullptr, &placement, &scene->light, nullptr, 1);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            view.renderBy(RENDER_NORMAL, 0);
            pictures[batch] = gl->readPixels();
            counts[batch][0] = view.elementsDrawn;
            counts[batch][1] = view.trianglesDrawn;
            counts[batch][2] = view.textureBinds;
        }
        BatchPicture picture = compare(pictures[1], pictures[0]);
        EXPECT_GT(picture.covered, WIDTH * HEIGHT / 100 * c.coveredPercent) << c.what;
        EXPECT_LE(picture.differing, picture.covered / 200) << c.what;
        EXPECT_EQ(picture.inside, 0) << c.what;
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(counts[1][k], counts[0][k]) << c.what << ", counter " << k;
    }
}
