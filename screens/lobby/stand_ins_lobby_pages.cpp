// The room list, create and ranking pages until they are built.
#include "screens/lobby/lobby_pages.h"

#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_screen.h"

// The three openers select their page in lobbyPage and set lobbyPanelState to 1; the run, key and
// mouse handlers have empty bodies, so a page neither draws nor reacts through them.
void openRoomListPage() { lobbyPage = LOBBY_PAGE_ROOMS; lobbyPanelState = 1; }
void runRoomListPage() {}
void handleRoomListKeys() {}
void handleRoomListMouse() {}
void openCreateRoomPage() { lobbyPage = LOBBY_PAGE_CREATE; lobbyPanelState = 1; }
void runCreateRoomPage() {}
void handleCreateRoomKeys() {}
void handleCreateRoomMouse() {}
void openRankingPage() { lobbyPage = LOBBY_PAGE_RANKING; lobbyPanelState = 1; }
void runRankingPage() {}
void handleRankingKeys() {}
void handleRankingMouse() {}
