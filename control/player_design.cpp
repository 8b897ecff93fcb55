// The own player's design and the design test drive. The design setters
// and the test drive come with the design screens; the team is set here,
// for the playing frame.
#include "control/console.h"

void Console::setPlayerDesignBy(const char*, int, int, int, int, int, int, int, int, int, int, int, int, int) {}

void Console::setPlayerNameBy(const char*) {}

void Console::setPlayerCharacterBy(int) {}

void Console::setPlayerTeamBy(int team)
{
    playerDesign.team = team;
    if (playerSlot != -1)
        stage.setActorTypeTeamBy(playerSlot, team);
}

void Console::setPlayerHeadBy(int) {}

void Console::setPlayerChestBy(int) {}

void Console::setPlayerArmBy(int) {}

void Console::setPlayerLegBy(int) {}

void Console::setPlayerBoosterBy(int) {}

void Console::setPlayerItemBy(int, int) {}

void Console::resetPlayerActorBy(int) {}

void Console::renderPlayerDesignBy(const Vec3&, const Vec3&, const Vec3&, int, int, int) {}

int Console::processTestDriveMode()
{
    return CONSOLE_LEAVE;
}
