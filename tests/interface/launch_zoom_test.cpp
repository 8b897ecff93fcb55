/*
 * Calls runLaunchZoom frame by frame, without drawing, and checks the globals it changes. One test
 * runs the zoom to its end at several frame lengths and expects the switch from mode 300 to 9999.
 * The other shows that nothing moves while a condition for the zoom is unmet.
 */
#include "shell/status_message.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/display_mode.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LaunchZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ticks of 50 and an eye at 500 are nonzero starts, so a later reset or movement shows.
        interfaceMode = nextInterfaceMode = 300;
        autoPlayRequested = 1;
        autoPlayStarting = 0;
        messageBoxShown = 0;
        launchZoomProgress = 0;
        interfaceTicks = 50;
        aspectRatio = 4.0f / 3.0f;
        interfaceCameraEye[2] = 500;
    }
};

// The zoom ends after 100 frame units; the eye moves 10 a frame whatever
// the frame's length, and the aspect ratio shrinks to no less than 0.01.
TEST_F(LaunchZoom, ReachesTheReplayAfterAHundredFrameUnits)
{
    const struct {
        float factor;
        // Frames are the 100 units divided by the factor, rounded up: at factor 3, 33 frames give
        // only 99, so a 34th is needed and the eye ends at 840.
        int frames;
    } cases[] = {{1, 100}, {2.5f, 40}, {0.5f, 200}, {3, 34}};
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE("frame factor " + std::to_string(c.factor));
        frameFactor = c.factor;
        int frames = 0;
        // The limit of 1000 keeps a zoom that never ends from hanging the test.
        while (interfaceMode == 300 && frames < 1000) {
            runLaunchZoom();
            frames++;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(interfaceMode, 9999);
        EXPECT_EQ(nextInterfaceMode, 9999);
        EXPECT_EQ(autoPlayStarting, 1);
        EXPECT_EQ(interfaceTicks, 0);
        EXPECT_EQ(interfaceCameraEye[2], 500 + 10.0f * c.frames);
        EXPECT_FLOAT_EQ(aspectRatio, 0.01f);
        // Once in the game's mode the zoom is over.
        runLaunchZoom();
        EXPECT_EQ(interfaceCameraEye[2], 500 + 10.0f * c.frames);
    }
}

TEST_F(LaunchZoom, WaitsForTheRequestTheMainMenuAndNoMessageBox)
{
    const struct {
        const char* what;
        int mode, requested, box;
    } cases[] = {
        {"no request", 300, 0, 0},
        {"another screen", 400, 1, 0},
        {"a message box", 300, 1, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        interfaceMode = c.mode;
        autoPlayRequested = c.requested;
        messageBoxShown = c.box;
        // A factor of 200 exceeds the whole zoom's 100 units, so a single call that got past the
        // conditions would show at once.
        frameFactor = 200;
        runLaunchZoom();
        EXPECT_EQ(launchZoomProgress, 0) << c.what;
        EXPECT_EQ(interfaceCameraEye[2], 500) << c.what;
        EXPECT_EQ(autoPlayStarting, 0) << c.what;
        EXPECT_FLOAT_EQ(aspectRatio, 4.0f / 3.0f) << c.what;
    }
    messageBoxShown = 0;
    autoPlayRequested = 0;
}

} // namespace
