/*
 * Runs the pilot select a frame at a time: outside the ending it draws the background, glides the
 * stat bars and hands over to the step for pilotSelectState. The steps do more than draw: they
 * finish what input began, such as judging an entered name or starting the game, and move the
 * state on. enterPilotSelectScreen must run first, as it lays out the rectangles and reads the
 * profile index.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_drawing.h"
#include "screens/pilot_select/pilot_ending.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/config_file.h"
#include "shell/data_tables.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/settings.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cstring>

void enterPilotSelectScreen()
{
    setPilotSelectRects();
    cursorGlideOn = 0;
    repeatUpCounter = repeatDownCounter = 0;
    readProfileIndex();
    // This and createMode depend on the index just read. With no pilots, createMode makes listStep
    // open the name entry once the frame has finished opening.
    selectedUser = userIndexSelected;
    createMode = userIndexCount == 0;
    panelAnimating = 1;
    pilotSelectState = PILOT_LIST;
    interfaceTicks = 0;
    launchZoomProgress = 0;
    endingActive = 0;
    doubleClickArmed = 0;
    clearStatBars();
    // At 40 the face marker is fully transparent, and the step of -1 brings it in from there.
    faceBlink = 40;
    faceBlinkStep = -1;
}

static void refreshTargets(int face)
{
    // An invalid face leaves the targets alone and statsRefresh still set.
    if (face < 0 || face >= CHARACTER_PROFILE_COUNT)
        return;
    // 50 is added to each stat, so even a stat of 0 gets a visible bar; a stat of 30 aims at 80.
    for (int i = 0; i < PILOT_STAT_BARS; i++)
        statBarTargets[i] = (float)(characterProfiles[face].stats[i] + 50);
    statsRefresh = 0;
}

static void listStep()
{
    if (doubleClickArmed) {
        doubleClickTimer += frameFactor;
        if (doubleClickTimer > 20)
            doubleClickArmed = 0;
    }
    if (panelAnimating) {
        const ScreenRect& f = pilotFrame;
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
        // drawPanelOpening can end the animation, so the flag is read again after the call.
        if (!panelAnimating && createMode) {
            createMode = 0;
            openPilotNameEntry();
        }
        return;
    }
    if (statsRefresh && selectedUser >= 0 && selectedUser < userIndexCount)
        refreshTargets(userIndexEntries[selectedUser].face);
    drawPilotSelectFrame();
}

static void openNameNotice()
{
    playInterfaceSound(6);
    nameTakenNotice = 1;
    panelAnimating = 1;
}

static void nameEntryStep()
{
    drawPilotSelectFrame();
    const ScreenRect& p = nameEntryPanel;
    if (panelAnimating) {
        drawPanelOpening(p.left, p.top, p.right, p.bottom);
        return;
    }
    // Tested before the entry, which is already over while the notice shows. The other way round,
    // the rejected name would raise the notice again with its sound and animation.
    if (nameTakenNotice) {
        drawNameEntryBox();
        return;
    }
    if (!textEntryActive) {
        if (!textEntryBuffer[0]) {
            pilotSelectState = PILOT_LIST;
            panelAnimating = 0;
            nameTakenNotice = 0;
            return;
        }
        if (!isPilotNameFree(textEntryBuffer)) {
            openNameNotice();
            return;
        }
        // The name stays in textEntryBuffer during the face choice, where createPilot takes it.
        pilotSelectState = PILOT_FACE_CHOICE;
        chosenFace = 0;
        clearStatBars();
        panelAnimating = 1;
        return;
    }
    drawNameEntryPanel();
}

static void confirmStep(const ScreenRect& panel, float glideRate, int title, bool filled)
{
    runCursorGlide(glideRate);
    drawPilotSelectFrame();
    if (panelAnimating)
        drawPanelOpening(panel.left, panel.top, panel.right, panel.bottom);
    else
        drawConfirmPanel(panel, title, filled);
}

static void startingStep()
{
    if (!startRequested)
        return;
    // The state stays at PILOT_STARTING, so clearing the request is what keeps the start from
    // running again on the next frame.
    startRequested = 0;
    loadProfile();
    interfaceMode = nextInterfaceMode = 300;
    setTransition(TRANSITION_START_FORWARD);
    if (selectedUser >= 0 && selectedUser < userIndexCount) {
        // Zeroing first and copying one byte less than the size keeps the name terminated.
        memset(playerSettings.name, 0, sizeof(playerSettings.name));
        strncpy(playerSettings.name, userIndexEntries[selectedUser].name, sizeof(playerSettings.name) - 1);
    }
    writeConfigFile();
}

static void faceChoiceStep()
{
    // Handled before the opening check, so the bars already grow while the panel opens.
    if (statsRefresh) {
        refreshTargets(chosenFace);
        faceBlink = 40;
        faceBlinkStep = -1;
    }
    if (panelAnimating) {
        const ScreenRect& p = facePanel;
        drawPanelOpening(p.left, p.top, p.right, p.bottom);
        return;
    }
    drawCharacterPanel();
}

// The tunnel leaves its camera in the model-view; the panels lie on the
// virtual screen.
static void beginPanels()
{
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void drawPilotSelectScreen()
{
    if (endingActive) {
        beginPanels();
        drawEndingSlides();
        return;
    }
    drawInterfaceBackground();
    // During the launch zoom just the background is drawn, and the state's step does not run.
    if (launchZoomProgress > 0)
        return;
    beginPanels();
    // Runs before the step, so targets set in this frame begin to pull on the next.
    moveStatBars();
    switch (pilotSelectState) {
    case PILOT_LIST: listStep(); break;
    case PILOT_NAME_ENTRY: nameEntryStep(); break;
    case PILOT_DELETE_CONFIRM: confirmStep(deleteConfirmPanel, 0.25f, 127, true); break;
    case PILOT_STARTING: startingStep(); break;
    case PILOT_QUIT_CONFIRM: confirmStep(quitConfirmPanel, 0.2f, 128, false); break;
    case PILOT_FACE_CHOICE: faceChoiceStep(); break;
    default: break;
    }
}
