#pragma once

// Starts a game of any play kind without the menus: the game set-up a menu
// leaves behind, then mode 9999, whose enter handler starts the game in the
// next frame of the shell (as a menu's transition ends).

enum { LAUNCH_MISSION = 0, LAUNCH_NETWORK_HOST = 1, LAUNCH_NETWORK_CLIENT = 2, LAUNCH_REPLAY = 3 };

struct GameLaunch {
    int kind = LAUNCH_MISSION;
    int map = 0; // index into the map list
    int playType = 0;
    int fragLimit = 0;
    int timeLimit = 0; // minutes
    int nextZone = 0;
    const char* title = "test game";
};

void launchGameBy(const GameLaunch& launch);
