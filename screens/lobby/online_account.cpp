#include "screens/lobby/online_account.h"

OnlineAccount onlineAccount;

// The lobby screen's camera is its own issue's; until then the return from
// the design screen leaves the camera where the flight ended.
void resetLobbyCamera() {}
