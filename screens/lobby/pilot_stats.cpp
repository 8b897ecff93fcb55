/*
 * Copies the pilot's figures into the request record and sends it as request 17, unless the
 * registry name is empty.
 */
#include "screens/lobby/pilot_stats.h"

#include "network/lobby_client.h"
#include "screens/lobby/lobby_account.h"
#include "shell/registry_setting.h"

PilotStats pilotStats;

void sendPilotInfoAfterGame()
{
    takeFieldText(pilotStats.name, sizeof(pilotStats.name), registryName);
    if (!pilotStats.name[0])
        return;
    // Starting from a fresh record keeps values of an earlier send out of this one.
    pilotInfoRecord = PilotInfoRecord();
    takeFieldText(pilotInfoRecord.account, sizeof(pilotInfoRecord.account), pilotStats.name);
    pilotInfoRecord.games = pilotStats.games;
    pilotInfoRecord.kills = pilotStats.kills;
    pilotInfoRecord.deaths = pilotStats.deaths;
    pilotInfoRecord.score = pilotStats.score;
    pilotInfoRecord.rankClass = getRankClassBy(pilotStats.score);
    sendLobbyRequestBy(17, LOBBY_ONLINE_CHANNEL);
}
