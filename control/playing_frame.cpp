// The update of one playing frame: the own slot, entering the battle, the
// network, the world, kills, ranking, sending, the end of the match, the
// camera and the chat, in that order.
#include "control/console.h"

#include "foundation/audio/sound_table.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "network/peer_session.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/text_entry.h"

#include <algorithm>

// Sends of the notice block per frame: one per kind.
enum { NOTICE_KIND_COUNT = 9 };
// Advances the game by one frame, or, while nothing is loaded, runs the wait that leads to
// loading. Control goes from the own slot and battle entry through steering to received packets,
// then the world, and only then to sending, so the state sent is the one just computed.
// `playerSlot` stays -1 until a slot is known, and the sending and chat steps are skipped until
// then. A packet can switch `consoleMode` to loading, which ends the frame at once. The timers
// count in seconds by `frameSeconds`, which processPlayingMode sets beforehand.
static const float zoneWaitLimit = 10;
static const float slotWaitLimit = 5;
static const float stateSendInterval = 0.05f;

void Console::processPlayingBy()
{
    if (!loaded) {
        processPreparationFrame();
        return;
    }
    if (controls.helpKey)
        helpShown = !helpShown;
    // The key that closes the help must do nothing else: a request still set after the frame makes
    // processPlayingMode leave the game.
    if (helpShown && (controls.menuRequest || controls.firePressed)) {
        helpShown = 0;
        controls.menuRequest = 0;
    }
    // Taken before processMenuBy, so serveMenuRequest is told the state at the start of the frame,
    // whatever the menu did since.
    bool menuWasOpen = menuOpen;
    if (menuOpen)
        processMenuBy();
    serveMenuRequest(menuWasOpen);
    takeOwnSlot();
    enterBattle();
    if (joinRequested)
        spawnPlayer();
    if (playKind == PLAY_SINGLE)
        respawnMissionActors();
    stage.setViewActorBy(cameraFollowsActor && currentView == 1 ? playerSlot : -1);
    steerBy();
    // The field of view moves 180 a second within 10..60, so a full zoom takes 50 / 180, about
    // 0.28 seconds, at any frame rate.
    if (controls.zoom)
        setFieldOfViewBy(std::max(getFieldOfView() - frameSeconds * 180, 10.0f));
    else
        setFieldOfViewBy(std::min(getFieldOfView() + frameSeconds * 180, 60.0f));
    drainNetwork();
    if (consoleMode == CONSOLE_LOADING)
        return;
    // An open menu halts the world except in network play, where the match goes on behind it.
    if (!(menuOpen && playKind != PLAY_NETWORK))
        updateWorld();
    postKillNotices();
    ageMessagesBy(frameSeconds);
    if (controls.score)
        logShowTime = 5;
    Actor* own = ownActor();
    if (ownActorAlive() && own->pickupTime == 0)
        setCenterMessageBy(own->pickupText);
    updateRankingIfChanged();
    if (recording)
        recordClock += frameSeconds;
    if (playerSlot != -1)
        sendOwnState();
    if (runEndCountdown())
        return;
    checkMatchLimits();
    // Placed after updateWorld, so the camera can follow where the actors are now and not where
    // they were a frame ago.
    placeCamera();
    stage.setCameraBy(cameraEye, cameraDir, cameraUp, getFieldOfView(), getWindowWidth(), getWindowHeight(),
                      getNearPlane(), getFarPlane(), frameSeconds);
    stage.setDepthLevelBy(stage.renderingDistance);
    if (playerSlot != -1)
        processChat();
    if (gameKind == 2) {
        onlineReportTimer -= frameSeconds;
        if (onlineReportTimer < 0) {
            addGameTotals();
            onlineReportTimer = 300;
        }
    }
    processLeaving();
    framesInMode++;
}

