/*
 * Runs the online room list page: it asks for the rooms, moves the received records into the
 * shared list, draws them and handles mouse and keys. A request passes through two flags:
 * onlineListRequested holds until the records have arrived or the player stops it, then
 * onlineListFilling holds while the records move into roomList. updateRoomListPage advances this
 * once a frame, before the drawing. openRoomListPage has to run first, as it lays out the
 * rectangles that both drawing and hit tests use.
 */
#include "screens/lobby/lobby_room_list_page.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "network/lobby_client.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/menus/panel_drawing.h"
#include "screens/menus/wall_menu.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/interface_mode.h"
#include "shell/interface_skin.h"
#include "shell/interface_sound.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"

#include <cstdio>

int onlineListRequested, onlineListFilling, onlineListShown, onlineJoinPending;
ScreenRect lobbyRoomRects[LOBBY_ROOM_RECTS];

// The rectangles hang on the page's frame and move with it, except the cancel button of the join
// wait, which has fixed coordinates. With the frame 20, 40, 620, 440 the first button spans x 52
// to 172 and the fourth 472 to 592.
static void setRoomListRects(const ScreenRect& f)
{
    for (int k = 0; k < LOBBY_ROOM_BUTTONS; k++)
        setRect(f.left + 32 + 140 * k, f.bottom - 50, f.left + 152 + 140 * k, f.bottom - 18, &lobbyRoomRects[k]);
    // Rows are 22 high at a step of 24: row 0 spans y 134 to 156, row 8 spans 326 to 348. They
    // start at index 4, so more than nine rows would run into LOBBY_SCROLL_UP at 13.
    for (int r = 0; r < ROOM_LIST_ROWS; r++)
        setRect(f.left + 16, f.top + 94 + 24 * r, f.left + 516, f.top + 116 + 24 * r,
                &lobbyRoomRects[LOBBY_FIRST_ROW + r]);
    setRect(f.left + 550, f.top + 110, f.left + 582, f.top + 174, &lobbyRoomRects[LOBBY_SCROLL_UP]);
    setRect(f.left + 550, f.top + 190, f.left + 582, f.top + 254, &lobbyRoomRects[LOBBY_SCROLL_DOWN]);
    setRect(260, 280, 380, 312, &joinCancelRect);
}

void openRoomListPage()
{
    lobbyPage = LOBBY_PAGE_ROOMS;
    lobbyPanelState = PANEL_FLYING_IN;
    menuLastHover = 999;
    onlineListRequested = onlineListFilling = onlineListShown = onlineJoinPending = 0;
    onlineRoomListArrived = roomListCount = 0;
    busyTimer = 0;
    selectedRoom = roomListTop = roomListCursorRow = 0;
    roomFillTimer = 0;
    rowClickArmed = 0;
    doubleClickTimer = 0;
    roomFillInterval = 60;
    setRoomListRects(lobbyPageFrame(LOBBY_PAGE_ROOMS));
}

static bool listBusy()
{
    return onlineListRequested || onlineListFilling;
}

// The end kind says how the list ended; 0 means none was set since the
// request (the player stopped it), which the player is told. Whatever came
// is listed.
void requestRoomList()
{
    serverReplyResult = 2;
    // Cleared before the request goes out, so that an arrival mark left by an earlier list can't
    // end this one.
    onlineRoomListArrived = onlineListFilling = onlineRoomListState = 0;
    listEndKind = 0;
    onlineListRequested = 1;
    nextRoomRecord = roomListCount = selectedRoom = roomListTop = roomListCursorRow = 0;
    onlineListShown = 1;
    busyTimer = 1000;
    clearRoomListEntries();
    onlineRoomListQuery = LOBBY_LIST_QUERY;
    sendLobbyRequestBy(19, LOBBY_ONLINE_CHANNEL);
    roomFillInterval = 60;
}

