#include "screens/lobby/lobby_join.h"

#include "screens/lobby/lobby_screen.h"
#include "screens/multi/join_panel.h"
#include "shell/registry_setting.h"

int onlineLoggedIn;

// The online pilot joins under the account's name; the lobby stays
// connected, for the pilot's report after the game.
void finishLobbyJoin()
{
    finishRoomJoin({&registryGameSetting, registryName, 0, &lobbyPanelState, true});
}
