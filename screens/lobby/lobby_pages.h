#pragma once

// The lobby's room list (1), create (2) and ranking (4) pages. Each opens
// from the menu (setting `lobbyPage` and the camera's flight); its run step
// is the page's logic and drawing, called each frame once the camera has
// arrived and the frame's opening has ended.

void openRoomListPage();
void runRoomListPage();
void handleRoomListKeys();
void handleRoomListMouse();

void openCreateRoomPage();
void runCreateRoomPage();
void handleCreateRoomKeys();
void handleCreateRoomMouse();

void openRankingPage();
void runRankingPage();
void handleRankingKeys();
void handleRankingMouse();
