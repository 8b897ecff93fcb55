/*
 * Draws the main menu's six wall panels and turns clicks and letter keys into changes of screen.
 * drawMainMenu finds the hovered item first, then moves the slide, draws the panels and lays the
 * texts over them, while the mouse and key handlers both pass their choice to chooseItem. The
 * entry slide runs while transitionEnded is nonzero, and hovering is off until the slide clears
 * it. An open replay list takes over clicks and keys, and autoPlayRequested at 1 silences both
 * handlers.
 */
#include "screens/main_menu/main_menu.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/menu_region.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/main_menu/replay_list.h"
#include "screens/menus/wall_menu.h"
#include "screens/screen_modes.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_sound.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/status_message.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

float mainMenuSlideOffset;
float autoPlayIdleTime;
float autoPlayHintAlpha, autoPlayHintStep;

// Sets starting values only: the slide waits for transitionEnded, which is not set here. Closing
// the list means that a return to the menu never begins with it open.
void enterMainMenuScreen()
{
    mainMenuSlideOffset = -300;
    tunnelPulseSizes[0][0] = 10;
    tunnelPulseSizes[0][1] = 0.2f;
    tunnelPulseSizes[1][0] = 48;
    tunnelPulseSizes[1][1] = -0.2f;
    interfaceTicks = 0;
    autoPlayIdleTime = 0;
    autoPlayHintStep = 0.05f;
    autoPlayHintAlpha = 0;
    autoPlayListOpen = 0;
    autoPlayHighlightColor = {0, 1, 1, 1};
    autoPlayNormalColor = {0.3f, 0.7f, 0.7f, 1};
}

static int hoveredItem()
{
    for (int i = 0; i < MAIN_MENU_ITEMS; i++)
        if (isPointInPolygon(mouseX, mouseY, &mainMenuRegions[i]))
            return i;
    return -1;
}

static void restartHintWait()
{
    autoPlayIdleTime = 0;
    autoPlayHintAlpha = 0;
    autoPlayHintStep = 0.05f;
}

// Returns the hovered item, -1 for none (always none while the list is open).
static int updateHover()
{
    // Returning here leaves autoPlayIdleTime and menuHovering as they were, so the wait for the
    // hint does not advance during the slide.
    if (transitionEnded)
        return -1;
    int hovered = hoveredItem();
    if (hovered < 0) {
        menuHovering = 0;
        autoPlayIdleTime += frameFactor;
        return -1;
    }
    restartHintWait();
    if (autoPlayListOpen) {
        menuHovering = 0;
        return -1;
    }
    setMenuHover(hovered);
    return hovered;
}

static void slideIn()
{
    if (!transitionEnded)
        return;
    // Each frame covers a tenth of the way left times frameFactor, so at frameFactor 1 the first
    // step from -300 is 25, to -325. The steps keep shrinking and would not land on -550, so the
    // last 0.1 is snapped.
    if (mainMenuSlideOffset > -549.9f) {
        mainMenuSlideOffset -= (mainMenuSlideOffset + 550) * frameFactor * 0.1f;
    } else {
        transitionEnded = 0;
        mainMenuSlideOffset = -550;
    }
}

WallMenuLayout mainMenuLayout(float depth)
{
    // "iftex/mainmenu02" lit, "iftex/mainmenu01" labels
    return sixPanelMenuLayout(menuPictures[4], menuPictures[0], depth);
}

void drawMainMenuPanels(int hovered, float depth)
{
    drawWallPanels(mainMenuLayout(depth), hovered, false, 0);
}

void stepAutoPlayHint()
{
    if (autoPlayIdleTime <= 120)
        return;
    // The value climbs past 1 up to 3 while drawMenuTexts caps the shown alpha at 1. That gives 20
    // frame units of fading in and 40 at full strength; it then restarts from 1 for a fade out of
    // 20 units, after which a new wait of 120 begins.
    autoPlayHintAlpha += autoPlayHintStep * frameFactor;
    if (autoPlayHintAlpha > 3) {
        autoPlayHintAlpha = 1;
        autoPlayHintStep = -0.05f;
    } else if (autoPlayHintAlpha < 0) {
        autoPlayHintAlpha = 0;
        autoPlayHintStep = 0.05f;
        autoPlayIdleTime = 0;
    }
}

