// The online lobby until it is built shows the tunnel and takes no input.
#include "screens/screen_modes.h"

#include "shell/tunnel.h"

void enterLobbyScreen() {}
void drawLobbyScreen() { drawInterfaceBackground(); }
void handleLobbyKeys() {}
void handleLobbyMouse() {}
