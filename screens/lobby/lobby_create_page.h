#pragma once

#include "foundation/text2d/interface_primitives.h"

// The online create page: the room's settings in `lobbyRoomSetup`, its
// registration (request 18) and, once the server lists it, the hosted game.

enum { LOBBY_CREATE_RECTS = 12 }; // fields 0..6, create, back, preview, previous and next map
enum { LOBBY_CREATE_BUTTON = 7, LOBBY_CREATE_BACK_BUTTON = 8, LOBBY_MAP_PREVIEW = 9, LOBBY_PREVIOUS_MAP = 10,
       LOBBY_NEXT_MAP = 11 };

extern ScreenRect lobbyCreateRects[LOBBY_CREATE_RECTS];

void updateCreateRoomPage(); // a frame's logic, without the drawing
void sendCreateRoom();
