// The end of a match (its limits, the count-down and the zone rotation) and
// the leaving of a game.
#include "control/console.h"

#include "foundation/audio/sound_table.h"
#include "network/peer_session.h"
#include "screens/lobby/pilot_stats.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"

static const float endCountdownSeconds = 10;
static const float hostLeaveSeconds = 3;
static const float lostSlotSeconds = 5;
// A guest's count-down starts once the first notice arrives: a repeat sent
// with this much of the host's left lands before any guest's has run out.
static const float endRepeatMargin = 3;

// Only the host and an off-line player judge the limits; the peers hear of
// them through the notices.
void Console::checkMatchLimits()
{
    if (isClient != 0 || gameOver)
        return;
    if (matchFragLimit > 0) {
        bool reached;
        if (stage.teamPlay)
            reached = stage.teamScores[0] >= matchFragLimit || stage.teamScores[1] >= matchFragLimit;
        else
            reached = rankedCount > 0 && stage.actors[rankOrder[0]].kills >= matchFragLimit;
        if (reached) {
            gameOver = 1;
            endCountdown = endCountdownSeconds;
            endedByTime = 0;
            announceFragLimit();
            noticeFragLimit();
            if (playKind == PLAY_SINGLE)
                missionWon = ownSideReachedLimit() ? 1 : 0;
        }
    }
    if (matchTimeLimit > 0 && stage.missionClock >= matchTimeLimit * 60) {
        gameOver = 1;
        endCountdown = endCountdownSeconds;
        endedByTime = 1;
        announceTimeLimit();
        noticeTimeLimit();
    }
}

// A limit notice goes out in one datagram, which a busy guest may lose and
// then never see its match end: the host repeats it with each sync of the
// count-down.
void Console::repeatEndNotice()
{
    if (isClient != 0 || playKind != PLAY_NETWORK || !gameOver || !(endCountdown > endRepeatMargin))
        return;
    if (endedByTime)
        noticeTimeLimit();
    else
        noticeFragLimit();
}

bool Console::ownSideReachedLimit()
{
    Actor* own = ownActor();
    if (!own)
        return false;
    if (!stage.teamPlay)
        return own->kills >= matchFragLimit;
    int ownTeamSlot = getTeamSlotBy(playerDesign.team);
    return (stage.teamScores[0] >= matchFragLimit && ownTeamSlot == 0) ||
           (stage.teamScores[1] >= matchFragLimit && ownTeamSlot == 1);
}

int Console::runEndCountdown()
{
    if (!(endCountdown > 0))
        return 0;
    endCountdown -= frameSeconds;
    if (!(endCountdown < 0))
        return 0;
    stage.removeAllActors();
    views.pitch[currentView] = 0;
    views.yaw[currentView] = 0;
    if (playKind == PLAY_SINGLE && selectedMap + 1 == mapCount) {
        leaving = 1;
        leaveTimer = 0;
        return 0;
    }
    endCountdown = 0;
    gameOver = 0;
    if (gameKind == 2) {
        pilotStats.games++;
        addGameTotals();
    }
    resetScores();
    ownPlace = -1;
    resetMessagesBy(60);
    clearNotices();
    if (playKind == PLAY_NETWORK) {
        if (nextZoneFlag)
            rotateZone();
        else
            stage.missionClock = 0;
    } else if (selectedMap >= currentProfile.progress && missionWon) {
        if (currentProfile.progress == selectedMap)
            currentProfile.progress++;
        rotateZone();
        stage.resetActorSlots();
    } else {
        stage.missionClock = 0;
        cameraEye = stage.singlePlayStartPosition;
        cameraPitch = stage.singlePlayStartAngle1;
        cameraYaw = stage.singlePlayStartAngle2;
    }
    return 1;
}

// The next zone of the map list, wrapping, loads without a new game set-up.
void Console::rotateZone()
{
    if (mapCount <= 0)
        return;
    selectedMap = (selectedMap + 1) % mapCount;
    setZoneNameBy(mapNames[selectedMap]);
    consoleMode = CONSOLE_LOADING;
    framesInMode = 0;
}

void Console::serveMenuRequest(bool menuWasOpen)
{
    if (!controls.menuRequest)
        return;
    if (!menuWasOpen && !leaving) {
        openMenuBy(MENU_MAIN, 3);
        playSoundBy(9, 100);
        controls.menuRequest = 0;
        return;
    }
    controls.menuRequest = 0;
    if (isClient == 1) {
        leaving = 1;
        leaveTimer = 0;
        if (playerSlot != -1)
            noticeLeaveBy(playerSlot);
        return;
    }
    if (leaving)
        return;
    leaving = 1;
    leaveTimer = hostLeaveSeconds;
    if (playKind == PLAY_NETWORK) {
        announceServerEnd();
        noticeServerEnd();
    } else {
        announceUserEnd();
    }
}

void Console::processLeaving()
{
    if (playKind == PLAY_NETWORK && !pnIsSlotAssigned()) {
        lostTimer += frameSeconds;
        if (lostTimer > lostSlotSeconds && !leaving) {
            announceConnectionLost();
            leaving = 1;
            leaveTimer = hostLeaveSeconds;
        }
    }
    if (!leaving)
        return;
    leaveTimer -= frameSeconds;
    if (leaveTimer > 0)
        return;
    if (chatState != 0 && !textEntryActive) {
        chatState = 0;
        readInGameTextBox();
    }
    if (gameKind == 2)
        addGameTotals();
    controls.menuRequest = 1;
}
