#pragma once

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

void startLanSearch(bool byMouse);
void requestServerList(bool byMouse);
void chooseJoin(bool byMouse);
void stopListing(bool byMouse);
void backFromJoin(bool byMouse);
void stepSelectionUp();
void stepSelectionDown();
void cancelServerJoin();

void joinLanSessionBy(int index);
void joinServerRoom(int index);
