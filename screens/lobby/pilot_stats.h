#pragma once

#include <cstdint>

// The online pilot's totals: the game adds to them and the lobby reports
// them to its server.
struct PilotStats {
    char name[30] = {};
    uint8_t level = 0;
    int32_t score = 0;
    int32_t games = 0;
    int32_t kills = 0;
    int32_t deaths = 0;
};

extern PilotStats pilotStats;

// Reports the totals to the online server after a game and with the
// periodic report of an online match.
void sendPilotInfoAfterGame();
