// The stage select and mission screens until they are built show the
// tunnel and take no input.
#include "screens/screen_modes.h"

#include "shell/tunnel.h"

void enterStageSelectScreen() {}
void drawStageSelectScreen() { drawInterfaceBackground(); }
void handleStageSelectKeys() {}
void handleStageSelectMouse() {}
void enterMissionScreen() {}
void drawMissionScreen() { drawInterfaceBackground(); }
void handleMissionKeys() {}
void handleMissionMouse() {}