static void drawMenuTexts(int hovered)
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bool idle = hovered < 0 && transitionState == TRANSITION_IDLE && !autoPlayListOpen;
    if (idle) {
        stepAutoPlayHint();
        setTextColor(1, 1, 1, autoPlayHintAlpha < 1 ? autoPlayHintAlpha : 1);
        drawTextCentred(0, 464, 640, "AUTOPLAY-F1");
    }
    if (hovered >= 0 && transitionState == TRANSITION_IDLE) {
        setTextColor(1, 1, 1, 1);
        drawTextCentred(0, 444, 640, messageLine(71 + hovered));
    }
}

void drawMainMenu()
{
    // The hover is read before the slide moves, so the frame that ends the slide still shows none.
    int hovered = updateHover();
    slideIn();
    drawMainMenuPanels(hovered, mainMenuSlideOffset);
    stepWallMenuAnimation();
    drawMenuTexts(hovered);
}

void drawMainMenuScreen()
{
    drawInterfaceBackground();
    drawMainMenu();
    if (autoPlayListOpen) {
        const ScreenRect& f = autoPlayFrame;
        if (panelAnimating)
            drawPanelOpening(f.left, f.top, f.right, f.bottom);
        else
            drawAutoPlayList();
    }
    // Repeated every frame while the start is pending, since each call of drawStartFade adds one
    // step to the fade.
    if (gameStartPending == 1) {
        setTransition(TRANSITION_FORWARD);
        nextInterfaceMode = 9999;
        drawStartFade();
    }
}

static void goForward(int mode)
{
    playInterfaceSound(0);
    setTransition(TRANSITION_START_FORWARD);
    nextInterfaceMode = mode;
    centreNextTransition = 0;
}

// save is true for the X item and a right click, and false for ESCAPE, which goes back without
// calling saveProfile.
static void backToPilotSelect(bool save)
{
    setTransition(TRANSITION_START_BACKWARD);
    centreNextTransition = 1;
    nextInterfaceMode = 210;
    if (save)
        saveProfile();
}

static void refuseItem()
{
    playInterfaceSound(6);
    showStatusMessage(1);
}

static void openArmDesign()
{
    playInterfaceSound(0);
    armEntryMode = 1;
    enterArmScreen();
}

static void chooseItem(int item)
{
    switch (item) {
    case 0:
    case 2: refuseItem(); break;
    case 1: goForward(400); break;
    case 3: goForward(600); break;
    case 4:
        openArmDesign();
        centreNextTransition = 0;
        break;
    case 5:
        playInterfaceSound(0);
        backToPilotSelect(true);
        break;
    // hoveredItem gives -1 for a click outside the panels, which ends here without effect.
    default: break;
    }
}

void handleMainMenuMouse()
{
    if (autoPlayRequested == 1)
        return;
    if (autoPlayListOpen) {
        if (!panelAnimating)
            handleAutoPlayListMouse();
        return;
    }
    if (leftClicked) {
        interfaceTicks = 0;
        chooseItem(hoveredItem());
    } else if (rightClicked && tunnelDepth > 0) {
        interfaceTicks = 0;
        backToPilotSelect(true);
    }
}

// Keys in the order they are tested: the items' letters, then ESCAPE.
struct MenuKey {
    int* key;
    int item;
};

void handleMainMenuKeys()
{
    if (autoPlayRequested == 1)
        return;
    if (autoPlayListOpen) {
        if (!panelAnimating)
            handleAutoPlayListKeys();
        return;
    }
    const MenuKey keys[] = {{&keyK, 0}, {&keyM, 1}, {&keyL, 2}, {&keyS, 3}, {&keyA, 4}, {&keyX, 5}};
    for (const MenuKey& k : keys) {
        if (isKeyPressed(*k.key)) {
            interfaceTicks = 0;
            chooseItem(k.item);
            // One item per call: when two letters are pressed together, the earlier one in the
            // table wins.
            return;
        }
    }
    if (tunnelDepth > 0 && isKeyPressed(keyEscape)) {
        interfaceTicks = 0;
        backToPilotSelect(false);
    } else if (isKeyPressed(keyF1)) {
        autoPlayRequested = 1;
    } else if (isKeyPressed(keyF2)) {
        // openAutoPlayList resets and fills the list but leaves the open flag to its caller.
        openAutoPlayList();
        autoPlayListOpen = 1;
    }
}
