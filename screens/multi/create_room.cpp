/*
 * Runs the panel on which a player sets up a room to host. openCreatePanel copies the stored
 * server settings into roomSetup, the fields edit that copy, and saveRoomSetup stores it and
 * writes the configuration. Drawing and mouse handling share the createRects indices, so both must
 * agree on what a number stands for. Input goes first to the opening animation, a field being
 * edited or an open prompt, and then to the panel's buttons.
 */
#include "foundation/image/texture_manager.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/music_stream.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_fields.h"
#include "shell/config_file.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/interface_sound.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/text_entry.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

GameSetting roomSetup;
int mapPreviewTexture = -1;
int mapPreviewDirty;
int supportPromptShown, hostFailedPromptShown, hostInProgress, roomReplyPolling;

// Indices into createRects. Their order also selects the labels, messages 164 to 167.
enum { HOST_LAN_BUTTON = 7, REGISTER_BUTTON = 8, SAVE_QUIT_BUTTON = 9, BACK_BUTTON = 10 };

void loadRoomSetup()
{
    // This one name is replaced by a name built from the player's: "Ace" gives "Ace room". At most
    // 26 characters are taken, so the result needs no more than 32 bytes with its terminator.
    if (!strcmp(serverSetting.name, "VEMO ARENA")) {
        memset(serverSetting.name, 0, sizeof(serverSetting.name));
        snprintf(serverSetting.name, sizeof(serverSetting.name), "%.26s room", playerSettings.name);
    }
    roomSetup = serverSetting;
}

void saveRoomSetup()
{
    // The copy comes first because writeConfigFile is given no settings of its own to write.
    serverSetting = roomSetup;
    writeConfigFile();
}

void openCreatePanel()
{
    openMultiPanel(MULTI_CREATE);
    loadRoomSetup();
    netGameOrigin = 0;
    roomReplyPolling = 0;
    lobbyReportOff = 0; // the host reports to the room server
    // Clears what an earlier visit may have left, so the panel opens without a prompt.
    hostFailedPromptShown = hostInProgress = supportPromptShown = 0;
    // The settings just loaded may name another map than the one last previewed.
    mapPreviewDirty = 1;
    playMusic("music/if_multi.mp3");
}

// --- drawing

void drawCreatePanel()
{
    const ScreenRect& f = createFrame;
    drawTitledPanel(f, 1, 156);
    // Clicks go to the prompt while one is open, so nothing beneath it is highlighted.
    bool prompt = hostFailedPromptShown || supportPromptShown;
    int hovered = prompt ? -1 : hoveredRect(createRects, 14);
    drawRoomFields(f, roomSetup, 157, hovered);
    for (int k = HOST_LAN_BUTTON; k <= BACK_BUTTON; k++)
        drawLabelledButton(createRects[k], hovered == k, k <= REGISTER_BUTTON ? 0.9f : 1, 164 + k - HOST_LAN_BUTTON,
                           false);
    drawRoomMapPreview(roomSetup.map, createRects[11], createRects[12], hovered == 12, createRects[13], hovered == 13);
    drawPanelCorners(f);
    // Prompts are drawn last to lie on top. The host failure comes before the support prompt here
    // and in both input handlers, so the answer goes to the prompt on view.
    if (hostFailedPromptShown)
        drawPrompt(0.7f, 0, 1, 168, 169);
    else if (supportPromptShown)
        drawPrompt(0.3f, 0.1f, 1, 3, 4);
}

// --- fields

static void changeField(int field)
{
    // Clicking the preview itself (11) steps forward like the button at 13, while 12 steps back.
    // Other values, including a click that hit nothing, are passed on to changeRoomField.
    switch (field) {
    case 11:
    case 13:
        stepRoomMap(roomSetup, 1);
        playInterfaceSound(2);
        break;
    case 12:
        stepRoomMap(roomSetup, -1);
        playInterfaceSound(2);
        break;
    default: changeRoomField(roomSetup, createFrame, field); break;
    }
}

static void backFromCreate()
{
    pnCloseConnection();
    panelState = PANEL_FLYING_BACK;
}

// --- input

static void promptMouse()
{
    if (!hostFailedPromptShown) {
        answerSupportPromptByMouse();
        return;
    }
    // A right click counts as the second button, and -1 means no answer yet.
    int button = rightClicked ? 1 : leftClicked ? hoveredRect(promptRects, PROMPT_RECTS) : -1;
    if (button == 0)
        startWithoutSession();
    else if (button == 1)
        hostFailedPromptShown = 0;
}

void handleCreateMouse()
{
    // A field edit is finished in handleCreateKeys, so the mouse is ignored until then.
    if (panelAnimating || roomFieldEditing())
        return;
    if (hostFailedPromptShown || supportPromptShown) {
        promptMouse();
        return;
    }
    if (rightClicked) {
        backFromCreate();
        return;
    }
    // Buttons wait until the panel is at rest, whereas a right click is accepted earlier.
    if (!leftClicked || panelState != PANEL_AT_REST)
        return;
    int hit = hoveredRect(createRects, 14);
    switch (hit) {
    case HOST_LAN_BUTTON: hostLanGame(); break;
    case REGISTER_BUTTON: registerServerRoom(); break;
    case SAVE_QUIT_BUTTON: saveAndQuit(); break;
    case BACK_BUTTON: backFromCreate(); break;
    default: changeField(hit); break;
    }
}

static void promptKeys()
{
    if (!hostFailedPromptShown)
        answerSupportPromptByKeys();
    else if (isKeyPressed(keyO))
        startWithoutSession();
    else if (isKeyPressed(keyC))
        hostFailedPromptShown = supportPromptShown = 0;
}

void handleCreateKeys()
{
    if (panelAnimating)
        return;
    // Returns even on the frame that closes the edit, so the key that ended the typing does not
    // also trigger a panel command.
    if (roomFieldEditing()) {
        if (!textEntryActive)
            endRoomFieldEdit(roomSetup);
        return;
    }
    if (hostFailedPromptShown || supportPromptShown) {
        promptKeys();
        return;
    }
    if (isKeyPressed(keyI))
        hostLanGame();
    else if (isKeyPressed(keyT))
        registerServerRoom();
    else if (isKeyPressed(keyS) && !hostInProgress)
        saveAndQuit();
    else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
        backFromCreate();
}
