/*
 * Runs the camera flights between interface modes frame by frame and checks their length, where
 * they end and what they do to the tunnel's list of segments. setTransition starts a flight and
 * updateTransition advances it by one frame, scaled by frameFactor. When the flight arrives, the
 * mode changes and the state returns to idle. The fixture builds a fresh tunnel and needs one idle
 * update before a flight starts, because that is when the home camera is recorded.
 */
#include "foundation/text2d/virtual_screen.h"
#include "shell/display_mode.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/tunnel.h"

#include <gtest/gtest.h>

namespace {

class Transitions : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearTunnel();
        resetTunnel();
        transitionState = TRANSITION_IDLE;
        centreNextTransition = 0;
        gameStartPending = 0;
        fieldOfView = 45;
        interfaceMode = 300;
        nextInterfaceMode = 400;
        interfaceCameraEye[0] = 7, interfaceCameraEye[1] = 3, interfaceCameraEye[2] = 500;
        interfaceCameraTarget[0] = 7, interfaceCameraTarget[1] = 3, interfaceCameraTarget[2] = 400;
        homeCameraDirty = 1;
        updateTransition(tunnelRingList); // idle: the home camera is taken
    }
    void TearDown() override { clearTunnel(); }

    // Frames until the mode changes, counted from setTransition.
    int framesUntilModeChange(float factor, int state)
    {
        setTransition(state);
        // The bound leaves room for the slowest row, factor 0.001, which needs about 22,500 frames
        // of widening and 1,100 of flight. Reaching it gives -1, so a stuck flight fails the test
        // instead of hanging it.
        for (int frame = 1; frame < 100000; frame++) {
            frameFactor = factor;
            updateTransition(tunnelRingList);
            if (interfaceMode != 300)
                return frame;
            // Tested after the mode, because on arrival the eye is back at the home x of 7.
            if (centreNextTransition && interfaceCameraEye[0] != 0)
                return -2; // a centred flight runs at x = y = 0
        }
        return -1;
    }
};

TEST_F(Transitions, ForwardFlightsEndAfterTheirDistance)
{
    struct Case {
        float factor;
        int centre, pending;
        int travel;
    } cases[] = {
        {1, 0, 0, 1100}, {0.5f, 0, 0, 1100}, {1, 1, 0, 950}, {1, 0, 1, 2200}, {1, 1, 1, 2200},
        {1000, 0, 0, 1100},  // a slow frame counts as 2
        {0.001f, 0, 0, 1100}, // a step that rounds to 0 still moves
    };
    for (const Case& c : cases) {
        // A flight adds a segment and moves the camera, so each row starts from a new setup.
        SetUp();
        centreNextTransition = c.centre;
        gameStartPending = c.pending;
        float factor = c.factor > 10 ? 2 : c.factor;
        int widenFrames = 0;
        // The view widens from 45 to 90 before the camera moves. At factor 1 that takes 23 frames
        // of 2, then 1100 / 30 rounded up gives 37 frames of flight, 60 together. Factor 1000
        // counts as 2, giving 12 + 19 = 31.
        for (float fov = 45; fov < 90; fov += 2 * factor)
            widenFrames++;
        int step = (int)(30 * factor) < 1 ? 1 : (int)(30 * factor);
        int expected = widenFrames + (c.travel + step - 1) / step;
        EXPECT_EQ(framesUntilModeChange(c.factor, TRANSITION_START_FORWARD), expected)
            << "factor " << c.factor << " travel " << c.travel;
        EXPECT_EQ(interfaceMode, 400);
        EXPECT_EQ(transitionState, TRANSITION_IDLE);
        EXPECT_EQ(tunnelDepth, 1);
        EXPECT_EQ(interfaceCameraEye[2], 500.0f - c.travel);
        EXPECT_EQ(interfaceCameraEye[0], 7.0f); // the flight ends at the home camera moved along z
        EXPECT_EQ(centreNextTransition, 0);
        EXPECT_EQ(transitionEnded, 1);
    }
}

TEST_F(Transitions, BackwardFlightRemovesTheNewestSegmentButNeverTheLast)
{
    pushTunnelRing();
    ASSERT_NE(tunnelRingList->next, nullptr);
    nextInterfaceMode = 210;
    EXPECT_GT(framesUntilModeChange(1, TRANSITION_START_BACKWARD), 0);
    EXPECT_EQ(interfaceMode, 210);
    EXPECT_EQ(tunnelDepth, 0);
    EXPECT_EQ(tunnelRingList->next, nullptr);
    EXPECT_EQ(interfaceCameraEye[2], 1600.0f);

    // Only the start mode is reset; the tunnel is left with its single segment for the second
    // flight.
    interfaceMode = 300;
    EXPECT_GT(framesUntilModeChange(1, TRANSITION_START_BACKWARD), 0);
    ASSERT_NE(tunnelRingList, nullptr); // the one segment stays
    EXPECT_EQ(tunnelDepth, 0) << "and so does its depth";
}

TEST_F(Transitions, TheCountLivesInTheSegmentBeforeTheNewest)
{
    pushTunnelRing();
    // Starting in this state skips the widening, so the first update already moves by 30.
    setTransition(TRANSITION_FORWARD);
    frameFactor = 1;
    updateTransition(tunnelRingList);
    EXPECT_EQ(tunnelRingList->stepCount, 30);
    EXPECT_EQ(tunnelRingList->next->stepCount, 0);
}

TEST_F(Transitions, NewSegmentsContinueTheSpin)
{
    tunnelRingList->spin = 123;
    tunnelRingList->innerAngle = 45;
    pushTunnelRing();
    EXPECT_EQ(tunnelRingList->next->spin, 123.0f);
    EXPECT_EQ(tunnelRingList->next->innerAngle, 45.0f);
    EXPECT_EQ(tunnelRingList->next->baseZ, -1100.0f);
    // The frame's z follows the segment's own base: -1100 - 600 + 0.5 = -1699.5.
    EXPECT_EQ(tunnelRingList->next->frames[5].position[2], -1100.0f - 600 + 0.5f);
}

} // namespace
