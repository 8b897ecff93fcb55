/*
 * Drives a Scene through load, advance, draw and release, and watches its clock and the
 * ScenePlayer it owns. advanceBy takes seconds, turns them into a frame position by the file's
 * frame time in milliseconds, and returns 1 while the scene runs and 0 once it is over. The player
 * is created by the first load and kept through later loads and releases. Drawing is judged by
 * pixels read back from an offscreen context.
 */
#include "cutscene/scene.h"
#include "foundation/platform/gl_window.h"
#include "tests/cutscene/scene_fixtures.h"
#include "tests/support/test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

static const float red[4] = {1, 0, 0, 1};

class SceneTest : public ::testing::Test {
protected:
    TempDataDir dir;
    OffscreenGL gl{160, 120};
    CapturedReports reports;
};

TEST_F(SceneTest, AdvanceBeforeAnyLoadOrAfterReleaseDoesNothing)
{
    Scene scene;
    // No load has happened, so there is no player yet.
    EXPECT_EQ(scene.advanceBy(1), 0);
    EXPECT_EQ(scene.player, nullptr);
    writeTestScene("one", makeQuadScene(red));
    scene.loadFrom("Scene\\one.scp", "Scene");
    scene.advanceBy(0.2f);
    scene.release();
    EXPECT_EQ(scene.loaded, 0);
    EXPECT_EQ(scene.advanceBy(1), 0);
    EXPECT_EQ(scene.elapsed, 0);
    scene.release();
    EXPECT_EQ(scene.loaded, 0);
    // Release empties the player but keeps the object, and a second release changes nothing.
    EXPECT_NE(scene.player, nullptr);
}

TEST_F(SceneTest, RunsForFrameTimeTimesFrameCount)
{
    SceneFileSource source = makeQuadScene(red);
    source.frameTime = 40;
    source.frameCount = 100;
    writeTestScene("four", source);
    Scene scene;
    scene.loadFrom("Scene\\four.scp", "Scene");
    ASSERT_EQ(scene.loaded, 1);
    EXPECT_FLOAT_EQ(scene.length, 4.0f);
    // 100 frames of 40 ms last 4 seconds, 25 frames a second. The fourth advance lands exactly on
    // the end and still returns 1; only going past it returns 0. The frame is not clamped: the
    // last one is 125.
    const int expected[5] = {1, 1, 1, 1, 0};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(scene.advanceBy(1.0f), expected[i]) << "advance " << i + 1;
        EXPECT_FLOAT_EQ(scene.frame, 25.0f * (i + 1));
    }
}

TEST_F(SceneTest, AdvanceKeepsThePreviousFrame)
{
    writeTestScene("frames", makeQuadScene(red));
    Scene scene;
    scene.loadFrom("Scene\\frames.scp", "Scene");
    scene.advanceBy(0.4f);
    EXPECT_FLOAT_EQ(scene.frame, 10.0f);
    // 0.5 seconds in all at 40 ms a frame is frame 12.5; fractions are kept.
    scene.advanceBy(0.1f);
    EXPECT_FLOAT_EQ(scene.previousFrame, 10.0f);
    EXPECT_FLOAT_EQ(scene.frame, 12.5f);
}

TEST_F(SceneTest, SceneThatFailsToLoadEndsAtItsFirstAdvance)
{
    SceneFileSource source = makeQuadScene(red);
    source.frameCount = 1000;
    writeTestScene("long", source);
    Scene scene;
    scene.loadFrom("Scene\\long.scp", "Scene");
    scene.advanceBy(2.0f);
    scene.loadFrom("Scene\\missing.scp", "Scene");
    // The scene counts as loaded though its player does not. Its length is 0, so the first advance
    // is already past the end, and the frame stays 0 with no frame time to divide by.
    EXPECT_EQ(scene.loaded, 1);
    EXPECT_FALSE(scene.player->loaded);
    EXPECT_EQ(scene.length, 0.0f);
    EXPECT_EQ(scene.frame, 0.0f);
    EXPECT_EQ(scene.advanceBy(0.02f), 0);
    EXPECT_EQ(scene.frame, 0.0f);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "file access failed:");
}

TEST_F(SceneTest, SecondLoadReusesThePlayer)
{
    writeSolidBitmap("t.bmp", 2, 2, 1, 2, 3);
    SceneFileSource first = makeQuadScene(red);
    first.textures = {{1, "t.bmp"}};
    writeTestScene("first", first);
    SceneFileSource second = makeQuadScene(red);
    second.frameTime = 20;
    writeTestScene("second", second);
    Scene scene;
    scene.loadFrom("Scene\\first.scp", "Scene");
    ScenePlayer* player = scene.player;
    // Saved now, because the second load frees the texture and its record.
    GLuint texture = player->textures->glName;
    ASSERT_TRUE(glIsTexture(texture));
    scene.loadFrom("Scene\\second.scp", "Scene");
    EXPECT_EQ(scene.player, player);
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(player->textures, nullptr);
    EXPECT_EQ(player->frameTime, 20);
    EXPECT_FLOAT_EQ(scene.length, 2.0f);
}

// The rectangle is in window pixels from the top; the viewport covers it.
TEST_F(SceneTest, DrawsIntoTheRectangleItIsGiven)
{
    ASSERT_TRUE(gl.ready());
    // The drawing code needs the window size to turn rectangles measured from the top into GL's
    // upward y.
    glWindowWidth = gl.width;
    glWindowHeight = gl.height;
    SceneFileSource source = makeQuadScene(red);
    source.meshes[0] = makeSceneQuadMesh(1, -10, -10, 10, 10, red); // fills the view
    writeTestScene("fill", source);
    Scene scene;
    scene.loadFrom("Scene\\fill.scp", "Scene");
    const struct {
        int left, top, right, bottom;
        // For the second case, top 10 and bottom 70 in a window 120 high cover GL rows 50 to 110:
        // y 80 is inside, 30 below. An outside point of -1 means there is none to test.
        int insideX, insideY, outsideX, outsideY; // GL pixels, y up
    } cases[] = {{0, 0, 160, 120, 80, 60, -1, -1}, {20, 10, 100, 70, 60, 80, 60, 30}, {80, 60, 160, 120, 120, 30, 40, 90}};
    for (const auto& c : cases) {
        glClearColor(0, 0, 0, 1);
        glViewport(0, 0, gl.width, gl.height);
        // Back to black each round, so red from the previous rectangle cannot pass for a hit.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene.drawBy(c.left, c.top, c.right, c.bottom);
        unsigned char p[4];
        gl.readPixel(c.insideX, c.insideY, p);
        EXPECT_EQ(p[0], 255) << c.left << "," << c.top;
        if (c.outsideX >= 0) {
            gl.readPixel(c.outsideX, c.outsideY, p);
            EXPECT_EQ(p[0], 0) << c.left << "," << c.top;
        }
    }
}
