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
#include "screens/multi/multi_screen.h"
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

enum { CREATE_FIELDS = 7, HOST_LAN_BUTTON = 7, REGISTER_BUTTON = 8, SAVE_QUIT_BUTTON = 9, BACK_BUTTON = 10 };

void loadRoomSetup()
{
    if (!strcmp(serverSetting.name, "VEMO ARENA")) {
        memset(serverSetting.name, 0, sizeof(serverSetting.name));
        snprintf(serverSetting.name, sizeof(serverSetting.name), "%.26s room", playerSettings.name);
    }
    roomSetup = serverSetting;
}

void saveRoomSetup()
{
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
    hostFailedPromptShown = hostInProgress = supportPromptShown = 0;
    mapPreviewDirty = 1;
    playMusic("music/if_multi.mp3");
}

// --- drawing

static bool anyEditing()
{
    return editingRoomName || editingFragLimit || editingTimeLimit;
}

static void fieldValue(int field, char* out, size_t size)
{
    const GameSetting& s = roomSetup;
    out[0] = 0;
    switch (field) {
    case 0:
        if (!editingRoomName)
            snprintf(out, size, "%s", s.name);
        break;
    case 1: snprintf(out, size, "%s", tableText(mapDescriptions[0], MAP_DESCRIPTION_SIZE, mapCount, s.map)); break;
    case 2: snprintf(out, size, "%d", s.numOfPlayer); break;
    case 3: snprintf(out, size, "%s", tableText(roomOptionNames[0], LABEL_SIZE, ROOM_OPTION_COUNT, s.customize)); break;
    case 4: snprintf(out, size, "%s", messageLine(471 + s.type)); break;
    case 5:
        if (!editingFragLimit)
            snprintf(out, size, "%d", s.gameFlag);
        break;
    case 6:
        if (!editingTimeLimit)
            snprintf(out, size, "%d", s.timeFlag);
        break;
    default: break;
    }
}

static void drawMapPreview(int hovered)
{
    if (mapPreviewDirty) {
        const char* name = tableText(mapNames[0], MAP_NAME_SIZE, mapCount, roomSetup.map);
        char picture[80];
        snprintf(picture, sizeof(picture), "stage/%s/%s", name, name);
        mapPreviewTexture = name[0] && textureManagerPtr ? textureManagerPtr->getIdBy(picture, 0, nullptr) : -1;
        mapPreviewDirty = 0;
    }
    const ScreenRect& r = createRects[11];
    if (mapPreviewTexture >= 0) {
        glEnable(GL_BLEND);
        drawTextureCell(mapPreviewTexture, r.left, r.top, r.right, r.bottom, 0, 0, 1, 1);
    }
    setColor(&primitiveColor, 1, 1, 0, 1);
    drawRect(r.left, r.top, r.right, r.bottom, 0);
    drawSkinPair(drawSkinArrowLeft, createRects[12], hovered == 12, drawSkinArrowRight, createRects[13], hovered == 13);
}

void drawCreatePanel()
{
    const ScreenRect& f = createFrame;
    drawTitledPanel(f, 1, 156);
    bool prompt = hostFailedPromptShown || supportPromptShown;
    int hovered = prompt ? -1 : hoveredRect(createRects, 14);
    const RealColor& c = multiHighlightColor;
    char value[MAP_DESCRIPTION_SIZE + 8];
    for (int k = 0; k < CREATE_FIELDS; k++) {
        setTextColor(c.r, c.g, c.b, c.a);
        drawText(f.left + 64, f.top + 50 + 32 * k, messageLine(157 + k));
        fieldValue(k, value, sizeof(value));
        if (hovered == k && !anyEditing())
            drawHoveredValue(f.left + 164, f.top + 50 + 32 * k, value);
        else {
            setTextColor(1, 1, 1, 1);
            drawText(f.left + 164, f.top + 50 + 32 * k, value);
        }
    }
    for (int k = HOST_LAN_BUTTON; k <= BACK_BUTTON; k++)
        drawLabelledButton(createRects[k], hovered == k, k <= REGISTER_BUTTON ? 0.9f : 1, 164 + k - HOST_LAN_BUTTON,
                           false);
    drawMapPreview(hovered);
    drawPanelCorners(f);
    if (hostFailedPromptShown)
        drawPrompt(0.7f, 0, 1, 168, 169);
    else if (supportPromptShown)
        drawPrompt(0.3f, 0.1f, 1, 3, 4);
}

