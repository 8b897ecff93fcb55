/*
 * Holds the mission viewer's state and turns keys and clicks into selection, page changes and
 * leaving. enterMissionScreen lays out the panel, loads the index and starts the glide in. Input
 * is accepted once the panel rests and its opening animation is over. Leaving merely starts the
 * glide out; updateMissionCamera hands over to the main menu when that glide ends.
 */
#include "screens/mission/mission_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "screens/menus/panel_glide.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/panel_opening.h"

int missionState = GLIDE_SHOWN;
int missionSubPage = MISSION_LEFT;
int missionShowTunnel;
ScreenRect missionFrame;
ScreenRect missionListRects[MISSION_LIST_RECTS];
ScreenRect missionTextRects[MISSION_TEXT_RECTS];
MissionIndex missionIndex;
// missionSelected equals missionListTop + missionListRow, where the row counts from the top of the
// visible window. Code that changes either part calls selectRow to keep the sum true.
int missionListTop, missionListRow, missionSelected;
float missionUpRepeat, missionDownRepeat;
RealColor missionHighlightColor, missionNormalColor;

// The first two index missionListRects, right after its eight rows; the other three index
// missionTextRects.
enum { LIST_OPEN = 8, LIST_BACK = 9, TEXT_LIST = 1, TEXT_NEXT = 2, TEXT_PREVIOUS = 3 };

// Everything is derived from missionFrame, which must be set beforehand.
static void setMissionRects()
{
    const ScreenRect& f = missionFrame;
    // Rows are 24 units high at a pitch of 26, matching the pitch used for drawing. With the
    // frame's top at 20, row 0 spans y 88 to 112.
    for (int k = 0; k < MISSION_LIST_ROWS; k++)
        setRect(f.left + 16, f.top + 68 + 26 * k, f.left + 605, f.top + 92 + 26 * k, &missionListRects[k]);
    for (int k = 0; k < 2; k++) {
        setRect(f.right - 300 + 140 * k, f.bottom - 64, f.right - 180 + 140 * k, f.bottom - 32,
                &missionListRects[LIST_OPEN + k]);
        setRect(f.right - 300 + 140 * k, f.bottom - 48, f.right - 180 + 140 * k, f.bottom - 16, &missionTextRects[k]);
        setRect(f.left + 64 + 140 * k, f.bottom - 48, f.left + 184 + 140 * k, f.bottom - 16,
                &missionTextRects[TEXT_NEXT + k]);
    }
}

void enterMissionScreen()
{
    startPanelGlide();
    missionState = GLIDE_IN;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = 900;
    setRect(10, 20, 630, 460, &missionFrame);
    setMissionRects();
    missionHighlightColor = {0, 1, 1, 1};
    missionNormalColor = {0, 0.6f, 0.6f, 1};
    missionShowTunnel = 1;
    missionSubPage = MISSION_LIST;
    playInterfaceSound(4);
    // A failed read leaves the previous index in place, so the list may still show entries after
    // an error message.
    readMissionIndex();
    missionListTop = missionListRow = missionSelected = 0;
    missionUpRepeat = missionDownRepeat = 0;
}

void leaveMissionScreen()
{
    // The sub-page stays as it is during the glide; the change of state alone stops input and
    // panel drawing.
    missionState = GLIDE_OUT;
    playInterfaceSound(4);
    startPanelGlideOut();
}

// One frame of the glide; at home the viewer is over and the main menu shows.
void updateMissionCamera()
{
    // A true result marks the end of the exit, and only then are the sub-page and the interface
    // mode changed.
    if (!updatePanelGlide(missionState, missionShowTunnel))
        return;
    missionSubPage = MISSION_LEFT;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = 300;
    interfaceTicks = 0;
}

static void selectRow()
{
    missionSelected = missionListTop + missionListRow;
}

static void moveUp()
{
    // The cursor climbs within the window first and scrolls at its top row: row 0 with list top 3
    // gives list top 2 and entry 2 selected.
    if (missionListRow > 0)
        missionListRow--;
    else if (missionListTop > 0)
        missionListTop--;
    selectRow();
}

static void moveDown()
{
    // Also covers an empty list, where count - 1 is -1 and the selection 0 is already past it.
    if (missionSelected >= missionIndex.count - 1)
        return;
    if (missionListRow < MISSION_LIST_ROWS - 1)
        missionListRow++;
    else
        missionListTop++;
    selectRow();
}

// A held arrow moves at once, then every four frame units.
static void repeatWhileHeld(int key, float& countdown, void (*move)())
{
    // Releasing the key clears the countdown, so the next press moves without waiting.
    if (!isKeyHeld(key)) {
        countdown = 0;
        return;
    }
    interfaceTicks = 0;
    if (countdown <= 0) {
        countdown = 4.0f;
        move();
    } else {
        countdown -= frameFactor;
    }
}

static bool missionTakesInput()
{
    return missionState == GLIDE_SHOWN && !panelAnimating;
}

static void openSelected()
{
    // loadMissionText switches to the text page itself when it succeeds; on failure the list stays
    // open.
    loadMissionText(missionSelected);
}

void handleMissionKeys()
{
    if (!missionTakesInput())
        return;
    if (missionSubPage == MISSION_LIST) {
        if (isKeyPressed(keyA) || isKeyPressed(keyEnter))
            openSelected();
        else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
            leaveMissionScreen();
        // These stand outside the command chain so that a released arrow resets its countdown
        // whichever command key is pressed.
        repeatWhileHeld(keyUp, missionUpRepeat, moveUp);
        repeatWhileHeld(keyDown, missionDownRepeat, moveDown);
    } else if (missionSubPage == MISSION_TEXT) {
        if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
            missionSubPage = MISSION_LIST;
        else if (isKeyPressed(keyN))
            nextMissionPage();
        else if (isKeyPressed(keyP))
            prevMissionPage();
    }
}

static void handleListClick()
{
    int hit = hitTestRects(missionListRects, MISSION_LIST_RECTS, mouseX, mouseY);
    if (hit >= 0 && hit < MISSION_LIST_ROWS) {
        // Blank rows below the last entry are ignored: with 3 entries, a click on row 5 changes
        // nothing.
        if (missionListTop + hit < missionIndex.count) {
            missionListRow = hit;
            selectRow();
        }
    } else if (hit == LIST_OPEN) {
        openSelected();
    } else if (hit == LIST_BACK) {
        leaveMissionScreen();
    }
}

// The page functions check for themselves whether a page can be turned, so clicking a grey button
// has no effect.
static void handleTextClick()
{
    int hit = hitTestRects(missionTextRects, MISSION_TEXT_RECTS, mouseX, mouseY);
    if (hit == TEXT_LIST)
        missionSubPage = MISSION_LIST;
    else if (hit == TEXT_NEXT)
        nextMissionPage();
    else if (hit == TEXT_PREVIOUS)
        prevMissionPage();
}

void handleMissionMouse()
{
    if (panelAnimating || missionState != GLIDE_SHOWN)
        return;
    // A right click goes back one level: from the text to the list, from the list out of the
    // viewer.
    if (missionSubPage == MISSION_LIST) {
        if (rightClicked)
            leaveMissionScreen();
        else if (leftClicked)
            handleListClick();
    } else if (missionSubPage == MISSION_TEXT) {
        if (rightClicked)
            missionSubPage = MISSION_LIST;
        else if (leftClicked)
            handleTextClick();
    }
}