static void fillFromOnlineTable(RoomListEntry& entry, int k)
{
    const OnlineRoomRecord& room = onlineRoomTable[k];
    fillRoomEntry(entry, room.name, room.address, room.settings);
}

void addRoomListEntry()
{
    if (moveNextRoomRecord(onlineRoomCount, fillFromOnlineTable))
        onlineListRequested = onlineRoomListArrived = onlineListFilling = 0;
}

void joinLobbyRoom(int index)
{
    onlineJoinPending = 0;
    startRoomJoin(index, true);
}

// --- the frame

static void awaitRoomList()
{
    if (onlineRoomListArrived != 1)
        return;
    if (listEndKind == 0)
        showStatusMessage(64);
    else if (listEndKind == 3)
        supportPromptShown = 1; // the create page shows it
    // Filling starts even if no record came. updateRoomListPage tests this flag right after the
    // call, so the first fill step falls in the same frame.
    onlineListRequested = onlineRoomListArrived = 0;
    onlineListFilling = 1;
}

static void drawHeadings(const ScreenRect& f)
{
    const RealColor& c = lobbyHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    static const int columns[5][2] = {{16, 382}, {256, 383}, {356, 384}, {436, 385}, {508, 386}};
    for (const auto& column : columns)
        drawText(f.left + column[0], f.top + 56, messageLine(column[1]));
}

static void drawRows(const ScreenRect& f)
{
    if (!onlineListShown)
        return;
    for (int i = 0; i < ROOM_LIST_ROWS; i++) {
        int index = roomListTop + i;
        if (index < 0 || index >= roomListCount)
            break;
        drawRoomRow(f.left, f.top + 96 + 24 * i, roomList[index], index == selectedRoom, 524);
    }
    char counter[32];
    snprintf(counter, sizeof(counter), "%d/%d", roomsShownCount, onlineRoomCount);
    setTextColor(0, 0.8f, 0.8f, 1);
    drawTextCentred(f.left + 16, f.bottom - 90, f.right - 16, counter);
}

static void drawButtons(int hovered)
{
    for (int k = 0; k < LOBBY_ROOM_BUTTONS; k++) {
        // While a request is out only Stop can light up; a join under way dims all four. Join is
        // also dim on an empty list, where chooseLobbyJoin refuses it.
        bool dim = joiningRoom || (onlineListRequested && k != LOBBY_STOP_BUTTON) ||
                   (k == LOBBY_JOIN_BUTTON && roomListCount == 0);
        drawLabelledButton(lobbyRoomRects[k], hovered == k && !dim, 1, 387 + k, false);
    }
    drawSkinPair(drawSkinUpperCell, lobbyRoomRects[LOBBY_SCROLL_UP], hovered == LOBBY_SCROLL_UP, drawSkinLowerCell,
                 lobbyRoomRects[LOBBY_SCROLL_DOWN], hovered == LOBBY_SCROLL_DOWN);
}

static void drawRoomListPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_ROOMS);
    drawTitledPanel(f, 0.8f, 381);
    drawHeadings(f);
    drawRows(f);
    drawButtons(joiningRoom ? -1 : hoveredRect(lobbyRoomRects, LOBBY_ROOM_RECTS));
    if (listBusy())
        drawBusyLine(f, 391);
    drawPanelCorners(f);
    if (joiningRoom)
        drawJoinWait();
}

void updateRoomListPage()
{
    if (onlineJoinPending)
        joinLobbyRoom(selectedRoom);
    if (rowClickArmed) {
        // An armed row click lasts only for doubleClickWindow; once the timer passes it, the click
        // is forgotten.
        doubleClickTimer += frameFactor;
        if (doubleClickTimer > doubleClickWindow)
            rowClickArmed = 0, doubleClickTimer = 0;
    }
    if (onlineListRequested)
        awaitRoomList();
    if (onlineListFilling)
        fillRoomList(addRoomListEntry);
    else if (onlineListRequested)
        countDownBusy();
}

void runRoomListPage()
{
    updateRoomListPage();
    drawRoomListPage();
}

