#include "screens/screen_modes.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "shell/main_window.h"
#include "shell/tunnel.h"

// The screens that are not built yet show the tunnel and take no input; the
// pilot select lets the player leave with ESCAPE.
int endingActive;

void enterPilotSelectScreen() {}
void drawPilotSelectScreen() { drawInterfaceBackground(); }
void handlePilotSelectKeys()
{
    if (isKeyPressed(keyEscape))
        requestExit(0);
}
void handlePilotSelectMouse() {}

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
