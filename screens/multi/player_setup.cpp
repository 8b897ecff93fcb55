/*
 * Edits the player's name, colour and customize flag on working copies, so that leaving without
 * saving changes nothing in playerSettings. Opening the panel loads the copies; the OK button or
 * key stores them and writes the config file. The mouse and key handlers leave the panel by
 * setting panelState to PANEL_FLYING_BACK. While the name box is open both handlers hold back, and
 * the key handler takes the typed text over once the box has closed.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "screens/screen_modes.h"
#include "shell/config_file.h"
#include "shell/data_tables.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/settings.h"
#include "shell/text_entry.h"

#include "foundation/platform/bounded_text.h"

char setupName[32];
int setupColor, setupCustomize;
// Each flag is nonzero while the shared text box belongs to that field. The three room flags are
// read and cleared by the room field code.
int editingPlayerName, editingRoomName, editingFragLimit, editingTimeLimit;

void loadPlayerSetup()
{
    copyBoundedText(setupName, sizeof(setupName), playerSettings.name);
    setupColor = playerSettings.color;
    setupCustomize = playerSettings.customize;
}

// Runs before the panel flies back, on the OK button and on the O key. The other ways out skip it,
// and the next openPlayerSetup overwrites the copies from playerSettings.
void savePlayerSetup()
{
    copyBoundedText(playerSettings.name, sizeof(playerSettings.name), setupName);
    playerSettings.color = setupColor;
    playerSettings.customize = setupCustomize;
    writeConfigFile();
}

// Touches the working copies only: the defaults reach playerSettings and the config file when
// savePlayerSetup runs.
void resetPlayerSetup()
{
    copyBoundedText(setupName, sizeof(setupName), "PLAYER");
    setupColor = 0;
    setupCustomize = 0;
}

void openPlayerSetup()
{
    openMultiPanel(MULTI_PLAYER_SETUP);
    loadPlayerSetup();
}

void drawPlayerSetupPanel()
{
    const ScreenRect& f = playerSetupFrame;
    drawTitledPanel(f, 1, 131);
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawRect(f.left + 32, f.top + 48, f.right - 32, f.bottom - 32, 0);
    const RealColor& c = multiHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawText(f.left + 64, f.top + 80, messageLine(132));
    drawText(f.left + 64, f.top + 176, messageLine(134));
    setTextColor(0.6f, 0.6f, 0.6f, 1);
    drawText(f.left + 64, f.top + 128, messageLine(133));
    // The text box opens at this same spot, so the stored name is left out while it is being
    // edited.
    if (!editingPlayerName) {
        setTextColor(1, 1, 1, 1);
        drawText(f.left + 194, f.top + 80, setupName);
    }
    setTextColor(0.6f, 0.6f, 0.6f, 1);
    drawText(f.left + 194, f.top + 128, tableText(playerColorNames[0], LABEL_SIZE, PLAYER_COLOR_COUNT, setupColor));
    // Only rectangles 0 (name), 2 (message 134) and the buttons 3 to 5 react to the cursor; the
    // colour row stays grey.
    int hovered = hoveredRect(playerSetupRects, PLAYER_SETUP_RECTS);
    if (hovered == 0 && !editingPlayerName)
        drawHoveredValue(f.left + 194, f.top + 80, setupName);
    else if (hovered == 2)
        drawHoveredValue(f.left + 64, f.top + 176, messageLine(134));
    // Buttons 3, 4 and 5 take messages 135, 136 and 137, in the order of the cases in
    // handlePlayerSetupMouse.
    for (int k = 3; k < PLAYER_SETUP_RECTS; k++)
        drawLabelledButton(playerSetupRects[k], hovered == k, 1, 135 + k - 3, false);
    drawPanelCorners(f);
}

static void editPlayerName()
{
    const ScreenRect& f = playerSetupFrame;
    editTextField(&editingPlayerName, setupName, PLAYER_NAME_LENGTH, f.left + 194, f.top + 80);
}

void handlePlayerSetupMouse()
{
    if (panelAnimating || editingPlayerName)
        return;
    // Tested before the at-rest check, so a right click sends the panel back from any panel state.
    // The working copies are dropped unsaved.
    if (rightClicked) {
        panelState = PANEL_FLYING_BACK;
        return;
    }
    if (!leftClicked || panelState != PANEL_AT_REST)
        return;
    switch (hoveredRect(playerSetupRects, PLAYER_SETUP_RECTS)) {
    case 0: editPlayerName(); break;
    case 2:
        playInterfaceSound(0);
        // The entry mode is set before the arm screen is entered.
        armEntryMode = 2;
        enterArmScreen();
        break;
    case 3:
        playInterfaceSound(0);
        savePlayerSetup();
        panelState = PANEL_FLYING_BACK;
        break;
    case 4:
        playInterfaceSound(0);
        panelState = PANEL_FLYING_BACK;
        break;
    case 5:
        playInterfaceSound(0);
        resetPlayerSetup();
        break;
    default: break;
    }
}

void handlePlayerSetupKeys()
{
    if (panelAnimating)
        return;
    // An open box takes all keys: without the return below, typing a C, O or D in the name would
    // also trigger the panel's shortcuts.
    if (editingPlayerName) {
        if (!textEntryActive) {
            // An empty box keeps the former name.
            if (textEntryBuffer[0])
                copyBoundedText(setupName, sizeof(setupName), textEntryBuffer);
            editingPlayerName = 0;
        }
        return;
    }
    if (isKeyPressed(keyEscape) || isKeyPressed(keyC)) {
        panelState = PANEL_FLYING_BACK;
    } else if (isKeyPressed(keyO)) {
        savePlayerSetup();
        panelState = PANEL_FLYING_BACK;
    } else if (isKeyPressed(keyD)) {
        resetPlayerSetup();
    }
}
