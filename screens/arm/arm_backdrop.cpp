// The corridor the camera flies through into the design screen and back:
// the main menu's six wall panels at a fixed depth, nothing hovered, in the
// main menu's colours or the online lobby's.
#include "screens/arm/arm_screen.h"

#include "screens/lobby/lobby_screen.h"
#include "screens/main_menu/main_menu.h"
#include "screens/menus/wall_menu.h"
#include "shell/interface_resources.h"

void drawArmBackdrop()
{
    drawWallPanels(mainMenuLayout(-550), -1, true, 0.7f);
    stepMenuHoverGlow();
}

void drawArmBackdropOnline()
{
    drawWallPanels(lobbyMenuLayout(-1650), -1, true, 0.7f);
    stepWallMenuAnimation();
}
