/*
 * Copies a launch description into the shell's globals and ends by setting the current and the
 * next interface mode to 9999.
 */
#include "tests/support/game_launch.h"

#include "foundation/platform/bounded_text.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"

void launchGameBy(const GameLaunch& launch)
{
    selectedMap = launch.map;
    playType = launch.playType;
    fragLimit = launch.fragLimit;
    timeLimit = launch.timeLimit;
    nextZoneFlag = launch.nextZone;
    copyBoundedText(roomTitle, sizeof(roomTitle), launch.title);
    // Both flags are written for every kind, so an earlier replay does not carry over.
    autoPlayStarting = launch.kind == LAUNCH_REPLAY;
    autoPlayRequested = launch.kind == LAUNCH_REPLAY;
    switch (launch.kind) {
    case LAUNCH_MISSION:
        gameKind = 3;
        break;
    case LAUNCH_NETWORK_HOST:
    case LAUNCH_NETWORK_CLIENT:
        gameKind = 1;
        sessionRole = launch.kind == LAUNCH_NETWORK_HOST ? 1 : 2;
        break;
    // Other kinds, replays included, leave gameKind and sessionRole as they were.
    default:
        break;
    }
    interfaceMode = nextInterfaceMode = 9999;
}
