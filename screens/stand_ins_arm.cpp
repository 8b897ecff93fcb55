// The machine design screen until it is built shows the tunnel and takes no input.
#include "screens/screen_modes.h"

#include "shell/tunnel.h"

int armEntryMode;

void enterArmScreen() {}
void drawArmScreen() { drawInterfaceBackground(); }
void handleArmKeys() {}
void handleArmMouse() {}
