#pragma once

#include "foundation/text2d/menu_region.h"

// The hit regions of the 3D menus, filled at the loading screen.
extern MenuRegion mainMenuRegions[6];
extern MenuRegion lobbyMenuRegions[6];
extern MenuRegion multiMenuRegions[4];
extern MenuRegion optionMenuRegions[4];

void initMainMenuRegions();
void initLanLobbyRegions();
void initOnlineLobbyRegions();
void initOptionMenuRegions();
