/*
 * Runs the multiplayer screen: a 3D wall menu from which the camera flies to one of several panels
 * and back. multiSubScreen says which panel is meant and panelState how far the flight is.
 * openMultiPanel starts a flight, arriveAtPanel ends it and starts the opening animation, and only
 * after that does runOpenPanel step and draw the panel. A flight back ends in arriveAtMenu. Input
 * goes to the handler of the current sub-screen.
 */
#include "screens/multi/multi_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/music_stream.h"
#include "foundation/text2d/menu_region.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "screens/menus/camera_goals.h"
#include "screens/menus/wall_menu.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/room_list.h"
#include "screens/screen_modes.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_sound.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cmath>

int multiSubScreen = MULTI_MENU;
int panelState = PANEL_AT_REST;
float menuSlideOffset = -1650;
float menuSlideSpeed;
int menuSlideActive;

ScreenRect playerSetupFrame, joinFrame, createFrame;
// Set from the start: the online lobby's pages draw with them too, also when
// this screen was never entered.
RealColor multiHighlightColor = {0, 1, 1, 1}, multiNormalColor = {0.3f, 0.7f, 0.7f, 1};

enum { MULTI_PANELS = 4 };

int hoveredRect(const ScreenRect* rects, int count)
{
    return hitTestRects(rects, count, mouseX, mouseY);
}

static void setCameraGoals()
{
    // Eye and target goals both take their z from the present camera target, so this has to run
    // again whenever a flight begins.
    float z = interfaceCameraTarget[2];
    // Each row holds eye x, target x and target y, and is indexed by the panel number. The flight
    // test in updateMultiCamera relies on target x being 70 or -70.
    static const float goals[MULTI_PANELS][3] = {{35, -70, 35}, {35, -70, -35}, {-35, 70, 35}, {-35, 70, -35}};
    for (int k = 0; k < MULTI_PANELS; k++) {
        setPoint(cameraEyeGoal[k], goals[k][0], 0, z);
        setPoint(cameraTargetGoal[k], goals[k][1], goals[k][2], z);
    }
}

void enterMultiScreen()
{
    gameKind = 1;
    clearRoomListEntries();
    interfaceTicks = 0;
    setRect(100, 100, 540, 400, &playerSetupFrame);
    setRect(20, 20, 610, 450, &joinFrame);
    setRect(40, 60, 600, 420, &createFrame);
    menuSlideOffset = -1400;
    menuSlideSpeed = 0;
    menuSlideActive = 1;
    setCameraGoals();
    // The camera on entry is kept as the home view to which arriveAtMenu returns, so it must be
    // saved before any flight moves it.
    copyPoint(cameraEyeHome, interfaceCameraEye);
    copyPoint(cameraTargetHome, interfaceCameraTarget);
    multiSubScreen = MULTI_MENU;
    panelState = PANEL_AT_REST;
    editingPlayerName = editingRoomName = editingFragLimit = editingTimeLimit = 0;
    resetJoinState();
    supportPromptShown = 0;
    netGameOrigin = 0;
    menuLastHover = 999;
    // Comes after the frames are set, since the rectangles are computed from them.
    setMultiRects();
}

// --- the camera

static void arriveAtPanel()
{
    // The flight stops slightly short of its goal, so the exact goal is copied in and also kept as
    // the panel's camera.
    const float* eye = cameraEyeGoal[multiSubScreen];
    const float* target = cameraTargetGoal[multiSubScreen];
    copyPoint(interfaceCameraEye, eye);
    copyPoint(interfaceCameraTarget, target);
    copyPoint(panelCameraEye, eye);
    copyPoint(panelCameraTarget, target);
    panelAnimating = 1;
    panelState = PANEL_AT_REST;
}

