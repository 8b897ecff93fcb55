/*
 * Gives front-end screens handlers that change no state: entering does nothing, keys and mouse are
 * ignored, and each draw call paints only the interface background.
 */
#include "screens/screen_modes.h"

#include "shell/tunnel.h"

// The screens that are not built yet show the tunnel and take no input.
void enterMultiScreen() {}
void drawMultiScreen() { drawInterfaceBackground(); }
void handleMultiKeys() {}
void handleMultiMouse() {}

void enterStageSelectScreen() {}
void drawStageSelectScreen() { drawInterfaceBackground(); }
void handleStageSelectKeys() {}
void handleStageSelectMouse() {}

void enterOptionsScreen() {}
void drawOptionsScreen() { drawInterfaceBackground(); }
void handleOptionsKeys() {}
void handleOptionsMouse() {}

// Starts at 0, which is neither of the two entry values, until some caller sets it.
int armEntryMode;
void enterArmScreen() {}
void drawArmScreen() { drawInterfaceBackground(); }
void handleArmKeys() {}
void handleArmMouse() {}

void enterLobbyScreen() {}
void drawLobbyScreen() { drawInterfaceBackground(); }
void handleLobbyKeys() {}
void handleLobbyMouse() {}

void enterMissionScreen() {}
void drawMissionScreen() { drawInterfaceBackground(); }
void handleMissionKeys() {}
void handleMissionMouse() {}

// Only the input handlers are needed here, as screen_modes.h declares no enter or draw function
// for the lounge.
void handleLoungeKeys() {}
void handleLoungeMouse() {}
