/*
 * Hosts a game in one of two ways, both reading serverSetting. A LAN game opens its IPX session at
 * once. A server room is first registered with the room server; runCreatePanel then polls
 * serverReplyResult each frame, and the TCP/IP session opens only when the room is accepted.
 * Either way startHostedGame copies the settings into the game's globals and the panel flies back.
 * hostInProgress keeps a second attempt from starting meanwhile.
 */
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/cd_audio.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/multi/multi_screen.h"
#include "shell/game_start.h"
#include "shell/main_window.h"
#include "shell/status_message.h"

#include <cstring>

void startHostedGame(const GameSetting& setting)
{
    stopCDAudio();
    selectedMap = setting.map;
    playType = setting.type;
    // The copy is as long as roomTitle, so setting.name must be at least that large. The last byte
    // is then forced to zero to end a name that fills it.
    memcpy(roomTitle, setting.name, sizeof(roomTitle));
    roomTitle[sizeof(roomTitle) - 1] = 0;
    nextZoneFlag = setting.customize;
    fragLimit = setting.gameFlag;
    timeLimit = setting.timeFlag;
}

// The session carries the map with the next-zone flag in its high byte.
static int hostSession(int kind, int mapValue)
{
    const GameSetting& s = serverSetting;
    // The session is hosted only if the connection opened. On false the callers close the
    // connection themselves.
    return pnOpenConnectionBy(kind, nullptr) &&
           pnHostSessionBy(s.name, playerSettings.name, mapValue, s.numOfPlayer, s.type, s.gameFlag, s.timeFlag,
                           playerSettings.color);
}

static int lanMapValue()
{
    // The byte casts keep a negative map from spreading into the high byte. Map 5 with customize 1
    // gives 0x105, or 261.
    return (uint8_t)serverSetting.map | (uint8_t)serverSetting.customize << 8;
}

void hostLanGame()
{
    if (hostInProgress)
        return;
    // Pending start and role are set before the session opens, so a failure has to put both back.
    int formerRole = sessionRole;
    gameStartPending = 1;
    sessionRole = 1;
    // Must come before hostSession, which takes the room's values from serverSetting.
    saveRoomSetup();
    if (!hostSession(CONNECTION_IPX, lanMapValue())) {
        hostFailedPromptShown = 1;
        gameStartPending = 0;
        sessionRole = formerRole;
        pnCloseConnection();
        return;
    }
    startHostedGame(serverSetting);
    netGameOrigin = 1;
    hostInProgress = 1;
    panelState = PANEL_FLYING_BACK;
}

// Sets the same game state as a successful hostLanGame but opens no session and leaves
// hostInProgress alone.
void startWithoutSession()
{
    gameStartPending = 1;
    sessionRole = 1;
    startHostedGame(serverSetting);
    panelState = PANEL_FLYING_BACK;
    netGameOrigin = 1;
    hostFailedPromptShown = 0;
}

RoomSettings hostedRoomSettings(const GameSetting& s)
{
    RoomSettings settings;
    // Each setting is taken as an unsigned byte, so a stored -1 becomes 255.
    settings.map = (uint8_t)s.map;
    settings.maxPlayers = (uint8_t)s.numOfPlayer;
    settings.currentPlayers = 1;
    settings.playType = (uint8_t)s.type;
    settings.fragLimit = (uint8_t)s.gameFlag;
    settings.timeLimit = (uint8_t)s.timeFlag;
    settings.nextZone = (uint8_t)s.customize;
    return settings;
}

static void fillRoomRecord()
{
    const GameSetting& s = serverSetting;
    // Starts from a fresh record, so that nothing of an earlier registration is sent along.
    roomRecord = RoomRecord();
    roomRecord.flag = ROOM_FLAG_REGISTER;
    copyBoundedText(roomRecord.name, sizeof(roomRecord.name), s.name);
    copyBoundedText(roomRecord.address, sizeof(roomRecord.address), pnGetLocalAddress());
    roomRecord.settings = hostedRoomSettings(s);
}

bool connectRoomServer()
{
    if (!connectLobbyServerBy(LOBBY_ROOM_CHANNEL)) {
        showStatusMessage(61);
        return false;
    }
    if (!selectLobbySocketBy(LOBBY_ROOM_CHANNEL)) {
        showStatusMessage(62);
        return false;
    }
    return true;
}

void registerServerRoom()
{
    if (hostInProgress)
        return;
    saveRoomSetup();
    if (!connectRoomServer())
        return;
    hostInProgress = 1;
    fillRoomRecord();
    roomReplyPolling = 1;
    // 2 means no reply yet. It is set before the request goes out, so that a result left from an
    // earlier request is not taken for this one's.
    serverReplyResult = 2;
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    netGameOrigin = 2;
}

// Brings the registration back to its idle state; clearing hostInProgress lets the player try
// again.
static void endRegistration()
{
    disconnectLobbyServer();
    roomReplyPolling = 0;
    hostInProgress = 0;
    serverReplyResult = 2;
}

// The room is listed: its session opens on TCP/IP. One that cannot open
// takes the room off the list again, so that no one is sent to it.
static void hostRegisteredRoom()
{
    roomReplyPolling = 0;
    // The map goes alone here, unlike the LAN value: the next-zone flag is listed in the room
    // record's settings instead.
    if (!hostSession(CONNECTION_TCP, (uint8_t)serverSetting.map)) {
        pnCloseConnection();
        endRegistration();
        hostFailedPromptShown = 1;
        return;
    }
    gameStartPending = 1;
    sessionRole = 1;
    panelState = PANEL_FLYING_BACK;
    startHostedGame(serverSetting);
    hostInProgress = 1;
}

// Reply 1 opens the session, 0 ends the registration, and 3 ends it and shows the support prompt.
// Other values, such as the preset 2, leave the polling running.
static void pollRoomReply()
{
    switch (serverReplyResult) {
    case 1: hostRegisteredRoom(); break;
    case 0: endRegistration(); break;
    case 3:
        endRegistration();
        supportPromptShown = 1;
        break;
    default: break;
    }
}

void runCreatePanel()
{
    if (roomReplyPolling)
        pollRoomReply();
}

void saveAndQuit()
{
    pnCloseConnection();
    panelState = PANEL_FLYING_BACK;
    saveRoomSetup();
    requestExit(3);
}