// --- input

// Unlike the multiplayer screen's, the key's refusal sounds too.
static void chooseLobbyJoin(bool)
{
    if (listBusy() || roomListCount == 0) {
        playInterfaceSound(6);
        return;
    }
    playInterfaceSound(0);
    // Only the wish is noted here: the next updateRoomListPage starts the join with selectedRoom.
    // The unnamed argument is there because clickRoomRow takes this function as its callback.
    onlineJoinPending = 1;
    rowClickArmed = 0;
}

static void refreshRoomList()
{
    if (listBusy())
        return;
    // requestRoomList leaves these two totals alone, so without this the counter under the rows
    // would go on showing the old list's figures.
    onlineRoomCount = 0;
    roomsShownCount = 0;
    requestRoomList();
}

static void stopRoomList()
{
    // A stop poses as an arrival: the next update sees the mark and, with listEndKind still 0,
    // shows message 64 and lists the records received so far. With no request out nothing reads
    // the mark, and requestRoomList clears it.
    onlineRoomListArrived = 1;
    busyTimer = 1;
}

static void backFromRoomList()
{
    lobbyPanelState = PANEL_FLYING_BACK;
    onlineReportOff = 0;
}

// Mouse and keys count only once the camera has arrived and the opening animation is over, when
// the page itself is drawn.
static bool pageAtRest()
{
    return lobbyPanelState == PANEL_AT_REST && !panelAnimating;
}

static void clickRoomListPage(int hit)
{
    switch (hit) {
    case LOBBY_JOIN_BUTTON: chooseLobbyJoin(true); break;
    case LOBBY_REFRESH_BUTTON: refreshRoomList(); break;
    case LOBBY_STOP_BUTTON: stopRoomList(); break;
    case LOBBY_ROOMS_BACK_BUTTON:
        if (!onlineListRequested)
            backFromRoomList();
        break;
    case LOBBY_SCROLL_UP: stepSelectionUp(); break;
    case LOBBY_SCROLL_DOWN: stepSelectionDown(); break;
    default:
        // The rows are hits 4 to 12, so hit 7 is row 3.
        if (hit >= LOBBY_FIRST_ROW && hit < LOBBY_FIRST_ROW + (int)ROOM_LIST_ROWS)
            clickRoomRow(hit - LOBBY_FIRST_ROW, chooseLobbyJoin);
        break;
    }
}

void handleRoomListMouse()
{
    if (!pageAtRest())
        return;
    if (joiningRoom) {
        if (leftClicked && cursorIn(joinCancelRect))
            cancelServerJoin();
        return;
    }
    if (rightClicked) {
        if (!onlineListRequested)
            backFromRoomList();
        return;
    }
    int hit = hoveredRect(lobbyRoomRects, LOBBY_ROOM_RECTS);
    if (leftClicked) {
        interfaceTicks = 0;
        clickRoomListPage(hit);
    } else if (leftHeld && (hit == LOBBY_SCROLL_UP || hit == LOBBY_SCROLL_DOWN) && stepRepeatDue()) {
        hit == LOBBY_SCROLL_UP ? stepSelectionUp() : stepSelectionDown();
    }
}

void handleRoomListKeys()
{
    if (!pageAtRest())
        return;
    if (joiningRoom) {
        if (isKeyPressed(keyC))
            cancelServerJoin();
        return;
    }
    if (isKeyPressed(keyJ))
        chooseLobbyJoin(false);
    else if (isKeyPressed(keyR))
        refreshRoomList();
    else if (isKeyPressed(keyS))
        stopRoomList();
    else if (isKeyPressed(keyC)) {
        // C, like the right mouse button and the Back button, waits until the request has ended or
        // been stopped. Escape leaves at once, and the next openRoomListPage clears the request
        // flags.
        if (!onlineListRequested)
            backFromRoomList();
    } else if (isKeyPressed(keyEscape))
        backFromRoomList();
    else
        roomListKeys();
}
