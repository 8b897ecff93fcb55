/*
 * Lets the player set up an online room, registers it with the lobby server and hosts the game
 * once it is listed. The fields edit lobbyRoomSetup; sending copies it to the registry setting,
 * from which both the server record and the hosted session are built. The request sets
 * roomReplyPolling, and the page's update then watches serverReplyResult until an answer starts
 * the game or ends the wait. Mouse and keys share the same create and back actions, and both give
 * way to an open edit box, a prompt or a moving panel.
 */
#include "screens/lobby/lobby_create_page.h"

#include "foundation/platform/bounded_text.h"
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_fields.h"
#include "shell/game_start.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/registry_setting.h"
#include "shell/text_entry.h"

ScreenRect lobbyCreateRects[LOBBY_CREATE_RECTS];

static void setCreateRects(const ScreenRect& f)
{
    // The field rectangles come first, so a hit below ROOM_FIELD_COUNT is the field's own number.
    // Each is 20 high in steps of 32: field 2 spans top + 112 to 132.
    for (int k = 0; k < ROOM_FIELD_COUNT; k++)
        setRect(f.left + 64, f.top + 48 + 32 * k, f.left + 384, f.top + 68 + 32 * k, &lobbyCreateRects[k]);
    for (int k = 0; k < 2; k++)
        setRect(f.left + 100 + 200 * k, f.bottom - 64, f.left + 260 + 200 * k, f.bottom - 32,
                &lobbyCreateRects[LOBBY_CREATE_BUTTON + k]);
    setRect(f.right - 150, f.top + 80, f.right - 22, f.top + 208, &lobbyCreateRects[LOBBY_MAP_PREVIEW]);
    setRect(f.right - 140, f.top + 215, f.right - 92, f.top + 239, &lobbyCreateRects[LOBBY_PREVIOUS_MAP]);
    setRect(f.right - 80, f.top + 215, f.right - 32, f.top + 239, &lobbyCreateRects[LOBBY_NEXT_MAP]);
}

void openCreateRoomPage()
{
    // The page edits a copy, so leaving without creating a room keeps the registry setting, and
    // reopening starts from that again.
    lobbyRoomSetup = registryGameSetting;
    lobbyPage = LOBBY_PAGE_CREATE;
    lobbyPanelState = PANEL_FLYING_IN;
    netGameOrigin = 0;
    // Flags left from an earlier visit are cleared; a set roomReplyPolling or hostInProgress would
    // block createRoom.
    roomReplyPolling = 0;
    lobbyReportOff = 0;
    hostInProgress = 0;
    supportPromptShown = 0;
    editingRoomName = editingFragLimit = editingTimeLimit = 0;
    mapPreviewDirty = 1;
    setPromptRects();
    setCreateRects(lobbyPageFrame(LOBBY_PAGE_CREATE));
}

static void fillOnlineRoomRecord()
{
    // Reads the registry setting and not the edited copy, so sendCreateRoom has to transfer the
    // edits first.
    const GameSetting& s = registryGameSetting;
    onlineRoomRecord = OnlineRoomRecord();
    onlineRoomRecord.flag = ROOM_FLAG_REGISTER;
    copyBoundedText(onlineRoomRecord.name, sizeof(onlineRoomRecord.name), s.name);
    copyBoundedText(onlineRoomRecord.address, sizeof(onlineRoomRecord.address), pnGetLocalAddress());
    copyBoundedText(onlineRoomRecord.creator, sizeof(onlineRoomRecord.creator), registryName);
    onlineRoomRecord.settings = hostedRoomSettings(s);
}

// The 60-second keep-alive of a listed room runs from here on (timer 666).
void sendCreateRoom()
{
    registryGameSetting = lobbyRoomSetup;
    saveRoomSettings();
    fillOnlineRoomRecord();
    roomReplyPolling = 1;
    // 2 stands for no answer yet, as pollRoomReply does nothing on it. It is set before the
    // request goes out, so that an earlier answer isn't taken for this one.
    serverReplyResult = 2;
    sendLobbyRequestBy(18, LOBBY_ONLINE_CHANNEL);
    netGameOrigin = 2;
}

// A second registration while the first is awaited would list the room
// twice.
static void createRoom()
{
    if (!hostInProgress && !roomReplyPolling)
        sendCreateRoom();
}

// The room is listed: this player hosts its session, under the account's
// name.
static void hostListedRoom()
{
    const GameSetting& s = registryGameSetting;
    // serverReplyResult still holds 1, so polling has to stop here or the next frame would host
    // the room again.
    roomReplyPolling = 0;
    gameStartPending = 1;
    sessionRole = 1;
    stopCDAudio();
    lobbyPanelState = PANEL_FLYING_BACK;
    // The TCP connection is opened first, as the session is hosted over it.
    pnOpenConnectionBy(CONNECTION_TCP, nullptr);
    pnHostSessionBy(s.name, registryName, (uint8_t)s.map, s.numOfPlayer, s.type, s.gameFlag, s.timeFlag, 0);
    startHostedGame(s);
    // Blocks createRoom from now on; opening the page again clears it.
    hostInProgress = 1;
}

