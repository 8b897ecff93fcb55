// The corridor the camera flies through into the design screen and back:
// the main menu's six wall panels at a fixed depth, nothing hovered, in the
// main menu's colours or the online lobby's.
#include "screens/arm/arm_screen.h"

#include "screens/main_menu/main_menu.h"
#include "screens/menus/wall_menu.h"
#include "shell/interface_resources.h"

void drawArmBackdrop()
{
    drawWallPanels(mainMenuLayout(-550), -1, true, 0.7f);
    stepMenuHoverGlow();
}

static WallMenuLayout onlineCorridorLayout()
{
    WallMenuLayout layout = mainMenuLayout(-1650);
    layout.label = menuPictures[3]; // "iftex/laddermenu01"
    const float base[3] = {0.7f, 0, 0.7f}, strip[4] = {1, 0.1f, 0.1f, 0.7f};
    for (int i = 0; i < 3; i++)
        layout.baseColor[i] = base[i];
    for (int i = 0; i < 4; i++)
        layout.stripColor[i] = strip[i];
    return layout;
}

// The lobby's lit layer ("iftex/laddermenu02") would be drawn fully
// transparent here, so it is left out.
void drawArmBackdropOnline()
{
    drawWallPanels(onlineCorridorLayout(), -1, true, 0.7f);
    stepWallMenuAnimation();
}