// Before loading: the zone is named and loading starts, or a client waits
// for the host's sync to name it.
void Console::processPreparationFrame()
{
    if (selectedMap != -1) {
        if (selectedMap >= 0 && selectedMap < mapCount)
            setZoneNameBy(mapNames[selectedMap]);
        consoleMode = CONSOLE_LOADING;
        // Zero marks a mode's first frame; processPlayingMode tests for it to run its own start.
        framesInMode = 0;
        return;
    }
    drainNetwork();
    if (consoleMode == CONSOLE_LOADING)
        return;
    // Counting this frame keeps startPlaying from running again, which would call prepareGame and
    // reset the wait timers below.
    framesInMode++;
    // Two waits in turn: up to 5 seconds for a slot, then up to 10 for the zone. Either running
    // out sets `menuRequest`, which processPlayingMode turns into leaving.
    if (!pnIsSlotAssigned()) {
        lostTimer += frameSeconds;
        if (lostTimer > slotWaitLimit)
            controls.menuRequest = 1;
        return;
    }
    // A slot but no zone: the host may never sync. The player can leave,
    // and a silent host ends the game as a lost connection.
    if (isVirtualKeyPressed(27))
        controls.menuRequest = 1;
    zoneWaitTimer += frameSeconds;
    if (zoneWaitTimer > zoneWaitLimit) {
        announceConnectionLost();
        controls.menuRequest = 1;
    }
}

// Takes effect for a client whose session has just assigned a slot. The host and single play have
// slot 0 from prepareGame and return at once.
void Console::takeOwnSlot()
{
    if (playerSlot != -1 || !pnIsSlotAssigned())
        return;
    int slot = pnGetOwnSlot();
    // The slot indexes the actor tables, so one out of range is refused. `playerSlot` stays -1 and
    // the next frame asks again.
    if (slot < 0 || slot >= PLAYER_SLOT_COUNT)
        return;
    playerSlot = slot;
    stage.setActorTypeNameBy(slot, playerDesign.name);
    stage.resetActorStatsBy(slot);
    copyBoundedText(stage.actors[slot].name, sizeof(stage.actors[slot].name), playerDesign.name);
    announceConnectBy(slot);
    noticeJoinBy(slot, stage.actorTypes[slot].name);
    sendNotice();
}

// Fire, or a choice already made in `joinChosen`, asks to enter. If the team allows it,
// `joinRequested` is set and processPlayingBy spawns the player in the same frame; otherwise the
// team menu opens.
void Console::enterBattle()
{
    Actor* own = ownActor();
    if (!own || own->inUse || gameOver)
        return;
    if (!controls.firePressed && !joinChosen)
        return;
    int team = playerDesign.team;
    if (!stage.teamPlay || (team >= 0 && getTeamSlotBy(team) != -1)) {
        // Reached with a negative team only without team play. The slot number then serves as the
        // team, so slot 3 gets team 3 and players in different slots do not share one.
        if (team < 0) {
            setPlayerTeamBy(playerSlot);
            announceJoinBy(playerSlot, playerDesign.team);
            noticeTeamJoinBy(playerSlot, playerDesign.team, stage.actorTypes[playerSlot].name);
        }
        joinRequested = 1;
    } else {
        openMenuBy(MENU_TEAM, 0);
    }
    joinChosen = 0;
}

void Console::drainNetwork()
{
    MessageCounters& counters = messageCounters;
    // The previous frame's counts are added to the running second before they are cleared;
    // processPlayingMode turns the sums into rates.
    counters.sentThisSecond += counters.sentThisFrame;
    counters.receivedThisSecond += counters.receivedThisFrame;
    counters.sentThisFrame = counters.receivedThisFrame = 0;
    uint8_t buffer[PEER_SLOT_PAYLOAD_SIZE];
    for (;;) {
        pnPollMessages();
        int slot = 0, size = 0;
        if (!pnReceivePacketData(&slot, &size, buffer))
            break;
        // A size that does not fit the buffer drops this packet alone, and the loop goes on to the
        // next.
        if (size < 0 || size > (int)sizeof(buffer))
            continue;
        processGameMessageBy(slot, size, buffer);
        counters.receivedThisFrame++;
        // The host's sync named another zone: the rest waits for it.
        if (consoleMode == CONSOLE_LOADING)
            break;
    }
}

