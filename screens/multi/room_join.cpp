/*
 * Joins a listed game, either a LAN session or a room from the server. A LAN entry already holds
 * its session reference and is joined in one call. A room's host must first be asked for its
 * session: startRoomJoin opens the connection and starts the timer, and finishRoomJoin joins once
 * joinFoundSession is there or reports that the search was given up. Both ways end in
 * startJoinedGame, which copies the entry into the game's globals.
 */
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/message_queue.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/lobby/lobby_join.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/game_start.h"
#include "shell/main_window.h"
#include "shell/status_message.h"

#include <cstring>

// The joined room's limits become the player's own room settings too.
static void keepRoomLimits(const RoomListEntry& entry)
{
    serverSetting.gameFlag = roomSetup.gameFlag = entry.fragLimit;
    serverSetting.timeFlag = roomSetup.timeFlag = entry.timeLimit;
}

// The caller passes its own screen's panel state, so that screens other than this one can finish a
// join here. Role 2 marks the joining side; a host has 1.
static void startJoinedGame(const RoomListEntry& entry, int* screenPanelState)
{
    stopCDAudio();
    selectedMap = entry.map;
    nextZoneFlag = entry.nextZone;
    // Copies as many bytes as roomTitle holds, so roomTitle must not be larger than the entry's
    // 32-byte name.
    memcpy(roomTitle, entry.name, sizeof(roomTitle));
    playType = entry.playType;
    fragLimit = entry.fragLimit;
    timeLimit = entry.timeLimit;
    *screenPanelState = PANEL_FLYING_BACK;
    gameStartPending = 1;
    sessionRole = 2;
}

static bool validIndex(int index)
{
    return index >= 0 && index < roomListCount;
}

void joinLanSessionBy(int index)
{
    if (!validIndex(index))
        return;
    const RoomListEntry& entry = roomList[index];
    // Map and play type came from another machine and will index tables, so they are checked
    // before anything is joined.
    if (!roomEntryPlayable(entry)) {
        showStatusMessage(53);
        return;
    }
    keepRoomLimits(entry);
    // The list row doubles as the session's index, which is why fillLanSessionList keeps a row
    // even for a missing session.
    int result = pnJoinSessionBy(index, entry.sessionRef, playerSettings.name, playerSettings.color);
    if (result != JOIN_DONE) {
        showStatusMessage(result == JOIN_FULL ? 54 : 53);
        return;
    }
    startJoinedGame(entry, &panelState);
    joiningRoom = 0;
}

// The room's host is asked for its session every two seconds (timer 888)
// until it answers or 30 asks went unanswered.
void startRoomJoin(int index, bool searchMustStart)
{
    if (!validIndex(index))
        return;
    const RoomListEntry& entry = roomList[index];
    if (!roomEntryPlayable(entry)) {
        showStatusMessage(66);
        return;
    }
    // The address is checked first, so that a malformed one never reaches the connection call.
    if (!roomEntryAddressValid(entry) || !pnOpenConnectionBy(CONNECTION_TCP, entry.address)) {
        showStatusMessage(63);
        pnCloseConnection();
        return;
    }
    joiningIndex = index;
    // The search is started in either case; its failure ends the join only when the caller asks
    // for that. joinServerRoom passes false and goes on to the timer.
    if (!pnEnumSessions() && searchMustStart) {
        showStatusMessage(64);
        pnCloseConnection();
        return;
    }
    // The counters and flags of an earlier join are cleared before the timer starts.
    joinPollCount = 0;
    joiningRoom = 1;
    joinGivenUp = 0;
    joinFound = 0;
    setTimer(JOIN_TIMER, JOIN_POLL_MS);
}

void joinServerRoom(int index)
{
    // An open LAN connection is given up only for an entry that can be played. Otherwise it stays,
    // and startRoomJoin turns the entry down.
    if (lanConnectionOpen && validIndex(index) && roomEntryPlayable(roomList[index]))
        pnCloseConnection();
    startRoomJoin(index, false);
}

static void finishFoundJoin(const RoomJoinEnd& end)
{
    RoomListEntry& entry = roomList[joiningIndex];
    // A server room is listed without a session reference, so the one just found is filled in
    // before the join uses it.
    entry.sessionRef = joinFoundSession->instance;
    end.limits->gameFlag = entry.fragLimit;
    end.limits->timeFlag = entry.timeLimit;
    int result = pnJoinSessionBy(0, entry.sessionRef, end.playerName, end.playerColor);
    if (result == JOIN_DONE) {
        startJoinedGame(entry, end.screenPanelState);
        if (!end.keepLobbyConnection)
            disconnectLobbyServer();
    } else {
        showStatusMessage(result == JOIN_FULL ? 67 : 66);
        pnCloseConnection();
    }
    joinPollCount = 0;
    joinFound = 0;
}

void finishRoomJoin(const RoomJoinEnd& end)
{
    // Also guards finishFoundJoin, which uses joinFoundSession and joiningIndex unchecked.
    if (joinGivenUp || !joinFoundSession || !validIndex(joiningIndex)) {
        joinPollCount = 0;
        joinGivenUp = 0;
        pnCloseConnection();
        showStatusMessage(68);
    } else {
        finishFoundJoin(end);
    }
    joiningRoom = 0;
}

void finishMultiJoin()
{
    finishRoomJoin({&serverSetting, playerSettings.name, playerSettings.color, &panelState, false});
}

void cancelServerJoin()
{
    joinPollCount = 0;
    joinGivenUp = 0;
    pnCloseConnection();
    joiningRoom = 0;
    killTimer(JOIN_TIMER);
}
