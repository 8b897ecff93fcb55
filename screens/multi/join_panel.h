#pragma once

#include "foundation/text2d/interface_primitives.h"

#include "shell/settings.h"

struct RoomListEntry;

// The join panel's state: the LAN search, the room-server list, the
// selection's double click and the joins.

extern int lanSearching;
extern float busyTimer; // the LAN search's countdown; also the busy blink
extern int serverListRequested, serverListFilling, serverListMode;
extern float roomFillTimer, roomFillInterval;
extern int lanListShown, serverListShown;
extern int lanConnectionOpen, lobbyInUse, lobbyConnected;
extern int joinLanPending, joinServerPending;
extern int joiningRoom, joiningIndex;
extern int rowClickArmed;
extern float doubleClickTimer; // the pilot select's list keeps its own clicks in it too

enum { JOIN_POLL_MS = 2000, JOIN_TIMER = 888 };
const float doubleClickWindow = 20; // frame units

void resetJoinState(); // the screen's entry
bool joinPanelBusy();

// The busy blink's countdown, a frame of it.
void countDownBusy();
// One frame of a list's fill: `addEntry` moves the next received room once
// `roomFillInterval` has passed, the later ones every 30 frame units.
void fillRoomList(void (*addEntry)());
// A listed room's columns at (left, y), its ping at left + pingX unless
// pingX is negative.
void drawRoomRow(int left, int y, const RoomListEntry& entry, bool selected, int pingX);
// The busy line centred across the panel at its top + 200, blinking.
void drawBusyLine(const ScreenRect& frame, int line);
// The box that waits for the room's host, with its cancel button.
void drawJoinWait();

void startLanSearch(bool byMouse);
void requestServerList(bool byMouse);
void chooseJoin(bool byMouse);
void stopListing(bool byMouse);
void backFromJoin(bool byMouse);
void stepSelectionUp();
void stepSelectionDown();
void cancelServerJoin();
// Held, a step is due every five interface ticks.
bool stepRepeatDue();
// UP and DOWN step the selection, held they repeat.
void roomListKeys();
// A click on a visible row selects it; a second one on the armed row joins.
void clickRoomRow(int row, void (*join)(bool byMouse));
// The support prompt: its first choice opens the support page and quits,
// the second closes it.
void answerSupportPromptByMouse();
void answerSupportPromptByKeys();

void joinLanSessionBy(int index);
void joinServerRoom(int index);
// The poll of a listed room's host for its session (timer 888), once the
// entry's map, type and address were found usable; with searchMustStart a
// search that cannot start says so (message 64).
void startRoomJoin(int index, bool searchMustStart);

// How the screen that polled ends a found join: where the room's limits
// go, the name and colour it joins with, the panel that flies back, and
// whether the lobby connection stays.
struct RoomJoinEnd {
    GameSetting* limits;
    const char* playerName;
    int playerColor;
    int* screenPanelState;
    bool keepLobbyConnection;
};
void finishRoomJoin(const RoomJoinEnd& end);