static void arriveAtMenu()
{
    copyPoint(interfaceCameraEye, cameraEyeHome);
    copyPoint(interfaceCameraTarget, cameraTargetHome);
    panelState = PANEL_AT_REST;
    multiSubScreen = MULTI_MENU;
    // With a game about to start, the start fade is reset and the menu music is left out.
    // Otherwise the aspect ratio is taken from the window again and the menu music plays.
    if (gameStartPending) {
        startFadeLevel = 0;
    } else {
        aspectRatio = (float)screenWidth / (float)screenHeight;
        playMusic("music/if_main.mp3");
    }
}

void updateMultiCamera()
{
    // After a long stall the frame counts as a normal one, so the camera does not leap.
    // frameFactor is global, so later steps in this frame use the lowered value too.
    if (frameFactor > 5)
        frameFactor = 1;
    if (panelState == PANEL_FLYING_IN) {
        const float* eye = cameraEyeGoal[multiSubScreen];
        const float* target = cameraTargetGoal[multiSubScreen];
        approach(interfaceCameraEye[0], eye[0], 0.1f);
        approach(interfaceCameraEye[2], eye[2], 0.1f);
        approach(interfaceCameraTarget[0], target[0], 0.1f);
        approach(interfaceCameraTarget[1], target[1], 0.1f);
        // Within 0.1 of the goals' 70 counts as arrived. A goal with a smaller target x would
        // leave the flight without an end.
        if (fabsf(interfaceCameraTarget[0]) > 69.9f)
            arriveAtPanel();
    } else if (panelState == PANEL_FLYING_BACK) {
        // Arrival is judged by target x near zero, which relies on the home view looking close to
        // x 0.
        if (fabsf(interfaceCameraTarget[0]) < 0.1f) {
            arriveAtMenu();
            return;
        }
        for (int i = 0; i < 3; i++) {
            approach(interfaceCameraEye[i], cameraEyeHome[i], 0.1f);
            approach(interfaceCameraTarget[i], cameraTargetHome[i], 0.1f);
        }
    }
}

// --- the 3D menu

static WallMenuLayout multiMenuLayout()
{
    // "iftex/arenamenu02" lit, "iftex/arenamenu01" labels
    return fourPanelMenuLayout(menuPictures[5], menuPictures[1], menuSlideOffset);
}

static int hoveredPanel()
{
    // Where regions overlap the lowest index wins; -1 means that the pointer is on none of them.
    for (int k = 0; k < MULTI_PANELS; k++)
        if (isPointInPolygon(mouseX, mouseY, &multiMenuRegions[k]))
            return k;
    return -1;
}

void drawMultiMenu()
{
    int hovered = -1;
    // Hover is ignored while the menu is still sliding in.
    if (!menuSlideActive) {
        hovered = hoveredPanel();
        setMenuHover(hovered);
    }
    drawWallPanels(multiMenuLayout(), hovered, false, 0);
    stepWallMenuAnimation();
    if (hovered >= 0 && panelState == PANEL_AT_REST && transitionState == TRANSITION_IDLE) {
        setProjection(PROJECTION_ORTHO);
        glLoadIdentity();
        setTextColor(1, 1, 1, 1);
        drawTextLinesCentred(0, 444, 640, messageLine(86 + hovered));
    }
}

void drawMultiBackdrop()
{
    drawWallPanels(multiMenuLayout(), -1, true, 0.7f);
    stepWallMenuAnimation();
}

// --- the frame

static const ScreenRect& frameOf(int subScreen)
{
    // Any value other than setup and join yields the create frame, so callers must rule out the
    // menu first.
    return subScreen == MULTI_PLAYER_SETUP ? playerSetupFrame : subScreen == MULTI_JOIN ? joinFrame : createFrame;
}

static void runOpenPanel()
{
    switch (multiSubScreen) {
    case MULTI_PLAYER_SETUP: drawPlayerSetupPanel(); break;
    case MULTI_JOIN:
        // Stepping comes before drawing, so a room added in this frame is already visible in it.
        runJoinPanel();
        drawJoinPanel();
        break;
    case MULTI_CREATE:
        runCreatePanel();
        drawCreatePanel();
        break;
    default: break;
    }
}

