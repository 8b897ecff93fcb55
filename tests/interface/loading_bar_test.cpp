/*
 * Draws the loading bar into an offscreen buffer and samples single pixels to check its colours
 * and its right end.
 */
#include "shell/interface_resources.h"
#include "shell/loading_screen.h"
#include "shell/startup.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadingBar, RampsFromRedThroughBlueAndGreenToYellow)
{
    OffscreenGL gl(640, 480);
    ASSERT_TRUE(gl.ready());
    screenWidth = 640;
    screenHeight = 480;
    scaleX = scaleY = 1;
    loadSteps = 38; // 608 columns
    drawLoadingBar(); // the swap is the window's; the back buffer keeps the frame
    // Between the pure colours the channels blend: column 100 lies halfway from red at 0 to blue
    // at 200. 38 steps of 16 columns fill 0 to 607, so 608 stays black.
    struct Case {
        int column;
        int r, g, b;
    } cases[] = {
        {0, 255, 0, 0}, {100, 127, 0, 130}, {200, 0, 0, 255}, {300, 0, 127, 127}, {400, 0, 255, 0},
        {500, 255, 255, 0}, {607, 255, 255, 0}, {608, 0, 0, 0}, // past the last step nothing
    };
    for (const Case& c : cases) {
        unsigned char rgba[4];
        gl.readPixel(20 + c.column, 480 - 476, rgba);
        EXPECT_NEAR(rgba[0], c.r, 2) << c.column;
        EXPECT_NEAR(rgba[1], c.g, 2) << c.column;
        EXPECT_NEAR(rgba[2], c.b, 2) << c.column;
    }
}

} // namespace
