// The multiplayer screen until it is built shows the tunnel and takes no input.
#include "screens/screen_modes.h"

#include "shell/tunnel.h"

void enterMultiScreen() {}
void drawMultiScreen() { drawInterfaceBackground(); }
void handleMultiKeys() {}
void handleMultiMouse() {}
void handleLoungeKeys() {}
void handleLoungeMouse() {}
