/*
 * Turns mouse clicks and key presses into changes of pilotSelectState and of the selection. Both
 * handlers first serve the ending, where input can just skip to the last slide, then ignore input
 * while a panel is opening, and then branch on the state. Some actions are left as flags for the
 * screen's steps to finish: startRequested, statsRefresh, or textEntryActive cleared with the name
 * still in the buffer.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_ending.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"

#include <cstring>

// Starting is split in two: this records the request, and startingStep loads the profile. With no
// pilots there is nothing to start, so it goes to creating one.
static void startOrCreate()
{
    playInterfaceSound(0);
    if (userIndexCount > 0) {
        startRequested = 1;
        pilotSelectState = PILOT_STARTING;
    } else {
        openPilotNameEntry();
    }
}

static void backToList()
{
    pilotSelectState = PILOT_LIST;
    cursorGlideOn = 0;
}

// The mouse path ends the entry itself; the hidden box goes with it, as it
// does when RETURN or ESCAPE close it.
static void endNameEntryByMouse(bool clearText)
{
    // nameEntryStep takes a cleared textEntryActive as the end of the entry and then looks at the
    // buffer. Empty means cancelled, so clearText decides between the list and going on with the
    // name.
    textEntryActive = 0;
    if (clearText)
        memset(textEntryBuffer, 0, sizeof(textEntryBuffer));
    destroyTextBox();
    clearKeyLatches();
    // Pairs with the releaseKeyboardDevice call in openPilotNameEntry.
    createKeyboardDevice();
}

static void reopenAfterNotice()
{
    nameTakenNotice = 0;
    openPilotNameEntry();
}

static void listRowClick()
{
    playInterfaceSound(2);
    int row = hitTestRects(pilotRowRects, PILOT_LIST_ROWS, mouseX, mouseY);
    // Blank rows do nothing: with pilotListTop 5 and 12 pilots, row 7 would be index 12 and is
    // ignored.
    if (row < 0 || pilotListTop + row >= userIndexCount)
        return;
    // Compared before selectPilotRow overwrites pilotCursorRow, which still holds the row of the
    // first click. listStep disarms after 20 frame units, and a click on a different row arms
    // afresh for that row.
    if (doubleClickArmed && row == pilotCursorRow) {
        startOrCreate();
        return;
    }
    selectPilotRow(row);
    doubleClickArmed = 1;
    doubleClickTimer = 0;
}

static void listClick()
{
    // The numbers are positions in pilotListRects: four buttons, the row area, then the two
    // arrows. startOrCreate and the confirm dialogs play their own sound, which openPilotNameEntry
    // does not.
    switch (hitTestRects(pilotListRects, PILOT_LIST_RECTS, mouseX, mouseY)) {
    case 0: playInterfaceSound(0); openPilotNameEntry(); break;
    case 1: openDeleteConfirm(); break;
    case 2: startOrCreate(); break;
    case 3: openQuitConfirm(); break;
    case 4: listRowClick(); break;
    case 5: pilotCursorUp(); break;
    case 6: pilotCursorDown(); break;
    default: break;
    }
}

// Holding the button on an arrow repeats the move every 5 ticks.
static void listHeld()
{
    // A click zeroes the ticks too, so the next repeat waits 5 ticks after it.
    if (!leftHeld || interfaceTicks < 5)
        return;
    int hit = hitTestRects(pilotListRects, PILOT_LIST_RECTS, mouseX, mouseY);
    if (hit != 5 && hit != 6)
        return;
    if (hit == 5)
        pilotCursorUp();
    else
        pilotCursorDown();
    interfaceTicks = 0;
}

static void nameEntryClick()
{
    int hit = hitTestRects(nameEntryRects, 2, mouseX, mouseY);
    if (hit == 0) {
        if (!textEntryBuffer[0]) {
            playInterfaceSound(6);
            return;
        }
        // isPilotNameFree also rejects invalid names, so they bring up the same notice. For a good
        // name nothing more is set here: ending the entry with the text kept lets nameEntryStep go
        // on to the face choice.
        if (!isPilotNameFree(textEntryBuffer)) {
            playInterfaceSound(6);
            nameTakenNotice = 1;
            panelAnimating = 1;
        } else {
            playInterfaceSound(0);
        }
        endNameEntryByMouse(false);
    } else if (hit == 1) {
        playInterfaceSound(0);
        endNameEntryByMouse(true);
    }
}

static void confirmClick(const ScreenRect* rects, bool quit)
{
    int hit = hitTestRects(rects, 2, mouseX, mouseY);
    if (hit < 0)
        return;
    playInterfaceSound(0);
    // startEnding puts the state back to the list itself, hence the early return. The second
    // button takes neither branch and just closes the dialog.
    if (hit == 0 && quit) {
        startEnding();
        return;
    }
    if (hit == 0)
        deletePilot();
    backToList();
}

static void faceClick()
{
    int hit = hitTestRects(faceChoiceRects, PILOT_FACE_RECTS, mouseX, mouseY);
    // Hits 9 and 10 are the buttons after the nine faces; a face cell at or past
    // PILOT_CHOOSABLE_FACES matches no branch and is ignored.
    if (hit >= 0 && hit < PILOT_CHOOSABLE_FACES) {
        chosenFace = hit;
        // Makes faceChoiceStep aim the bars at the new face and restart the marker's blink.
        statsRefresh = 1;
    } else if (hit == 9) {
        playInterfaceSound(0);
        createPilot();
        backToList();
    } else if (hit == 10) {
        playInterfaceSound(0);
        backToList();
    }
}

static void rightClick()
{
    switch (pilotSelectState) {
    case PILOT_NAME_ENTRY:
        // The notice goes one step back, to typing the name again, and not all the way to the
        // list.
        if (nameTakenNotice) {
            reopenAfterNotice();
            return;
        }
        endNameEntryByMouse(true);
        pilotSelectState = PILOT_LIST;
        break;
    case PILOT_DELETE_CONFIRM:
    case PILOT_QUIT_CONFIRM:
    case PILOT_FACE_CHOICE: pilotSelectState = PILOT_LIST; break;
    default: break;
    }
}

static void leftClick()
{
    switch (pilotSelectState) {
    case PILOT_LIST: listClick(); break;
    case PILOT_NAME_ENTRY:
        if (nameTakenNotice) {
            if (hitTestRects(&nameNoticeRect, 1, mouseX, mouseY) == 0) {
                playInterfaceSound(0);
                reopenAfterNotice();
            }
        } else {
            nameEntryClick();
        }
        break;
    case PILOT_DELETE_CONFIRM: confirmClick(deleteConfirmRects, false); break;
    case PILOT_QUIT_CONFIRM: confirmClick(quitConfirmRects, true); break;
    case PILOT_FACE_CHOICE: faceClick(); break;
    default: break;
    }
}

void handlePilotSelectMouse()
{
    if (endingActive) {
        if (leftClicked || rightClicked)
            skipEnding();
        return;
    }
    if (panelAnimating)
        return;
    if (pilotSelectState == PILOT_LIST)
        listHeld();
    // The left button wins when both were clicked in one frame.
    if (leftClicked) {
        interfaceTicks = 0;
        leftClick();
    } else if (rightClicked) {
        interfaceTicks = 0;
        rightClick();
    }
}

// The first frame a key goes down moves at once, then every 4 frame units.
static bool repeatMove(int key, float* counter)
{
    // The counter sits at 0 while the key is up, so the first held frame takes it below 0 and
    // moves. With frameFactor 1 it then counts 4, 3, 2, 1, 0 and moves again on the fourth frame
    // after.
    if (!isKeyHeld(key)) {
        *counter = 0;
        return false;
    }
    *counter -= frameFactor;
    if (*counter > 0)
        return false;
    *counter = 4;
    return true;
}

static void listKeys()
{
    if (repeatMove(keyUp, &repeatUpCounter)) {
        playInterfaceSound(2);
        pilotCursorUp();
    }
    if (repeatMove(keyDown, &repeatDownCounter)) {
        playInterfaceSound(2);
        pilotCursorDown();
    }
    // One command at most runs in a frame, since each may change the state under the others.
    if (isKeyPressed(keyN)) {
        playInterfaceSound(0);
        openPilotNameEntry();
    } else if (isKeyPressed(keyD) || isKeyPressed(keyDelete)) {
        openDeleteConfirm();
    } else if (isKeyPressed(keyI)) {
        startOrCreate();
    } else if (isKeyPressed(keyO) || isKeyPressed(keyEscape)) {
        openQuitConfirm();
    }
}

static void confirmKeys(const ScreenRect& panel, const ScreenRect* rects, bool quit)
{
    if (isKeyPressed(keyReturn)) {
        // RETURN counts as a click where the pointer stands; over neither button it does nothing.
        confirmClick(rects, quit);
    } else if (isKeyPressed(keyC) || isKeyPressed(keyEscape)) {
        playInterfaceSound(0);
        pilotSelectState = PILOT_LIST;
        if (quit)
            cursorGlideOn = 0;
    } else if (isKeyPressed(keyRight) || isKeyPressed(keyLeft) || isKeyPressed(keyTab)) {
        // The glide target tells which button is chosen, and all three keys switch to the other.
        // With the panel at 120, a target of 276 goes to 396, and any other goes to 276.
        bool onYes = cursorGlideTarget[0] == (float)(panel.left + 156);
        aimCursorGlide(panel, onYes);
    } else if (isKeyPressed(keyO)) {
        // O answers yes wherever the pointer is.
        playInterfaceSound(0);
        if (quit) {
            startEnding();
            return;
        }
        deletePilot();
        pilotSelectState = PILOT_LIST;
    }
}

// RIGHT and LEFT keep within the face's row of three, wrapping.
static void faceKeys()
{
    if (isKeyPressed(keyO)) {
        playInterfaceSound(0);
        createPilot();
        pilotSelectState = PILOT_LIST;
    } else if (isKeyPressed(keyC) || isKeyPressed(keyEscape)) {
        playInterfaceSound(0);
        pilotSelectState = PILOT_LIST;
    } else if (isKeyPressed(keyRight)) {
        // From face 5 this gives 3 + (2 + 1) % 3 = 3.
        chosenFace = chosenFace / 3 * 3 + (chosenFace % 3 + 1) % 3;
        statsRefresh = 1;
    } else if (isKeyPressed(keyLeft)) {
        // Adding 2 steps back by one without a negative remainder: face 3 gives 3 + 2 = 5.
        chosenFace = chosenFace / 3 * 3 + (chosenFace % 3 + 2) % 3;
        statsRefresh = 1;
    }
}

void handlePilotSelectKeys()
{
    if (endingActive) {
        if (isKeyPressed(keyEscape) || isKeyPressed(keyReturn))
            skipEnding();
        return;
    }
    // While the text box exists the typing is meant for it, so an N or O in a name must not act as
    // a command.
    if (panelAnimating || textBoxWindow)
        return;
    switch (pilotSelectState) {
    case PILOT_LIST: listKeys(); break;
    case PILOT_NAME_ENTRY:
        if (nameTakenNotice && (isKeyPressed(keyReturn) || isKeyPressed(keyO)))
            reopenAfterNotice();
        break;
    case PILOT_DELETE_CONFIRM: confirmKeys(deleteConfirmPanel, deleteConfirmRects, false); break;
    case PILOT_QUIT_CONFIRM: confirmKeys(quitConfirmPanel, quitConfirmRects, true); break;
    case PILOT_FACE_CHOICE: faceKeys(); break;
    default: break;
    }
}
