/*
 * Runs and draws the panel where a player looks for a room to join. Each frame runJoinPanel moves
 * the click timer, the LAN search and the server list along, and drawJoinPanel then paints the
 * result from the same globals. A server list passes from requested to filling in awaitServerList,
 * after which fillRoomList lets the rooms in one at a time. busyTimer is shared: it ends a LAN
 * search and also drives the blinking busy line.
 */
#include "screens/multi/join_panel.h"

#include "foundation/platform/music_stream.h"
#include "foundation/text2d/text_renderer.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/menus/wall_menu.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_drawing.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/data_tables.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/status_message.h"

#include <GL/gl.h>
#include <cstdio>

int lanSearching;
float busyTimer;
int serverListRequested, serverListFilling, serverListMode;
// The first room of a list waits 90 frame units, later ones 30; resetJoinState restores the long
// first wait.
float roomFillTimer, roomFillInterval = 90;
int lanListShown, serverListShown;
int lanConnectionOpen, lobbyInUse, lobbyConnected;
int joinLanPending, joinServerPending;
int joiningRoom, joiningIndex;
int rowClickArmed;

void resetJoinState()
{
    serverListMode = serverListFilling = lanConnectionOpen = lobbyInUse = 0;
    joinLanPending = joinServerPending = lanSearching = serverListRequested = 0;
    lanListShown = serverListShown = rowClickArmed = joiningRoom = lobbyConnected = 0;
    roomListCount = roomListTop = roomListCursorRow = selectedRoom = 0;
    busyTimer = doubleClickTimer = roomFillTimer = 0;
    roomFillInterval = 90;
}

void openJoinPanel()
{
    openMultiPanel(MULTI_JOIN);
    resetJoinState();
    supportPromptShown = 0;
    menuLastHover = 999;
    lobbyReportOff = 1; // a joining player reports nothing to the room server
    playMusic("music/if_multi.mp3");
}

bool joinPanelBusy()
{
    // Filling counts as busy here but not in drawButtons, so the busy line still blinks while
    // rooms trickle in and the buttons can already light.
    return lanSearching || serverListRequested || serverListFilling;
}

// --- the per-frame steps

void countDownBusy()
{
    // Wraps to 1000 before reaching zero, so the blink can go on for as long as a list takes.
    // runLanSearch needs the zero to end its search and therefore subtracts by itself.
    busyTimer -= frameFactor;
    if (busyTimer < 10)
        busyTimer = 1000;
}

static void runLanSearch()
{
    for (int i = 0; i < 10; i++)
        pnEnumSessions();
    busyTimer -= frameFactor;
    // The search ends by time, not by what was found; the session list is filled once, at that
    // moment.
    if (busyTimer <= 0) {
        fillLanSessionList();
        lanSearching = 0;
    }
}

static void awaitServerList()
{
    if (roomListArrived == 1) {
        // Clearing the arrival flag with the request keeps one answer from being handled twice.
        // Kind 1 then starts the fill, kind 3 opens the support prompt, kind 0 shows a message,
        // and other kinds just end the wait.
        serverListRequested = roomListArrived = serverListFilling = 0;
        switch (listEndKind) {
        case 1: serverListFilling = 1; break;
        case 3: supportPromptShown = 1; break;
        case 0: showStatusMessage(64); break;
        default: break;
        }
    }
    countDownBusy();
}

void fillRoomList(void (*addEntry)())
{
    roomFillTimer += frameFactor;
    // At most one room is added a frame, and time beyond the interval is dropped. With frameFactor
    // 1 the first room comes on frame 91 and the next 31 frames later.
    if (roomFillTimer > roomFillInterval) {
        addEntry();
        roomFillTimer = 0;
        roomFillInterval = 30;
    }
    countDownBusy();
}

void runJoinPanel()
{
    if (rowClickArmed) {
        // An armed first click lapses after 20 frame units, so a later click on the row no longer
        // counts as the second half of a double click.
        doubleClickTimer += frameFactor;
        if (doubleClickTimer > doubleClickWindow)
            rowClickArmed = 0, doubleClickTimer = 0;
    }
    if (lanSearching)
        runLanSearch();
    // Waiting comes before filling, so a list that arrives in this frame starts its fill timer in
    // the same frame.
    if (serverListRequested)
        awaitServerList();
    if (serverListFilling)
        fillRoomList(addRoomServerEntry);
}

// --- drawing

static void drawHeadings(const ScreenRect& f)
{
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawLine(f.left + 16, f.top + 40, f.right - 16, f.top + 40);
    const RealColor& c = multiHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    // Pairs of x offset and message line. The offsets must match the columns in drawRoomRow and
    // the ping offset 508 passed by drawRows.
    static const int columns[5][2] = {{16, 144}, {256, 145}, {356, 154}, {436, 147}, {508, 146}};
    for (const auto& column : columns)
        drawText(f.left + column[0], f.top + 90, messageLine(column[1]));
    setColor(&primitiveColor, 0, 1, 1, 1);
    drawLine(f.left, f.top + 110, f.right, f.top + 110);
    drawLine(f.left, f.bottom - 84, f.right, f.bottom - 84);
    drawLine(f.left, f.bottom - 50, f.right, f.bottom - 50);
}