// --- fields

static void stepMap(int step)
{
    int count = mapCount > 0 ? mapCount : 1;
    int map = roomSetup.map + step;
    if (map >= count)
        map = 0;
    else if (map < 0)
        map = count - 1;
    roomSetup.map = (int8_t)map;
    mapPreviewDirty = 1;
}

static void changeField(int field)
{
    const ScreenRect& f = createFrame;
    GameSetting& s = roomSetup;
    char number[8];
    switch (field) {
    case 0: editTextField(&editingRoomName, s.name, ROOM_NAME_LENGTH, f.left + 184, f.top + 50); break;
    case 1: stepMap(1); break;
    case 2: s.numOfPlayer = (int8_t)(s.numOfPlayer + 2 > 16 ? 2 : s.numOfPlayer + 2); break;
    case 3: s.customize = s.customize ? 0 : 1; break;
    case 4: s.type = (int8_t)(s.type + 1 > 5 ? 0 : s.type + 1); break;
    case 5:
        snprintf(number, sizeof(number), "%d", s.gameFlag);
        editTextField(&editingFragLimit, number, LIMIT_LENGTH, f.left + 184, f.top + 210);
        break;
    case 6:
        snprintf(number, sizeof(number), "%d", s.timeFlag);
        editTextField(&editingTimeLimit, number, LIMIT_LENGTH, f.left + 184, f.top + 242);
        break;
    case 11:
    case 13:
        stepMap(1);
        playInterfaceSound(2);
        break;
    case 12:
        stepMap(-1);
        playInterfaceSound(2);
        break;
    default: break;
    }
}

// A text box of the panel has closed: its text goes into its field.
static void endFieldEdit()
{
    if (editingRoomName && textEntryBuffer[0])
        copyBoundedText(roomSetup.name, sizeof(roomSetup.name), textEntryBuffer);
    if (editingFragLimit)
        roomSetup.gameFlag = typedLimit(textEntryBuffer, roomSetup.gameFlag);
    if (editingTimeLimit)
        roomSetup.timeFlag = typedLimit(textEntryBuffer, roomSetup.timeFlag);
    editingRoomName = editingFragLimit = editingTimeLimit = 0;
}

static void backFromCreate()
{
    pnCloseConnection();
    panelState = PANEL_FLYING_BACK;
}

// --- input

static void promptMouse()
{
    int button = rightClicked ? 1 : leftClicked ? hoveredRect(promptRects, PROMPT_RECTS) : -1;
    if (hostFailedPromptShown) {
        if (button == 0)
            startWithoutSession();
        else if (button == 1)
            hostFailedPromptShown = 0;
    } else if (button == 0) {
        supportPromptShown = 0;
        requestExit(2);
    } else if (button == 1) {
        supportPromptShown = 0;
    }
}

void handleCreateMouse()
{
    if (panelAnimating || anyEditing())
        return;
    if (hostFailedPromptShown || supportPromptShown) {
        promptMouse();
        return;
    }
    if (rightClicked) {
        backFromCreate();
        return;
    }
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
    if (isKeyPressed(keyO)) {
        if (hostFailedPromptShown) {
            startWithoutSession();
        } else {
            supportPromptShown = 0;
            requestExit(2);
        }
    } else if (isKeyPressed(keyC)) {
        hostFailedPromptShown = supportPromptShown = 0;
    }
}

void handleCreateKeys()
{
    if (panelAnimating)
        return;
    if (anyEditing()) {
        if (!textEntryActive)
            endFieldEdit();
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
