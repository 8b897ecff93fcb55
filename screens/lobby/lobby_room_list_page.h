#pragma once

#include "foundation/text2d/interface_primitives.h"

// The online room list page: it shares the multiplayer screen's room list
// and list state and keeps its own request flags.

enum { LOBBY_ROOM_BUTTONS = 4, LOBBY_ROOM_RECTS = 15 }; // buttons, nine rows, the two scroll cells
enum { LOBBY_JOIN_BUTTON = 0, LOBBY_REFRESH_BUTTON = 1, LOBBY_STOP_BUTTON = 2, LOBBY_ROOMS_BACK_BUTTON = 3,
       LOBBY_FIRST_ROW = 4, LOBBY_SCROLL_UP = 13, LOBBY_SCROLL_DOWN = 14 };

extern int onlineListRequested, onlineListFilling, onlineListShown, onlineJoinPending;
extern ScreenRect lobbyRoomRects[LOBBY_ROOM_RECTS];

void updateRoomListPage(); // a frame's logic, without the drawing
void requestRoomList(); // request 19
void addRoomListEntry(); // the next received online room into the list
void joinLobbyRoom(int index);