void drawRoomRow(int left, int y, const RoomListEntry& entry, bool selected, int pingX)
{
    setTextColor(selected ? 1 : 0, selected ? 1 : 0.8f, selected ? 1 : 0.8f, 1);
    drawText(left + 16, y, entry.name);
    // A room with nextZone set shows message 455 in place of its map. An index outside the map or
    // play type table gives empty text through tableText.
    const char* where = entry.nextZone ? messageLine(455) : tableText(mapNames[0], MAP_NAME_SIZE, mapCount, entry.map);
    drawText(left + 256, y, where);
    drawText(left + 356, y, tableText(playTypeNames[0], LABEL_SIZE, PLAY_TYPE_COUNT, entry.playType));
    char text[32];
    snprintf(text, sizeof(text), "%d / %d", entry.playerCount, entry.maxPlayers);
    drawText(left + 436, y, text);
    if (pingX >= 0) {
        snprintf(text, sizeof(text), "%d", entry.ping);
        drawText(left + pingX, y, text);
    }
}

static void drawRows(const ScreenRect& f)
{
    if (!lanListShown && !serverListShown)
        return;
    for (int i = 0; i < ROOM_LIST_ROWS; i++) {
        // A list shorter than the window, or scrolled near its end, stops the loop early.
        int index = roomListTop + i;
        if (index < 0 || index >= roomListCount)
            break;
        // The 24-point row step must equal that of the row rectangles in setJoinRects, or clicks
        // would land on another row. LAN rows pass -1 and show no ping.
        drawRoomRow(f.left, f.top + 120 + 24 * i, roomList[index], index == selectedRoom, serverListShown ? 508 : -1);
    }
    char counter[32];
    // The total is roomCount for a server list, but the number of listed rooms for a LAN list.
    snprintf(counter, sizeof(counter), "%d/%d", roomsShownCount, serverListShown ? roomCount : roomListCount);
    setTextColor(0, 0.8f, 0.8f, 1);
    drawTextCentred(f.left + 16, f.bottom - 76, f.right - 16, counter);
}

static void drawButtons(int hovered)
{
    bool busy = lanSearching || serverListRequested;
    for (int k = 0; k < 2; k++)
        drawLabelledButton(joinRects[k], hovered == k && !busy && !joiningRoom, 1, 142 + k, true);
    for (int k = 2; k <= 4; k++) {
        // While a search or request runs, button 3 alone of these three can light. When idle,
        // button 2 also stays dim as long as the list is empty.
        bool dim = joiningRoom || supportPromptShown || (busy && k != 3) || (!busy && k == 2 && roomListCount == 0);
        drawLabelledButton(joinRects[k], hovered == k && !dim, 1, 148 + k - 2, false);
    }
    drawSkinPair(drawSkinUpperCell, joinRects[14], hovered == 14, drawSkinLowerCell, joinRects[15], hovered == 15);
}

void drawBusyLine(const ScreenRect& f, int line)
{
    // The remainder runs from 14 down to 0 as the timer falls, one step per 3 frame units, so the
    // text fades out and jumps back to bright. A timer of 100 gives 33 % 15 = 3 and an alpha of
    // about 0.2.
    setTextColor(0, 1, 0, 0.0667f * ((int)(busyTimer / 3) % 15));
    drawTextCentred(f.left, f.top + 200, f.right, messageLine(line));
}

void drawJoinWait()
{
    setColor(&primitiveColor, 0.2f, 0.2f, 0.7f, 0.7f);
    drawRect(100, 200, 540, 320, 1);
    setTextColor(1, 1, 0, 1);
    drawTextCentred(105, 220, 535, messageLine(152));
    drawTextCentred(105, 244, 535, messageLine(153));
    bool hovered = cursorIn(joinCancelRect);
    drawLabelledButton(joinCancelRect, hovered, 1, 116, false, 0.7f);
}

void drawJoinPanel()
{
    const ScreenRect& f = joinFrame;
    drawTitledPanel(f, 0.8f, 141);
    drawHeadings(f);
    drawRows(f);
    // While a join is pending no rectangle counts as hovered, which also keeps the two scroll
    // cells unlit.
    drawButtons(joiningRoom ? -1 : hoveredRect(joinRects, JOIN_RECTS));
    if (joinPanelBusy())
        drawBusyLine(f, 151);
    drawPanelCorners(f);
    // The wait box and the prompt are drawn last so that they lie over the list and the frame
    // corners.
    if (joiningRoom)
        drawJoinWait();
    if (supportPromptShown)
        drawPrompt(0.3f, 0.1f, 1, 3, 4);
}
