// The playing mode's frame and its first frames: the preparation before
// loading and the start of play after it.
#include "control/console.h"

#include "foundation/audio/sound_table.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/file_utils.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/music_stream.h"
#include "network/peer_session.h"
#include "screens/lobby/pilot_stats.h"
#include "shell/game_start.h"
#include "shell/pilot_profiles.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/text_entry.h"

#include <cstdio>

// Runs a frame of the playing mode in the order controls, game step, picture, and returns the mode
// to go on with. On frame 0 it first sets up: before loading, prepareGame takes over the front
// end's choices and settles the own slot; after loading, startLoadedGame resets clocks, camera,
// scores and chat. The clocks are advanced before the game step, which relies on `frameSeconds`. A
// menu request still set at the end overrides `consoleMode` and leaves the game.
int Console::processPlayingMode()
{
    if (framesInMode == 0)
        startPlaying();
    frameSeconds = frameTimer.getFrameTime();
    bool secondEnds = playSecondFraction + frameSeconds > 1;
    playSecondFraction += frameSeconds;
    messageCounters.secondLength += frameSeconds;
    logShowTime -= frameSeconds;
    messageLog.centerTimer -= frameSeconds;
    chatTimer -= frameSeconds;
    if (secondEnds) {
        // A slow frame can span several seconds: a fraction of 0.7 plus 1.6 makes 2.3, so 2 are
        // counted and 0.3 is carried over.
        int whole = (int)playSecondFraction;
        playSeconds += whole;
        playSecondFraction -= (float)whole;
        MessageCounters& counters = messageCounters;
        bool measured = counters.secondLength > 0;
        // Divided by the time really measured, since the period overshoots a second: 46 messages
        // in 1.15 seconds give 40.
        counters.sentPerSecond = measured ? counters.sentThisSecond / counters.secondLength : 0;
        counters.receivedPerSecond = measured ? counters.receivedThisSecond / counters.secondLength : 0;
        counters.secondLength = 0;
        counters.sentThisSecond = counters.receivedThisSecond = 0;
    }
    if (playSeconds % 5 == 0 && getCDAudioState() == 2)
        replayCDTrack();
    processControlBy();
    processPlayingBy();
    renderPlayingBy();
    if (controls.menuRequest) {
        stopCDAudio();
        return CONSOLE_LEAVE;
    }
    return consoleMode;
}

void Console::startPlaying()
{
    if (loaded)
        startLoadedGame();
    else
        prepareGame();
}

// The own design as the front end left it: hand weapons from the third
// entry of the weapon list, the shoulder weapons from its first two.
static void takeFrontEndDesign(PlayerDesign& design)
{
    copyBoundedText(design.name, sizeof(design.name), playerName);
    design.character = currentProfile.face;
    // No team is carried over from the front end; enterBattle later assigns one or opens the team
    // menu.
    design.team = -1;
    bool online = gameKind == 2;
    design.lobbyLevel = online ? pilotStats.level : 0;
    design.lobbyScore = online ? pilotStats.score : 0;
    design.head = designParts[0];
    design.chest = designParts[1];
    design.arm = designParts[2];
    design.leg = designParts[3];
    design.booster = designParts[4];
    for (int i = 0; i < 4; i++)
        design.items[i] = designWeapons[i + 2];
    design.items[4] = designWeapons[0];
    design.items[5] = designWeapons[1];
    for (int part = 0; part < DESIGN_PAINT_PARTS; part++)
        for (int c = 0; c < 2; c++) {
            // Each row holds two colours of three values: colour 0 at 0, 1, 2 and colour 1 at 3,
            // 4, 5, in the order hue, first factor, second factor.
            design.hue[part][c] = designColors[part][3 * c];
            design.factor1[part][c] = designColors[part][3 * c + 1];
            design.factor2[part][c] = designColors[part][3 * c + 2];
        }
}

// Slot 0's type and actor named after the own design.
static void nameOwnSlot(Stage& stage, int slot, const char* name)
{
    stage.setActorTypeNameBy(slot, name);
    stage.resetActorStatsBy(slot);
    copyBoundedText(stage.actors[slot].name, sizeof(stage.actors[slot].name), name);
}

void Console::prepareGame()
{
    stage.setPlayTypeBy(playType);
    matchFragLimit = fragLimit;
    matchTimeLimit = timeLimit;
    takeFrontEndDesign(playerDesign);
    if (playKind == PLAY_NETWORK) {
        if (isClient) {
            pnResetPacketState(0);
            // A client starts with neither slot nor map. takeOwnSlot fills in the first, and
            // processPreparationFrame waits until the second is no longer -1.
            playerSlot = -1;
            selectedMap = -1;
        } else {
            pnResetPacketState(1);
            playerSlot = 0;
            nameOwnSlot(stage, 0, playerDesign.name);
        }
        stateSendTimer = 0;
        messageCounters = MessageCounters{};
    } else {
        playerSlot = 0;
        stage.setActorTypeNameBy(0, playerDesign.name);
        stage.playerActor = 0;
        nextZoneFlag = 1;
    }
    lostTimer = 0;
    missionWon = 0;
    zoneWaitTimer = 0;
    if (gameKind == 2) {
        // The first periodic addGameTotals comes after 300 seconds of play, while the game itself
        // is counted here, before loading.
        onlineReportTimer = 300;
        pilotStats.games++;
    }
}

void Console::startLoadedGame()
{
    playSeconds = 0;
    playSecondFraction = 0;
    syncTimer = 3;
    cameraEye = stage.singlePlayStartPosition;
    cameraPitch = stage.singlePlayStartAngle1;
    cameraYaw = stage.singlePlayStartAngle2;
    views = viewPresets;
    currentView = 1;
    selectedView = 1;
    cameraFollowsActor = 0;
    // The result is dropped on purpose: the call closes the interval that spans loading, so the
    // first frame's time does not include it.
    frameTimer.getFrameTime();
    setCursorPosition(getWindowWidth() / 2, getWindowHeight() / 2);
    setSoundVolumeBy(soundSettings.effectVolume);
    setCDVolumeBy(soundSettings.musicVolume);
    char stem[ZONE_STEM_SIZE];
    getFileNameFrom(zoneStem, stem);
    // The 16 extra bytes cover the folder with its separator (6) and the extension (4), so a
    // full-length stem still fits.
    char music[ZONE_STEM_SIZE + 16];
    snprintf(music, sizeof(music), "Music\\%s.mp3", stem);
    playMusic(music);
    designApplied = 0;
    joinChosen = 0;
    // Must precede resetScores, which ends by ranking the players and stores the own place anew.
    ownPlace = -1;
    resetScores();
    resetMessagesBy(60);
    chatState = 0;
    if (textEntryActive)
        readInGameTextBox();
    chatTimer = 0;
    leaving = 0;
    leaveTimer = 0;
    initTeamSlots();
    logShowTime = 0;
}

void Console::addGameTotals()
{
    Actor* actor = ownActor();
    if (!actor)
        return;
    // Only the gain since the last call is added: 7 kills with 5 saved add 2. Saving the current
    // values afterwards lets this run repeatedly during a match without counting anything twice.
    pilotStats.kills += actor->kills - actor->savedKills;
    pilotStats.deaths += actor->deaths - actor->savedDeaths;
    pilotStats.score += actor->points - actor->savedPoints;
    actor->savedKills = actor->kills;
    actor->savedDeaths = actor->deaths;
    actor->savedPoints = actor->points;
    // While leaving, the totals are still added but not sent from here.
    if (!leaving)
        sendPilotInfoAfterGame();
}
