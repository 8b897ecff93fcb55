#include "screens/lobby/lobby_join.h"

int onlineLoggedIn;

void finishLobbyJoin() {}