static void endRoomReply()
{
    // Brings back the state before the request, in which createRoom is allowed to send again.
    roomReplyPolling = 0;
    hostInProgress = 0;
    serverReplyResult = 2;
}

static void pollRoomReply()
{
    // 1 means the room is listed, 0 ends the wait without a word, and 3 ends it and raises the
    // support prompt. Any other value, such as the 2 set on sending, keeps waiting.
    switch (serverReplyResult) {
    case 1: hostListedRoom(); break;
    case 0: endRoomReply(); break;
    case 3:
        endRoomReply();
        supportPromptShown = 1;
        break;
    default: break;
    }
}

static bool promptOrBoxOpen()
{
    return supportPromptShown || roomFieldEditing();
}

static void drawCreatePage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_CREATE);
    const ScreenRect* r = lobbyCreateRects;
    drawTitledPanel(f, 1, 396);
    // With a prompt or an edit box open nothing counts as hovered, since the controls below don't
    // react then.
    int hovered = promptOrBoxOpen() ? -1 : hoveredRect(lobbyCreateRects, LOBBY_CREATE_RECTS);
    drawRoomFields(f, lobbyRoomSetup, 397, hovered);
    for (int k = 0; k < 2; k++)
        drawLabelledButton(r[LOBBY_CREATE_BUTTON + k], hovered == LOBBY_CREATE_BUTTON + k, 1, 404 + k, false);
    drawRoomMapPreview(lobbyRoomSetup.map, r[LOBBY_MAP_PREVIEW], r[LOBBY_PREVIOUS_MAP], hovered == LOBBY_PREVIOUS_MAP,
                       r[LOBBY_NEXT_MAP], hovered == LOBBY_NEXT_MAP);
    drawPanelCorners(f);
    // Drawn last, to lie on top of the page it blocks.
    if (supportPromptShown)
        drawPrompt(0.3f, 0.1f, 1, 3, 4);
}

void updateCreateRoomPage()
{
    if (roomReplyPolling)
        pollRoomReply();
}

void runCreateRoomPage()
{
    updateCreateRoomPage();
    drawCreatePage();
}

// --- input

static void backFromCreate()
{
    // Only starts the panel's flight; lobbyPage is not changed here.
    lobbyPanelState = PANEL_FLYING_BACK;
}

static void clickCreatePage(int hit)
{
    switch (hit) {
    case LOBBY_CREATE_BUTTON: createRoom(); break;
    case LOBBY_CREATE_BACK_BUTTON: backFromCreate(); break;
    // A click on the map picture steps forward, just as the next button does.
    case LOBBY_MAP_PREVIEW:
    case LOBBY_NEXT_MAP: stepRoomMap(lobbyRoomSetup, 1); break;
    case LOBBY_PREVIOUS_MAP: stepRoomMap(lobbyRoomSetup, -1); break;
    // Everything else lands here, including a click that hit no rectangle, so changeRoomField must
    // cope with an index that is no field.
    default: changeRoomField(lobbyRoomSetup, lobbyPageFrame(LOBBY_PAGE_CREATE), hit); break;
    }
}

void handleCreateRoomMouse()
{
    if (roomFieldEditing() || lobbyPanelState != PANEL_AT_REST || panelAnimating)
        return;
    // The prompt takes the mouse before the page does, so a right click can't leave the page while
    // it is unanswered.
    if (supportPromptShown) {
        answerSupportPromptByMouse();
        return;
    }
    if (rightClicked)
        backFromCreate();
    else if (leftClicked)
        clickCreatePage(hoveredRect(lobbyCreateRects, LOBBY_CREATE_RECTS));
}

void handleCreateRoomKeys()
{
    if (panelAnimating || lobbyPanelState != PANEL_AT_REST)
        return;
    if (roomFieldEditing()) {
        // The edit flags outlast the text box: once the box has closed, this stores its text and
        // ends the edit. processInterfaceKeys doesn't call the handlers while the box is active,
        // so this is reached on a later pass.
        if (!textEntryActive)
            endRoomFieldEdit(lobbyRoomSetup);
        // Returning here keeps the key that closed the box, Escape for instance, from also leaving
        // the page.
        return;
    }
    if (supportPromptShown)
        answerSupportPromptByKeys();
    else if (isKeyPressed(keyO))
        createRoom();
    else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
        backFromCreate();
}
