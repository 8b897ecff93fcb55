/*
 * Tests the multiplayer menu and what it leads to: the opening slide, the camera flights, the
 * choice of a panel, the player set-up and the walk-around lounge. The fixture lays out four small
 * panel regions and a straight camera, then enters the screen. Frames are stepped by calling the
 * draw or camera function in a loop, and the tests watch the global state converge. Loops that
 * wait for a state stop at 200 frames, so a movement that never ends fails instead of hanging.
 */
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/menu_camera.h"
#include "screens/menus/wall_menu.h"
#include "screens/multi/lounge.h"
#include "screens/screen_modes.h"
#include "shell/menu_regions.h"
#include "tests/multi/multi_fixture.h"
#include "tools/writers/offscreen_gl.h"

#include <cmath>

namespace {

// Panel k's region: a 20-point square around (100 + 100k, 100).
void setPanelRegions()
{
    for (int k = 0; k < 4; k++) {
        // Regions count from the screen centre with y upward, while the mouse counts from the top
        // left. Panel 0 at mouse (100, 100) therefore has its centre at (-220, 140).
        int cx = 100 + 100 * k - 320, cy = 240 - 100;
        MenuRegion& r = multiMenuRegions[k];
        // Four corners plus the first one again, which closes the outline.
        r.count = 5;
        const int xs[5] = {cx - 10, cx + 10, cx + 10, cx - 10, cx - 10};
        const int ys[5] = {cy + 10, cy + 10, cy - 10, cy - 10, cy + 10};
        memcpy(r.x, xs, sizeof(xs));
        memcpy(r.y, ys, sizeof(ys));
    }
}

class MultiMenu : public MultiScreen {
protected:
    void SetUp() override
    {
        // The camera looks along negative z. It is placed before the screen is entered, and the
        // flight test expects it back at these depths.
        const float eye[3] = {0, 0, -500}, target[3] = {0, 0, -600};
        memcpy(interfaceCameraEye, eye, sizeof(eye));
        memcpy(interfaceCameraTarget, target, sizeof(target));
        setPanelRegions();
        MultiScreen::SetUp();
        panelAnimating = 0;
    }
    void pointAt(int panel)
    {
        // A panel of -2 gives x = -100, which is outside the four regions.
        mouseX = 100 + 100 * panel;
        mouseY = 100;
    }
};

TEST_F(MultiMenu, NoPanelIsHoveredUntilTheSlideEnds)
{
    // drawMultiScreen needs a current context.
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    pointAt(2);
    EXPECT_EQ(menuSlideOffset, -1400);
    int frames = 0;
    float last = menuSlideOffset;
    while (menuSlideActive && frames < 200) {
        drawMultiScreen();
        frames++;
        if (menuSlideActive) {
            // The cursor is already on panel 2, so hovering would show at once if the slide did
            // not hold it back.
            ASSERT_EQ(menuHovering, 0) << frames;
            ASSERT_LT(menuSlideOffset, last) << frames;
            last = menuSlideOffset;
        }
    }
    // 250 × 0.9^n first drops below 0.1 at n = 75, which is inside the allowed 75 to 79.
    EXPECT_NEAR(frames, 77, 2); // a tenth of the remaining 250 per frame, to within 0.1
    // Equality is exact, because the slide is set to its end value instead of stopping just short
    // of it.
    EXPECT_EQ(menuSlideOffset, -1650);
    drawMultiScreen();
    EXPECT_EQ(menuHovering, 1);
    EXPECT_EQ(menuLastHover, 2);
    pointAt(-2);
    drawMultiScreen();
    EXPECT_EQ(menuHovering, 0);
}

TEST_F(MultiMenu, TheCameraConvergesOnAPanelAndTurnsRoundWhenAskedBack)
{
    frameFactor = 8; // a long frame counts as one
    press(SDL_SCANCODE_J);
    ASSERT_EQ(multiSubScreen, MULTI_JOIN);
    ASSERT_EQ(panelState, PANEL_FLYING_IN);
    int frames = 0;
    // The join panel lies to the left: the target's x runs from the middle down to -70 and must
    // fall with each frame.
    float lastX = interfaceCameraTarget[0];
    while (panelState == PANEL_FLYING_IN && frames < 200) {
        updateMultiCamera();
        frames++;
        if (panelState == PANEL_FLYING_IN) {
            ASSERT_LT(interfaceCameraTarget[0], lastX) << frames;
            lastX = interfaceCameraTarget[0];
        }
    }
    // The long frame set above was cut to 1, so the number of steps does not depend on it.
    EXPECT_EQ(frameFactor, 1);
    EXPECT_NEAR(frames, 62, 2);
    EXPECT_EQ(panelState, PANEL_AT_REST);
    EXPECT_EQ(panelAnimating, 1);
    const float eyeGoal[3] = {35, 0, -600}, targetGoal[3] = {-70, -35, -600};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(interfaceCameraEye[i], eyeGoal[i]) << i;
        EXPECT_EQ(interfaceCameraTarget[i], targetGoal[i]) << i;
        // On arrival the goal is also stored as the panel's own camera, equal to the interface
        // camera.
        EXPECT_EQ(panelCameraEye[i], eyeGoal[i]) << i;
        EXPECT_EQ(panelCameraTarget[i], targetGoal[i]) << i;
    }
    panelAnimating = 0;
    press(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(panelState, PANEL_FLYING_BACK);

    // Half way to the create panel a back request turns the flight round.
    for (int i = 0; i < 80; i++)
        updateMultiCamera();
    // Eighty frames are more than the roughly 62 of the way in, so the camera is home again.
    ASSERT_EQ(multiSubScreen, MULTI_MENU);
    press(SDL_SCANCODE_C);
    ASSERT_EQ(multiSubScreen, MULTI_CREATE);
    for (int i = 0; i < 8; i++)
        updateMultiCamera();
    float turnedAt = interfaceCameraTarget[0];
    // Well on its way to the create panel but not there, which is the state the next key press
    // needs.
    EXPECT_GT(turnedAt, 30);
    EXPECT_LT(turnedAt, 69.9f);
    // The same key that opened the panel asks to go back when pressed during the flight.
    press(SDL_SCANCODE_C);
    EXPECT_EQ(panelState, PANEL_FLYING_BACK);
    frames = 0;
    while (multiSubScreen != MULTI_MENU && frames < 200) {
        updateMultiCamera();
        frames++;
        if (multiSubScreen != MULTI_MENU) {
            // The x must fall from the first frame on, so the flight turns where it is and does
            // not finish its way out first.
            ASSERT_LT(interfaceCameraTarget[0], turnedAt);
        }
    }
    EXPECT_EQ(panelState, PANEL_AT_REST);
    EXPECT_EQ(interfaceCameraTarget[0], cameraTargetHome[0]);
    EXPECT_EQ(interfaceCameraEye[2], -500);
    EXPECT_EQ(interfaceCameraTarget[2], -600);
}

TEST_F(MultiMenu, PanelsAndKeysLeadToTheirPanelsOrBack)
{
    struct Case {
        const char* name;
        SDL_Scancode key; // SDL_SCANCODE_UNKNOWN: a click on `panel`
        int panel, subScreen, mode;
    } cases[] = {
        {"P", SDL_SCANCODE_P, -1, MULTI_PLAYER_SETUP, 400}, {"J", SDL_SCANCODE_J, -1, MULTI_JOIN, 400},
        {"C", SDL_SCANCODE_C, -1, MULTI_CREATE, 400},       {"X", SDL_SCANCODE_X, -1, MULTI_MENU, 300},
        {"ESCAPE", SDL_SCANCODE_ESCAPE, -1, MULTI_MENU, 300}, {"panel 0", SDL_SCANCODE_UNKNOWN, 0, MULTI_PLAYER_SETUP, 400},
        {"panel 1", SDL_SCANCODE_UNKNOWN, 1, MULTI_JOIN, 400}, {"panel 2", SDL_SCANCODE_UNKNOWN, 2, MULTI_CREATE, 400},
        {"panel 3", SDL_SCANCODE_UNKNOWN, 3, MULTI_MENU, 300},
    };
    for (const Case& c : cases) {
        multiSubScreen = MULTI_MENU;
        panelState = PANEL_AT_REST;
        // Starts at the multiplayer mode, so a 300 afterwards shows that the row left the screen.
        nextInterfaceMode = 400;
        if (c.key != SDL_SCANCODE_UNKNOWN) {
            press(c.key);
        } else {
            pointAt(c.panel);
            // The regions are outlines and not rectangles, so the button is set by hand here
            // instead of through click.
            leftClicked = 1;
            handleMultiMouse();
            leftClicked = 0;
        }
        EXPECT_EQ(multiSubScreen, c.subScreen) << c.name;
        EXPECT_EQ(nextInterfaceMode, c.mode) << c.name;
        // Leaving the screen starts no camera flight.
        EXPECT_EQ(panelState, c.subScreen == MULTI_MENU ? PANEL_AT_REST : PANEL_FLYING_IN) << c.name;
    }
    // Nothing while a game is about to start.
    multiSubScreen = MULTI_MENU;
    gameStartPending = 1;
    press(SDL_SCANCODE_J);
    EXPECT_EQ(multiSubScreen, MULTI_MENU);
}

TEST_F(MultiMenu, ThePlayerSetUpSavesResetsOrLeavesItsWorkingCopy)
{
    struct Case {
        const char* name;
        SDL_Scancode key; // SDL_SCANCODE_UNKNOWN: a click on `rect`
        int rect;
        // The name expected in the working copy afterwards. "Lee" is the edit made below, and
        // "PLAYER" is what a reset puts there.
        const char* name2;
        bool saved, back;
    } cases[] = {
        {"O", SDL_SCANCODE_O, -1, "Lee", true, true},          {"D", SDL_SCANCODE_D, -1, "PLAYER", false, false},
        {"C", SDL_SCANCODE_C, -1, "Lee", false, true},         {"ESCAPE", SDL_SCANCODE_ESCAPE, -1, "Lee", false, true},
        {"save", SDL_SCANCODE_UNKNOWN, 3, "Lee", true, true}, {"cancel", SDL_SCANCODE_UNKNOWN, 4, "Lee", false, true},
        {"default", SDL_SCANCODE_UNKNOWN, 5, "PLAYER", false, false},
    };
    for (const Case& c : cases) {
        snprintf(playerSettings.name, sizeof(playerSettings.name), "Kim");
        playerSettings.color = 2;
        openAtRest(openPlayerSetup);
        EXPECT_STREQ(setupName, "Kim");
        snprintf(setupName, sizeof(setupName), "Lee");
        if (c.key != SDL_SCANCODE_UNKNOWN)
            press(c.key);
        else
            click(playerSetupRects[c.rect]);
        EXPECT_STREQ(setupName, c.name2) << c.name;
        // Cancelling leaves the edit in the working copy but never lets it reach the stored
        // settings.
        EXPECT_STREQ(playerSettings.name, c.saved ? "Lee" : "Kim") << c.name;
        // A leading P marks the reset rows, where the colour goes back to 0; elsewhere it keeps
        // the 2 loaded from the settings.
        EXPECT_EQ(setupColor, c.name2[0] == 'P' ? 0 : 2) << c.name;
        EXPECT_EQ(panelState, c.back ? PANEL_FLYING_BACK : PANEL_AT_REST) << c.name;
    }
    openAtRest(openPlayerSetup);
    armEntryMode = 0;
    click(playerSetupRects[2]);
    EXPECT_EQ(armEntryMode, 2);
    // Stands for a text box that has just closed, so the next key pass takes the buffer as the new
    // name.
    editingPlayerName = 1;
    textEntryActive = 0;
    snprintf(textEntryBuffer, sizeof(textEntryBuffer), "Park");
    press(SDL_SCANCODE_SPACE);
    EXPECT_STREQ(setupName, "Park");
    EXPECT_EQ(editingPlayerName, 0);
}

// The view turns by the cursor's distance from the centre and wraps; the
// look height stops at 50 and -50.
TEST_F(MultiMenu, TheWalkAroundHeadingWrapsAndThePitchStops)
{
    // The heading changes by 0.28125 for each point from x = 320, upward to the left: at 300 it
    // gains 20 × 0.28125 = 5.625. A step past either end lands exactly on the other end, so 350 +
    // 11.25 gives 0 and 10 - 22.5 gives 360.
    struct Case {
        float heading;
        int x;
        float want;
    } cases[] = {{350, 280, 0}, {10, 400, 360}, {100, 320, 100}, {100, 300, 105.625f}, {100, 330, 97.1875f}};
    ownSlot = 3;
    for (const Case& c : cases) {
        loungeHeading = c.heading;
        loungeChatOpen = 0;
        mouseX = c.x;
        mouseY = 240;
        handleLoungeMouse();
        EXPECT_FLOAT_EQ(loungeHeading, c.want) << c.heading << " at " << c.x;
        // At the centre the view does not turn, so the player's slot is not checked in that row.
        if (c.x != 320) {
            EXPECT_FLOAT_EQ(loungeSlots[3].heading, c.want);
        }
    }
    // A point of height is worth 0.1, and the limit is tested before the step is added. So 49.5
    // still moves to 53.5 and -45 to -51, while 50 and -50 no longer move outward.
    struct Pitch {
        float start;
        int y;
        float want;
    } pitches[] = {{45, 200, 49}, {49.5f, 200, 53.5f}, {50, 200, 50}, {-50, 300, -50}, {-45, 300, -51}, {0, 240, 0}};
    for (const Pitch& p : pitches) {
        loungePitch = p.start;
        mouseX = 320;
        mouseY = p.y;
        handleLoungeMouse();
        EXPECT_FLOAT_EQ(loungePitch, p.want) << p.start << " at " << p.y;
    }
    // With the chat open the mouse must not turn the view, even from x = 0, where the step would
    // be 90.
    loungeChatOpen = 1;
    mouseX = 0;
    loungeHeading = 10;
    handleLoungeMouse();
    EXPECT_EQ(loungeHeading, 10);
}

} // namespace
