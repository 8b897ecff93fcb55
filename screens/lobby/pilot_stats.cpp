// The online pilot's totals. Until the online lobby is built nothing is
// reported.
#include "screens/lobby/pilot_stats.h"

PilotStats pilotStats;

void sendPilotInfoAfterGame() {}
