#include "foundation/platform/scaled_view.h"
#include "tools/writers/offscreen_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(ScaledView, PictureFitsTheDesktopWithItsAspectKept)
{
    struct Case {
        int desktopWidth, desktopHeight, gameWidth, gameHeight;
        ScaledView expected; // only the picture's place is compared
    } cases[] = {
        {1024, 768, 640, 480, {0, 0, 0, 0, 0, 0, 1024, 768}},    // same aspect: no bars
        {1920, 1080, 640, 480, {0, 0, 0, 0, 240, 0, 1440, 1080}}, // wide desktop: bars left and right
        {1280, 1024, 640, 480, {0, 0, 0, 0, 0, 32, 1280, 960}},   // tall desktop: bars above and below
        {640, 480, 1600, 1200, {0, 0, 0, 0, 0, 0, 640, 480}},     // a mode larger than the desktop shrinks
        {1366, 768, 512, 384, {0, 0, 0, 0, 171, 0, 1024, 768}},   // odd leftover: the extra pixel goes right
    };
    for (const Case& c : cases) {
        ScaledView view = fitScaledView(c.gameWidth, c.gameHeight, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(view.x, c.expected.x) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(view.y, c.expected.y) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(view.width, c.expected.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(view.height, c.expected.height) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(ScaledView, MouseMapsBackToTheGamesPixels)
{
    struct Case {
        const char* where;
        int desktopWidth, desktopHeight, windowX, windowY, gameX, gameY;
    } cases[] = {
        {"top-left corner", 1024, 768, 0, 0, 0, 0},
        {"bottom-right corner", 1024, 768, 1023, 767, 639, 479},
        {"centre", 1024, 768, 512, 384, 320, 240},
        {"left bar", 1920, 1080, 100, 540, 0, 240},
        {"right bar", 1920, 1080, 1900, 10, 639, 4},
        {"picture's first column", 1920, 1080, 240, 0, 0, 0},
        {"picture's last column", 1920, 1080, 1679, 1079, 639, 479},
        {"centre between bars", 1920, 1080, 960, 540, 320, 240},
        {"top bar", 1280, 1024, 640, 5, 320, 0},
        {"bottom bar", 1280, 1024, 0, 1020, 0, 479},
    };
    for (const Case& c : cases) {
        ScaledView view = fitScaledView(640, 480, c.desktopWidth, c.desktopHeight);
        int x = -1, y = -1;
        windowToGame(view, c.windowX, c.windowY, &x, &y);
        EXPECT_EQ(x, c.gameX) << c.where;
        EXPECT_EQ(y, c.gameY) << c.where;
        // And back: a warp lands on a window pixel that maps to the same game pixel.
        int wx, wy, gx, gy;
        gameToWindow(view, x, y, &wx, &wy);
        windowToGame(view, wx, wy, &gx, &gy);
        EXPECT_EQ(gx, x) << c.where;
        EXPECT_EQ(gy, y) << c.where;
    }
}

TEST(ScaledView, SlowMotionIsNotLostToRounding)
{
    int remainder = 0, moved = 0;
    for (int i = 0; i < 8; i++)
        moved += windowMotionToGame(1, &remainder, 640, 1024); // 8 window pixels are 5 game pixels
    EXPECT_EQ(moved, 5);
    for (int i = 0; i < 8; i++)
        moved += windowMotionToGame(-1, &remainder, 640, 1024);
    EXPECT_EQ(moved, 0);
}

// The picture the game draws into its framebuffer lands scaled between black
// bars in the window, upright, and the game's clear colour and scissor stay.
TEST(ScaledView, PresentingDrawsThePictureBetweenBars)
{
    OffscreenGL gl(200, 100);
    ASSERT_TRUE(gl.ready());
    ASSERT_TRUE(beginScaledView(64, 48, 200, 100, 32, 16));
    // 64 x 48 in 200 x 100: 133 x 100 from x = 33.
    EXPECT_EQ(scaledView.x, 33);
    EXPECT_EQ(scaledView.width, 133);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 24, 32, 24); // the game's top-left quarter
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    presentScaledView();

    struct Probe {
        const char* where;
        int x, y; // window pixels, GL rows from the bottom
        unsigned char red, green;
    } probes[] = {
        {"left bar", 10, 50, 0, 0},      {"right bar", 190, 50, 0, 0},       {"top-left quarter", 40, 90, 0, 255},
        {"top-right", 160, 90, 255, 0}, {"bottom-left", 40, 10, 255, 0},     {"centre right", 120, 40, 255, 0},
    };
    for (const Probe& p : probes) {
        unsigned char rgba[4];
        gl.readPixel(p.x, p.y, rgba);
        EXPECT_EQ(rgba[0], p.red) << p.where;
        EXPECT_EQ(rgba[1], p.green) << p.where;
        EXPECT_EQ(rgba[2], 0) << p.where;
    }
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    float clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[1], 1.0f);
    glDisable(GL_SCISSOR_TEST);
    endScaledView();
    EXPECT_FALSE(scaledViewActive);
}

} // namespace
