/*
 * Runs the stage select from entry to exit. Entering lays out the panel and starts the glide in;
 * the mouse and key handlers act only while the panel is shown and not opening. Leaving only
 * starts the glide out, and updateStageSelectCamera switches to interface mode 300 once that has
 * ended. Starting a stage copies its record into the game's settings and leaves by the same path,
 * with gameStartPending marking that a game should follow.
 */
#include "screens/stage_select/stage_select.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "screens/main_menu/main_menu.h"
#include "screens/menus/hit_test.h"
#include "screens/menus/panel_glide.h"
#include "screens/menus/wall_menu.h"
#include "screens/screen_modes.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"

#include <cstdio>

int stageState = GLIDE_SHOWN;
int stageLeaveMark;
int stageShowTunnel;
int stagePosition;
int stagePreviewPosition;
int stagePreviewReload;
TextureId stagePreviewTexture = -1;
ScreenRect stageFrame;
ScreenRect stageRects[STAGE_RECT_COUNT];
RealColor stageHighlightColor, stageNormalColor;

// A stage needs its map and its skirmish record.
int lastChoosableStage()
{
    int stages = mapCount < skirmishCount ? mapCount : skirmishCount;
    if (stages > SKIRMISH_CAPACITY)
        stages = SKIRMISH_CAPACITY;
    int last = currentProfile.progress < stages - 1 ? currentProfile.progress : stages - 1;
    return last < 0 ? 0 : last;
}

void enterStageSelectScreen()
{
    startPanelGlide();
    stageState = GLIDE_IN;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = 500;
    setRect(40, 10, 600, 460, &stageFrame);
    const ScreenRect& f = stageFrame;
    // The rectangles are offsets from the frame: Start covers x 190 to 310 and y 412 to 444.
    setRect(f.left + 150, f.bottom - 48, f.left + 270, f.bottom - 16, &stageRects[STAGE_START]);
    setRect(f.left + 290, f.bottom - 48, f.left + 410, f.bottom - 16, &stageRects[STAGE_BACK]);
    setRect(f.left + 152, f.top + 76, f.left + 208, f.top + 116, &stageRects[STAGE_PREVIOUS]);
    setRect(f.left + 352, f.top + 76, f.left + 408, f.top + 116, &stageRects[STAGE_NEXT]);
    stageHighlightColor = {0, 1, 1, 1};
    stageNormalColor = {0, 0.6f, 0.6f, 1};
    stageShowTunnel = 1;
    stageLeaveMark = 0;
    // The screen opens on the furthest stage reached. The texture itself is loaded by the next
    // panel drawing.
    stagePosition = stagePreviewPosition = lastChoosableStage();
    stagePreviewReload = 1;
    playInterfaceSound(4);
}

void updateStageSelectCamera()
{
    if (!updatePanelGlide(stageState, stageShowTunnel))
        return;
    // Only a pending game start resets the fade; going back leaves it alone.
    if (gameStartPending == 1)
        startFadeLevel = 0;
    // From here on the panel is neither drawn nor open to input, until the screen is entered
    // again.
    stageLeaveMark = -1;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = 300;
    interfaceTicks = 0;
}

void leaveStageSelect()
{
    stageState = GLIDE_OUT;
    playInterfaceSound(4);
    startPanelGlideOut();
}

// Callers change stagePosition first; this makes the preview follow it.
void selectStage()
{
    stagePreviewPosition = stagePosition;
    stagePreviewReload = 1;
    playInterfaceSound(2);
}

// The main menu's frame starts the game once the glide has brought it back.
void startSelectedStage()
{
    const SkirmishInfo& stage = skirmishInfos[stagePosition];
    snprintf(roomTitle, sizeof(roomTitle), "%.*s", (int)sizeof(roomTitle) - 1, mapNames[stagePosition]);
    selectedMap = stagePosition;
    playType = stage.playType;
    timeLimit = stage.timeLimit;
    fragLimit = stage.fragLimit;
    nextZoneFlag = 0;
    leaveStageSelect();
    gameStartPending = 1;
    gameKind = 3;
}

static bool panelInUse()
{
    return !panelAnimating && stageLeaveMark == 0;
}

void handleStageSelectMouse()
{
    if (!panelInUse() || stageState != GLIDE_SHOWN)
        return;
    // A right click anywhere leaves, and wins over a left click in the same frame.
    if (rightClicked) {
        leaveStageSelect();
        return;
    }
    if (!leftClicked)
        return;
    switch (hitTestRects(stageRects, STAGE_RECT_COUNT, mouseX, mouseY)) {
    case STAGE_START: startSelectedStage(); break;
    case STAGE_BACK: leaveStageSelect(); break;
    case STAGE_PREVIOUS:
        if (stagePosition > 0) {
            stagePosition--;
            selectStage();
        }
        break;
    case STAGE_NEXT:
        if (stagePosition < lastChoosableStage()) {
            stagePosition++;
            selectStage();
        }
        break;
    default: break;
    }
}

void handleStageSelectKeys()
{
    if (stageState != GLIDE_SHOWN || !panelInUse())
        return;
    if (isKeyPressed(keyEscape) || isKeyPressed(keyC))
        leaveStageSelect();
    else if (isKeyPressed(keyO))
        startSelectedStage();
}

void drawStageSelectScene()
{
    drawMainMenuPanels(-1, -550);
    stepWallMenuAnimation();
}
