/*
 * Renders the sample machine off screen and judges the pixels by counts, not against a stored
 * picture. The suite builds the sample data once, and frame() draws one moment of the walk from it
 * and returns RGBA bytes. The first test compares frames that differ in time, light or texturing.
 * The second goes through the command-line tool and inspects the PNG it writes.
 */
#include "foundation/math/matrix_stack.h"
#include "tests/support/test_support.h"
#include "tools/writers/machine_scene.h"
#include "tools/writers/png_image.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <set>

enum { WIDTH = 160, HEIGHT = 120 };

// The sample data's test machine, drawn through the builder's scene.
struct MachineRender : testing::Test {
    static std::string* dataDir;
    TempDataDir work;

    static void SetUpTestSuite()
    {
        TempDataDir build;
        // The name lies beside build's directory, not inside it, so the data does not depend on
        // that local object. It is set before the assertion because TearDownTestSuite dereferences
        // it even when building the data fails.
        dataDir = new std::string(build.path() + "-data");
        ASSERT_TRUE(buildSampleData(*dataDir));
    }

    static void TearDownTestSuite()
    {
        std::string command = "rm -rf '" + *dataDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
        delete dataDir;
    }

    // The pixels of one frame at `fraction` of the walk, lit by `light`.
    std::vector<unsigned char> frame(float fraction, bool ambientOnly, int mode = RENDER_NORMAL)
    {
        // Drawing runs inside the data directory and ends back in work. The next call starts from
        // there, so dataDir has to be an absolute path.
        EXPECT_EQ(chdir(dataDir->c_str()), 0);
        // Declared before scene and unit, so that they are destroyed first, while the context
        // still exists.
        OffscreenGL gl(WIDTH, HEIGHT);
        EXPECT_TRUE(gl.ready());
        MachineScene scene(WIDTH, HEIGHT);
        // With the scene's own factors gone, a single even light remains and the direction of a
        // face no longer shows.
        if (ambientOnly) {
            scene.light.clear();
            scene.light.addAmbientFactorBy({200, 200, 200, 255});
        }
        Unit unit;
        scene.addUnit(unit);
        Matrix4 base;
        scene.beginFrame();
        scene.queueUnit(unit, fraction, setIdentityMatrix(base));
        // Black is the value that coveredPixels and greysOf take for background.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.viewVolume.renderBy(mode, 0);
        std::vector<unsigned char> pixels = gl.readPixels();
        EXPECT_EQ(chdir(work.path().c_str()), 0);
        return pixels;
    }
};

std::string* MachineRender::dataDir = nullptr;

static int coveredPixels(const std::vector<unsigned char>& pixels)
{
    int covered = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        covered += pixels[i] || pixels[i + 1] || pixels[i + 2];
    return covered;
}

// Both frames must have the same size, since the length of a bounds the loop for both.
static int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

// Groups the red values in steps of 8, at most 32 levels, so that tiny differences do not count as
// new greys.
static std::set<int> greysOf(const std::vector<unsigned char>& pixels)
{
    std::set<int> greys;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] || pixels[i + 1] || pixels[i + 2])
            greys.insert(pixels[i] / 8);
    return greys;
}

TEST_F(MachineRender, MachineIsPosedLitAndTextured)
{
    std::vector<unsigned char> stride = frame(0.125f, false);
    int covered = coveredPixels(stride);
    // Of 160 · 120 = 19200 pixels, more than 480 and fewer than 9600 must be covered.
    EXPECT_GT(covered, WIDTH * HEIGHT / 40) << "the machine fills part of the picture";
    EXPECT_LT(covered, WIDTH * HEIGHT / 2) << "the background shows around it";
    unsigned char corner[4];
    memcpy(corner, &stride[0], 4);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);

    // Posed: the other half of the stride moves the legs.
    EXPECT_GT(differingPixels(stride, frame(0.625f, false)), covered / 20);
    // Lit: the directional factor shades the faces unlike a flat light.
    EXPECT_GT(differingPixels(stride, frame(0.125f, true)), covered / 2);
    // Textured: the checker gives many more greys than the untextured frame.
    EXPECT_GT(greysOf(stride).size(), greysOf(frame(0.125f, false, RENDER_UNTEXTURED)).size());
}

TEST_F(MachineRender, RenderCommandWritesThePicture)
{
    std::string output;
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "render-test", *dataDir, work.path() + "/machine.png"}, ".", &output), 0)
        << output;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(readPngFile(work.path() + "/machine.png", &width, &height, rgba));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Background at the corner, the machine around the centre.
    int machine = 0;
    // Looks at the central 160 by 160 square, 25600 pixels. Comparing 3 of the 4 bytes leaves
    // alpha out.
    for (int y = 160; y < 320; y++)
        for (int x = 240; x < 400; x++)
            machine += memcmp(&rgba[((size_t)y * 640 + x) * 4], &rgba[0], 3) != 0;
    EXPECT_GT(machine, 2000);
}
