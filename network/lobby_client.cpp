/*
 * Opens and closes the TCP connections to the room and online servers and reports the hosted
 * game's player count over them. Connecting looks up the channel's address, resets the tables,
 * buffers and both sockets, and then connects; selectLobbySocketBy can ask for notices only after
 * that. There are two ways out: disconnectLobbyServer sends farewells and may block, while
 * abortLobbyConnection closes at once. Both empty the request bodies and reply buffers and set
 * lobbyState and pendingReplyType to 0.
 */
#include "network/lobby_client.h"

#include "foundation/platform/message_queue.h"
#include "foundation/platform/network_settings.h"
#include "foundation/platform/peer_socket.h"
#include "network/peer_session.h"
#include "network/ping_service.h"
#include "network/trace_log.h"

#include <arpa/inet.h>
#include <cstring>
#include <sys/socket.h>
#include <chrono>
#include <thread>

// A negative value means closed. 0 is a valid descriptor, so the tests are "< 0" and ">= 0", not
// truth tests.
int roomServerSocket = -1, onlineServerSocket = -1;
int lobbyState, pendingReplyType;
int lobbyReportOff, onlineReportOff;
int lobbyFarewellPauseMs = 1000;

int* lobbySocketOf(int channel)
{
    return channel == LOBBY_ROOM_CHANNEL ? &roomServerSocket : channel == LOBBY_ONLINE_CHANNEL ? &onlineServerSocket : nullptr;
}

// Whatever the server still sends is dropped, so the close is orderly and
// the farewell is not cut off by a reset.
static void closeLobbySocket(int* socket)
{
    if (*socket < 0)
        return;
    cancelSocketNotices(*socket);
    shutdown(*socket, SHUT_WR);
    char discard[256];
    // MSG_DONTWAIT limits the drain to bytes that have already arrived. The loop ends on an empty
    // queue, an error or the server's own close, so it does not wait for a slow server.
    while (recv(*socket, discard, sizeof(discard), MSG_DONTWAIT) > 0) {
    }
    closeSocket(socket);
}

// The address the next connect goes to; unknown when the name did not
// resolve.
static sockaddr_in serverAddress;
static bool serverAddressKnown;

// The room server by its host name, the online server by its address; both
// on the lobby port.
static bool findServerAddress(int channel, sockaddr_in* to)
{
    char dotted[RESOLVED_ADDRESS_SIZE];
    if (channel == LOBBY_ROOM_CHANNEL) {
        resolveHostAddressBy(networkSettings.roomServerHost);
        memcpy(dotted, resolvedHostAddress, sizeof(dotted));
    } else if (!firstInetAddressOf(networkSettings.onlineServerAddress, dotted, sizeof(dotted))) {
        return false;
    }
    // An empty string stands for a name that did not resolve and is turned down before parsing.
    return dotted[0] && parsePeerAddress(dotted, networkSettings.lobbyPort, to);
}

// Closes both sockets, whichever channel is asked for, and sends no farewell. Connecting to one
// server therefore drops an existing connection to the other.
void initLobbyClientBy(int channel)
{
    clearPingTables();
    serverAddressKnown = findServerAddress(channel, &serverAddress);
    clearRoomList();
    clearOnlineRoomList();
    clearRankingList();
    clearLobbyReplyBuffers();
    releaseLobbyRequestBodies();
    closeLobbySocket(&roomServerSocket);
    closeLobbySocket(&onlineServerSocket);
    pendingReplyType = 0;
}

