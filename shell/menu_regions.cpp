/*
 * Fills the menus' hit regions from two tables of four-cornered shapes, laid out around a centre
 * at 0,0. The six-item table serves the main and online lobby menus, the four-item table the LAN
 * lobby and option menus, so changing a corner moves it in both.
 */
#include "shell/menu_regions.h"

MenuRegion mainMenuRegions[6];
MenuRegion lobbyMenuRegions[6];
MenuRegion multiMenuRegions[4];
MenuRegion optionMenuRegions[4];

static const int sixItems[6][4][2] = {
    {{-145, 232}, {-70, 110}, {-122, 50}, {-250, 100}},
    {{-260, 86}, {-127, 40}, {-127, -40}, {-260, -83}},
    {{-255, -100}, {-122, -49}, {-72, -111}, {-145, -230}},
    {{70, 111}, {145, 232}, {255, 103}, {120, 50}},
    {{125, 40}, {262, 86}, {262, -86}, {125, -40}},
    {{120, -50}, {255, -100}, {146, -230}, {70, -111}},
};

static const int fourItems[4][4][2] = {
    {{-155, 231}, {-74, 110}, {-130, 31}, {-270, 66}},
    {{-270, -63}, {-130, -30}, {-75, -112}, {-153, -230}},
    {{73, 112}, {155, 231}, {270, 66}, {130, 31}},
    {{130, -30}, {270, -63}, {155, -230}, {75, -112}},
};

static void fillRegions(MenuRegion* regions, const int (*items)[4][2], int count)
{
    for (int r = 0; r < count; r++) {
        regions[r].count = 4;
        // The fifth point repeats the first (4 % 4 is 0) and closes the outline, while count stays
        // 4. Region 0 of six gets x values -145, -70, -122, -250, -145.
        for (int v = 0; v < 5; v++) {
            regions[r].x[v] = items[r][v % 4][0];
            regions[r].y[v] = items[r][v % 4][1];
        }
    }
}

void initMainMenuRegions()
{
    fillRegions(mainMenuRegions, sixItems, 6);
}

void initLanLobbyRegions()
{
    fillRegions(multiMenuRegions, fourItems, 4);
}

void initOnlineLobbyRegions()
{
    fillRegions(lobbyMenuRegions, sixItems, 6);
}

void initOptionMenuRegions()
{
    fillRegions(optionMenuRegions, fourItems, 4);
}
