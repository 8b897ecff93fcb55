#include "screens/screen_modes.h"

#include "shell/tunnel.h"

// The screens that are not built yet show the tunnel and take no input.
void enterMainMenuScreen() {}
void drawMainMenuScreen() { drawInterfaceBackground(); }
void handleMainMenuKeys() {}
void handleMainMenuMouse() {}

void enterMultiScreen() {}
void drawMultiScreen() { drawInterfaceBackground(); }
void handleMultiKeys() {}
void handleMultiMouse() {}
void drawGameConnectScreen() {}

void enterStageSelectScreen() {}
void drawStageSelectScreen() { drawInterfaceBackground(); }
void handleStageSelectKeys() {}
void handleStageSelectMouse() {}

void enterOptionsScreen() {}
void drawOptionsScreen() { drawInterfaceBackground(); }
void handleOptionsKeys() {}
void handleOptionsMouse() {}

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

void handleLoungeKeys() {}
void handleLoungeMouse() {}
