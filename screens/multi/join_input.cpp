/*
 * Handles mouse and keys on the join panel: searching the LAN, fetching the server's list, moving
 * the selection and joining. The two sources replace each other and share the list, the selection
 * and busyTimer, so starting one resets state left by the other. Choosing a room merely sets a
 * pending flag; handleJoinKeys carries it out through runPendingJoin, so it must keep being called
 * even when no key is down. The byMouse argument decides whether an action makes a sound.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"

#include <algorithm>

// Indices into joinRects. Rows begin at 5 and the scroll buttons at 14, which leaves space for
// nine rows at most.
enum { LAN_BAR = 0, SERVER_BAR = 1, JOIN_BUTTON = 2, STOP_BUTTON = 3, BACK_BUTTON = 4, FIRST_ROW = 5, SCROLL_UP = 14,
       SCROLL_DOWN = 15 };
static const float repeatTicks = 5;
// Below 24 frames a second 500 - 200 x frameFactor is spent on the search's
// first frame, before any host could answer; a search lasts at least this.
static const float leastSearchTicks = 60;

// A true result tells the caller to stop. A refused click is heard, a refused key is silent.
static bool refuseWhileBusy(bool byMouse)
{
    if (!joinPanelBusy())
        return false;
    if (byMouse)
        playInterfaceSound(6);
    return true;
}

void startLanSearch(bool byMouse)
{
    if (refuseWhileBusy(byMouse))
        return;
    if (byMouse)
        playInterfaceSound(0);
    // The lobby and any earlier LAN connection are closed before the new one opens, so a search
    // starts from a fresh connection.
    if (lobbyInUse) {
        lobbyConnected = 0;
        disconnectLobbyServer();
    }
    if (lanConnectionOpen)
        pnCloseConnection();
    pnOpenConnectionBy(CONNECTION_IPX, nullptr);
    roomsShownCount = 0;
    lanSearching = 1;
    // With the list emptied, chooseJoin refuses until a room has been found.
    roomListCount = 0;
    serverListMode = 0;
    lanConnectionOpen = 1;
    lobbyInUse = 0;
    // A frameFactor of 1 gives 300 and 2 gives 100; at 3 the formula yields -100, and the minimum
    // of 60 applies.
    busyTimer = std::max(500 - 200 * frameFactor, leastSearchTicks);
}

void requestServerList(bool byMouse)
{
    if (refuseWhileBusy(byMouse))
        return;
    if (byMouse)
        playInterfaceSound(0);
    if (lanConnectionOpen)
        pnCloseConnection();
    roomCount = 0;
    // A lobby connection that is already up is reused. Otherwise the old one is dropped before
    // connecting, and a failure ends the request before the list state is reset.
    if (!lobbyConnected) {
        disconnectLobbyServer();
        if (!connectRoomServer())
            return;
    }
    lobbyConnected = serverListMode = 1;
    serverReplyResult = 2;
    roomListArrived = serverListFilling = 0;
    serverListRequested = 1;
    listEndKind = 0;
    roomsShownCount = roomCount = nextRoomRecord = roomListCount = 0;
    serverListShown = 1;
    lanListShown = 0;
    // Zeroing the three together keeps selectedRoom equal to roomListTop + roomListCursorRow.
    selectedRoom = roomListTop = roomListCursorRow = 0;
    busyTimer = 1000;
    roomListQuery = LOBBY_LIST_QUERY;
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    joiningRoom = 0;
    roomFillInterval = 90;
    // Records which connection is in use, so that a later LAN search knows to disconnect the
    // lobby.
    lobbyInUse = 1;
    lanConnectionOpen = 0;
}

void chooseJoin(bool byMouse)
{
    if (joinPanelBusy() || roomListCount == 0) {
        if (byMouse)
            playInterfaceSound(6);
        return;
    }
    if (byMouse)
        playInterfaceSound(0);
    // serverListMode tells where the listed rooms came from and so which kind of join is needed.
    if (serverListMode)
        joinServerPending = 1;
    else
        joinLanPending = 1;
    // Disarmed so that the next click on a row selects it instead of joining at once.
    rowClickArmed = 0;
}

void stopListing(bool byMouse)
{
    if (byMouse)
        playInterfaceSound(0);
    // Cuts the wait short and marks the list as arrived; the connection stays open and the rooms
    // already listed are kept.
    busyTimer = 1;
    roomListArrived = 1;
    listEndKind = -1;
}

static void leaveJoinPanel()
{
    // Both connections are closed whichever source was in use.
    pnCloseConnection();
    disconnectLobbyServer();
    panelState = PANEL_FLYING_BACK;
}

void backFromJoin(bool byMouse)
{
    if (byMouse)
        playInterfaceSound(0);
    busyTimer = 1;
    roomListArrived = 1;
    leaveJoinPanel();
}

void stepSelectionUp()
{
    // Moves the cursor within the visible rows first and scrolls once it is at the top.
    if (roomListCursorRow > 0)
        roomListCursorRow--;
    else if (roomListTop > 0)
        roomListTop--;
    selectedRoom = roomListTop + roomListCursorRow;
}

void stepSelectionDown()
{
    // An empty list stops here as well, since 0 is not below -1.
    if (selectedRoom >= roomListCount - 1)
        return;
    if (roomListCursorRow < ROOM_LIST_ROWS - 1)
        roomListCursorRow++;
    else
        roomListTop++;
    selectedRoom = roomListTop + roomListCursorRow;
}

// Held, a step repeats every five ticks.
bool stepRepeatDue()
{
    // Resets the shared tick count when a step is due, so the next one comes five ticks later.
    if (interfaceTicks < repeatTicks)
        return false;
    interfaceTicks = 0;
    return true;
}

// The first click on a row selects and arms it, and a second click on the same row while still
// armed calls join. Clicking row 2 and then row 3 just moves the selection. The callback leaves
// the kind of join to the caller.
void clickRoomRow(int row, void (*join)(bool byMouse))
{
    // Rows below the last room do nothing: with list top 4 and 6 rooms, row 2 is already blank.
    if (roomListTop + row >= roomListCount)
        return;
    if (rowClickArmed && row == roomListCursorRow) {
        join(true);
        return;
    }
    playInterfaceSound(0);
    rowClickArmed = 1;
    doubleClickTimer = 0;
    roomListCursorRow = row;
    selectedRoom = roomListTop + row;
}

void answerSupportPromptByKeys()
{
    if (isKeyPressed(keyO)) {
        // The prompt is closed before the exit is requested, so it cannot be answered twice.
        supportPromptShown = 0;
        requestExit(2);
    } else if (isKeyPressed(keyC)) {
        supportPromptShown = 0;
    }
}

static void clickPanel(int hit)
{
    switch (hit) {
    case LAN_BAR: startLanSearch(true); break;
    case SERVER_BAR: requestServerList(true); break;
    case JOIN_BUTTON: chooseJoin(true); break;
    case STOP_BUTTON: stopListing(true); break;
    case BACK_BUTTON: backFromJoin(true); break;
    case SCROLL_UP: stepSelectionUp(); break;
    case SCROLL_DOWN: stepSelectionDown(); break;
    default:
        // The bound keeps out misses and indices beyond the rows.
        if (hit >= FIRST_ROW && hit < FIRST_ROW + (int)ROOM_LIST_ROWS)
            clickRoomRow(hit - FIRST_ROW, chooseJoin);
        break;
    }
}

void answerSupportPromptByMouse()
{
    int button = rightClicked ? 1 : leftClicked ? hoveredRect(promptRects, PROMPT_RECTS) : -1;
    if (button == 0) {
        supportPromptShown = 0;
        requestExit(2);
    } else if (button == 1) {
        supportPromptShown = 0;
    }
}

void handleJoinMouse()
{
    if (panelAnimating)
        return;
    // While a server join is under way, cancelling is the one action the mouse can take.
    if (joiningRoom) {
        if (leftClicked && cursorIn(joinCancelRect))
            cancelServerJoin();
        return;
    }
    if (supportPromptShown) {
        answerSupportPromptByMouse();
        return;
    }
    if (rightClicked) {
        // A right click is swallowed during a search or a list request, which must be stopped or
        // left through the panel's buttons or keys.
        if (!lanSearching && !serverListRequested)
            leaveJoinPanel();
        return;
    }
    if (panelState != PANEL_AT_REST)
        return;
    int hit = hoveredRect(joinRects, JOIN_RECTS);
    if (leftClicked) {
        // Restarts the count at the click, so holding a scroll button first repeats five ticks
        // later.
        interfaceTicks = 0;
        clickPanel(hit);
    } else if (leftHeld && (hit == SCROLL_UP || hit == SCROLL_DOWN) && stepRepeatDue()) {
        hit == SCROLL_UP ? stepSelectionUp() : stepSelectionDown();
    }
}

static void runPendingJoin()
{
    // Both flags are cleared before the join starts, so one choice leads to one attempt. A server
    // join takes precedence.
    if (joinServerPending) {
        joinLanPending = joinServerPending = 0;
        joinServerRoom(selectedRoom);
    } else if (joinLanPending) {
        joinLanPending = joinServerPending = 0;
        joinLanSessionBy(selectedRoom);
    }
}

void roomListKeys()
{
    // A fresh press steps at once, and holding repeats through stepRepeatDue. If both arrows are
    // held, up wins.
    if (isKeyPressed(keyUp))
        stepSelectionUp();
    else if (isKeyPressed(keyDown))
        stepSelectionDown();
    else if ((isKeyHeld(keyUp) || isKeyHeld(keyDown)) && stepRepeatDue())
        isKeyHeld(keyUp) ? stepSelectionUp() : stepSelectionDown();
}

void handleJoinKeys()
{
    if (panelAnimating)
        return;
    // Comes before the checks that return early, so a room chosen by mouse is joined without any
    // key being pressed.
    runPendingJoin();
    if (joiningRoom) {
        if (isKeyPressed(keyC))
            cancelServerJoin();
        return;
    }
    if (supportPromptShown) {
        answerSupportPromptByKeys();
        return;
    }
    // One command is taken per frame, and the arrows are consulted only when no command key was
    // pressed.
    if (isKeyPressed(keyI))
        startLanSearch(false);
    else if (isKeyPressed(keyT))
        requestServerList(false);
    else if (isKeyPressed(keyJ))
        chooseJoin(false);
    else if (isKeyPressed(keyS))
        stopListing(false);
    else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
        backFromJoin(false);
    else
        roomListKeys();
}