void Console::updateWorld()
{
    stage.processClocksBy(frameSeconds);
    stage.processActorsBy(frameSeconds);
    // Cleared before updateBullets, so no earlier bullet moves or hits once the match is over or
    // the player is leaving.
    if (gameOver || leaving)
        stage.resetBullets();
    stage.updateBullets(frameSeconds);
    stage.updateEffects(frameSeconds);
    stage.processItemStateBy(frameSeconds);
    stage.updateLightFactors();
    stage.processObjectsBy(frameSeconds);
    stage.processSceneBy(frameSeconds);
}

void Console::postKillNotices()
{
    for (int slot = 0; slot < stage.actorCount; slot++) {
        Actor& actor = stage.actors[slot];
        if (!actor.inUse || actor.destroyed != 1)
            continue;
        announceKillBy(slot, actor.lastAttacker);
        // The flag is spent here, so one destruction is announced once and not in each following
        // frame.
        actor.destroyed = 0;
    }
}

void Console::updateRankingIfChanged()
{
    if (stage.teamChanged != 1)
        return;
    int placeBefore = ownPlace;
    updateRanking();
    // Only a climb counts: going from place 2 to 1 plays the sound, while coming from -1, no place
    // yet, does not.
    if (pnIsSlotActive(playerSlot) && placeBefore > 1 && ownPlace == 1)
        playSoundBy(15, 100);
    stage.teamChanged = 0;
}

void Console::sendOwnState()
{
    syncTimer -= frameSeconds;
    if (!(syncTimer > 0)) {
        slotSendFlags[playerSlot].syncDue = 1;
        syncTimer = 3;
        repeatEndNotice();
    }
    // Ends as soon as nothing is dirty. The bound of ten rounds keeps a notice that stays dirty
    // from holding up the frame.
    for (int i = 0; i < NOTICE_KIND_COUNT + 1 && notices.dirty; i++)
        sendNotice();
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
        if (slotSendFlags[slot].syncDue)
            sendSyncBy(slot);
        if (slotSendFlags[slot].designDue)
            sendDesignBy(slot);
        const Actor& actor = stage.actors[slot];
        // Only actors controlled by this machine are sent; `controller` holds the slot of the
        // machine in charge.
        if (!pnIsSlotActive(slot) || !actor.inUse || actor.controller != playerSlot)
            continue;
        if (stateSendTimer > stateSendInterval || actor.fireStart == 1 || actor.pickupTime == 0) {
            sendActorStateBy(slot);
            // Cancels the addition after the loop, so the next frame starts from 0. At 0.02
            // seconds a frame the checks see 0, 0.02, 0.04 and 0.06, and the fourth sends. A shot
            // or a fresh pickup does not wait for this.
            stateSendTimer = -frameSeconds;
        }
    }
    stateSendTimer += frameSeconds;
}

void Console::processChat()
{
    Actor& own = stage.actors[playerSlot];
    // A chat state without an active text entry means the typing has ended, so the line is
    // collected now. State 1 is open chat and 2 is team chat; an empty line is dropped.
    if (chatState != 0 && !textEntryActive) {
        int team = chatState == 2 ? playerDesign.team : -1;
        bool open = chatState == 1;
        chatState = 0;
        readInGameTextBox();
        if (inGameTextLine[0]) {
            // Only open chat is searched for cheat codes, and a line that matches one is announced
            // as a cheat instead of being posted as chat.
            int cheat = open ? findCheatCodeBy(playerSlot, inGameTextLine) : -1;
            if (cheat == -1) {
                addChatMessageBy(playerSlot, inGameTextLine, team);
                noticeChatBy(playerSlot, inGameTextLine, team);
            } else {
                announceCheatBy(playerSlot, cheat);
                noticeCheatBy(playerSlot, cheat);
            }
        }
        own.talkState = 0;
    } else if (chatState == 0 && (controls.talk || controls.teamTalk)) {
        chatState = controls.talk ? 1 : 2;
        openInGameTextBox(0, 0, 56);
        own.talkState = chatState;
    }
    // Renewed in each frame of typing, so it runs out one second after the chat closes.
    if (chatState != 0)
        chatTimer = 1;
}