int connectLobbyServerBy(int channel)
{
    int* socket = lobbySocketOf(channel);
    if (!socket)
        return 0;
    initLobbyClientBy(channel);
    if (!serverAddressKnown) {
        traceLog("Lobby: no address for channel %d", channel);
        return 0;
    }
    *socket = connectSocket(serverAddress, LOBBY_CONNECT_TIMEOUT_MS);
    if (*socket < 0) {
        // Both sockets are closed here, so no farewell goes out. The call resets lobbyState, which
        // initLobbyClientBy leaves alone.
        disconnectLobbyServer();
        return 0;
    }
    lobbyState = channel == LOBBY_ROOM_CHANNEL ? LOBBY_ROOM_CONNECTED : LOBBY_ONLINE_CONNECTED;
    reportPlayerCount = reportLobbyPlayerCount;
    return 1;
}

int selectLobbySocketBy(int channel)
{
    int* socket = lobbySocketOf(channel);
    if (!socket || *socket < 0)
        return 0;
    return selectSocketNotices(*socket, channel == LOBBY_ROOM_CHANNEL ? WM_LOBBY_ROOM : WM_LOBBY_ONLINE) ? 1 : 0;
}

// Blocks the calling thread for the pause, 1000 ms by default; a pause of 0 or less skips the
// wait.
static void farewell(int type, int channel)
{
    sendLobbyRequestBy(type, channel);
    if (lobbyFarewellPauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(lobbyFarewellPauseMs));
}

void reportLobbyPlayerCount(int count)
{
    if (roomServerSocket >= 0 && !lobbyReportOff) {
        // The count goes into a copy, so roomRecord keeps the settings it was filled with.
        roomReportRecord = roomRecord;
        roomReportRecord.settings.currentPlayers = (uint8_t)count;
        sendLobbyRequestBy(12, LOBBY_ROOM_CHANNEL);
    }
    if (onlineServerSocket >= 0 && !onlineReportOff) {
        onlineReportRecord = onlineRoomRecord;
        onlineReportRecord.settings.currentPlayers = (uint8_t)count;
        sendLobbyRequestBy(20, LOBBY_ONLINE_CHANNEL);
    }
}

// With both servers connected and reports on, the two pauses add up: 2 * 1000 ms by default. The
// bodies are released last because the farewell records are copied from them.
void disconnectLobbyServer()
{
    if (roomServerSocket >= 0) {
        if (!lobbyReportOff) {
            roomFarewellRecord = roomRecord;
            roomFarewellRecord.flag = ROOM_FLAG_FAREWELL;
            roomFarewellRecord.settings.currentPlayers = 1;
            farewell(11, LOBBY_ROOM_CHANNEL);
        }
        closeLobbySocket(&roomServerSocket);
    }
    if (onlineServerSocket >= 0) {
        if (!onlineReportOff) {
            onlineFarewellRecord = onlineRoomRecord;
            onlineFarewellRecord.settings.currentPlayers = 1;
            farewell(22, LOBBY_ONLINE_CHANNEL);
        }
        closeLobbySocket(&onlineServerSocket);
    }
    releaseLobbyRequestBodies();
    clearLobbyReplyBuffers();
    // The request table marks farewells 11 and 22 as pending, so this reset has to follow them.
    pendingReplyType = 0;
    lobbyState = 0;
}

// Serves a connection that is already lost: readChannel calls it when a read fails or the server
// has closed. It also sets sessionEnded, which disconnectLobbyServer does not touch.
void abortLobbyConnection()
{
    closeLobbySocket(&roomServerSocket);
    closeLobbySocket(&onlineServerSocket);
    sessionEnded = 1;
    releaseLobbyRequestBodies();
    clearLobbyReplyBuffers();
    pendingReplyType = 0;
    lobbyState = 0;
}

int getLobbySocketLocalAddress(char* out)
{
    int socket = roomServerSocket >= 0 ? roomServerSocket : onlineServerSocket;
    if (socket < 0)
        return 0;
    sockaddr_in local;
    socklen_t length = sizeof(local);
    // 16 bytes hold the longest dotted address, 15 characters, and its terminator.
    if (getsockname(socket, (sockaddr*)&local, &length) != 0 || !inet_ntop(AF_INET, &local.sin_addr, out, 16))
        return 0;
    return 1;
}