void drawMultiScreen()
{
    if (multiSubScreen == MULTI_MENU) {
        stepMenuSlide(menuSlideOffset, menuSlideSpeed, menuSlideActive);
        if (gameStartPending) {
            setTransition(TRANSITION_FORWARD);
            nextInterfaceMode = 9999;
        }
        drawInterfaceBackground();
        // Once the camera is at rest, a pending game start replaces the menu with the fade.
        if (gameStartPending && panelState == PANEL_AT_REST)
            drawStartFade();
        else
            drawMultiMenu();
        return;
    }
    drawInterfaceBackground();
    updateMultiCamera();
    drawMultiBackdrop();
    // The sub-screen is tested again because updateMultiCamera may have just returned to the menu.
    // Without this, a panel frame could be drawn over the menu view.
    if (panelState != PANEL_AT_REST || multiSubScreen == MULTI_MENU)
        return;
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    // While the opening animation runs, the panel's own step is skipped, so its timers start after
    // the panel is fully open.
    if (panelAnimating) {
        const ScreenRect& f = frameOf(multiSubScreen);
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
    } else {
        runOpenPanel();
    }
}

// --- opening the panels

void openMultiPanel(int panel)
{
    setCameraGoals();
    multiSubScreen = panel;
    panelState = PANEL_FLYING_IN;
    // Ends a slide that is still running and puts the menu at -1650 at once, so the backdrop does
    // not move during the flight.
    menuSlideActive = 0;
    menuSlideOffset = -1650;
}

static void backToMainMenu()
{
    setTransition(TRANSITION_START_BACKWARD);
    nextInterfaceMode = 300;
}

static void choosePanel(int panel)
{
    switch (panel) {
    case 0:
        playInterfaceSound(0);
        openPlayerSetup();
        break;
    case 1:
        playInterfaceSound(0);
        openJoinPanel();
        break;
    case 2:
        playInterfaceSound(0);
        openCreatePanel();
        break;
    case 3: backToMainMenu(); break;
    // A click beside all panels arrives as -1 and does nothing.
    default: break;
    }
}

static void handleMenuMouse()
{
    if (panelAnimating || gameStartPending)
        return;
    // A left click takes precedence over a right click in the same frame, even when it hits no
    // panel.
    if (leftClicked)
        choosePanel(hoveredPanel());
    else if (rightClicked && tunnelDepth > 0)
        backToMainMenu();
}

static void handleMenuKeys()
{
    if (panelAnimating || gameStartPending)
        return;
    // Escape needs a tunnelDepth above zero, X does not. The chain carries out one action per
    // frame, with leaving first.
    if ((isKeyPressed(keyEscape) && tunnelDepth > 0) || isKeyPressed(keyX))
        backToMainMenu();
    else if (isKeyPressed(keyC))
        openCreatePanel();
    else if (isKeyPressed(keyP))
        openPlayerSetup();
    else if (isKeyPressed(keyJ))
        openJoinPanel();
}

void handleMultiKeys()
{
    // Chosen by sub-screen alone, and openMultiPanel sets that before the flight. A panel's
    // handler is therefore called while the camera is still moving, as in handleMultiMouse.
    switch (multiSubScreen) {
    case MULTI_MENU: handleMenuKeys(); break;
    case MULTI_PLAYER_SETUP: handlePlayerSetupKeys(); break;
    case MULTI_JOIN: handleJoinKeys(); break;
    case MULTI_CREATE: handleCreateKeys(); break;
    default: break;
    }
}

void handleMultiMouse()
{
    switch (multiSubScreen) {
    case MULTI_MENU: handleMenuMouse(); break;
    case MULTI_PLAYER_SETUP: handlePlayerSetupMouse(); break;
    case MULTI_JOIN: handleJoinMouse(); break;
    case MULTI_CREATE: handleCreateMouse(); break;
    default: break;
    }
}
