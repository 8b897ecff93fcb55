/*
 * Checks how pollMouse turns raw device state in platformMouse into the globals that screens read:
 * cursor position, held and clicked buttons, and a wheel counter. Each test writes raw input
 * directly or through handlePlatformEvent, polls, then compares the globals. Because that state
 * outlives a test, the fixture resets it first.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/platform_events.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class MousePoll : public ::testing::Test {
protected:
    // Cursor, click flags and latches are globals, so values left by an earlier test would change
    // the first poll here. Mode 300 is the one in which the lower cursor limit is 479.
    void SetUp() override
    {
        clearPlatformInput();
        ASSERT_TRUE(initInput());
        mouseX = 310;
        mouseY = 230;
        mouseWheel = 0;
        interfaceMode = 300;
        leftClicked = rightClicked = 0;
        mouseButtonLatch[0] = mouseButtonLatch[1] = mouseButtonLatch[2] = 0;
    }
    void TearDown() override { shutdownInput(); }

    // Adds to the pending movement as a device would. The cursor itself changes at the next
    // pollMouse.
    void move(int dx, int dy) { platformMouse.dx += dx, platformMouse.dy += dy; }
};

TEST_F(MousePoll, AClickLastsOnePoll)
{
    platformMouse.buttons[0] = 0x80;
    pollMouse();
    EXPECT_EQ(leftHeld, 0x80);
    EXPECT_EQ(leftClicked, 1);
    EXPECT_EQ(isKeyPressed(250), 1);
    // Asked twice on purpose: reading a press does not use it up, the next poll does.
    EXPECT_EQ(isKeyPressed(250), 1);
    pollMouse();
    EXPECT_EQ(leftHeld, 0x80);
    EXPECT_EQ(leftClicked, 0);
    EXPECT_EQ(isKeyPressed(250), 0);
    platformMouse.buttons[0] = 0;
    pollMouse();
    EXPECT_EQ(leftHeld, 0);
    platformMouse.buttons[0] = 0x80;
    platformMouse.buttons[2] = 0x80;
    pollMouse();
    EXPECT_EQ(leftClicked, 1);
    EXPECT_EQ(middleClicked, 1);
    EXPECT_EQ(isKeyHeld(252), 0); // the middle button is never a key
}

TEST_F(MousePoll, AClickInsideOneFrameIsSeen)
{
    SDL_Event event = {};
    event.button.button = SDL_BUTTON_LEFT;
    event.type = SDL_MOUSEBUTTONDOWN;
    handlePlatformEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    handlePlatformEvent(&event);
    pollMouse();
    EXPECT_EQ(leftHeld, 0x80);
    EXPECT_EQ(leftClicked, 1);
    // The release arrived in the same frame as the press, so it takes effect from the next input
    // frame on.
    beginInputFrame();
    pollMouse();
    EXPECT_EQ(leftHeld, 0);
    EXPECT_EQ(leftClicked, 0);
}

TEST_F(MousePoll, CursorStaysOnTheVirtualScreenAndTheWheelWraps)
{
    // The cases build on each other: the cursor goes from 310,230 to the far corner, to 0,0, to
    // 320,240, then 320 + 315 = 635 is cut to 630. Movement must be used up by each poll, or the
    // third case would still carry the -5000.
    struct Case {
        int dx, dy, x, y;
    } cases[] = {{1000, 1000, 630, 479}, {-5000, -5000, 0, 0}, {320, 240, 320, 240}, {315, 0, 630, 240}};
    for (const Case& c : cases) {
        move(c.dx, c.dy);
        pollMouse();
        EXPECT_EQ(mouseX, c.x);
        EXPECT_EQ(mouseY, c.y);
    }
    platformMouse.dz = -120; // one notch towards the user
    pollMouse();
    EXPECT_EQ(mouseWheel, 1);
    // Two notches the other way take the counter from 1 to -1, which wraps to 9; one more notch
    // back gives 10, which wraps to 0.
    platformMouse.dz = 240;
    pollMouse();
    EXPECT_EQ(mouseWheel, 9);
    for (int notch = 0; notch < 1; notch++) {
        platformMouse.dz = -120;
        pollMouse();
    }
    EXPECT_EQ(mouseWheel, 0);
}

TEST_F(MousePoll, InGameTheCursorFollowsTheWindow)
{
    interfaceMode = 9999;
    int savedWidth = screenWidth, savedHeight = screenHeight;
    screenWidth = 1024;
    screenHeight = 768;
    move(2000, 2000);
    pollMouse();
    EXPECT_EQ(mouseX, 630); // the 630 cap holds everywhere
    EXPECT_EQ(mouseY, 767);
    screenWidth = savedWidth;
    screenHeight = savedHeight;
}

} // namespace
