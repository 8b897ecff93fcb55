/*
 * Keeps a global body record for the lobby's requests and sends each request as a 4-byte type
 * number on the caller's channel, then an encoded body on the channel that its kind names. Callers
 * fill the record of a type first and then call sendLobbyRequestBy, which fills in the parts the
 * client itself knows. Before the first byte goes out the old results are cleared, and after the
 * attempt the bodies with a password are reset, so those must be filled again for every attempt.
 */
#include "network/lobby_client.h"

#include "foundation/platform/peer_socket.h"
#include "network/lobby_protocol.h"
#include "network/net_address.h"
#include "network/trace_log.h"

#include <cstring>

RoomRecord roomRecord, roomReportRecord, roomFarewellRecord;
int32_t roomListQuery, onlineRoomListQuery;
LoginRecord loginRecord, newAccountRecord;
RankingQuery rankingQuery;
OnlineRoomRecord onlineRoomRecord, onlineReportRecord, onlineFarewellRecord;
PilotInfoRecord pilotInfoRecord;
char logoutRecord[LOBBY_ACCOUNT_SIZE];
OnlineDesignRecord designUploadRecord;
AccountChangeRecord accountChangeRecord;
char roomKeepAliveAddress[LOBBY_ADDRESS_SIZE], onlineKeepAliveAddress[LOBBY_ADDRESS_SIZE];

// One stack buffer of LOBBY_LARGEST_BODY bytes serves all types, so no encoder and no kind's
// bodySize may go beyond the login record's size.
enum { LOBBY_SEND_TIMEOUT_MS = 5000, LOBBY_LARGEST_BODY = LOGIN_RECORD_SIZE };

// Puts every body back to its default, passwords included. A body filled in but not yet sent is
// lost.
void releaseLobbyRequestBodies()
{
    roomRecord = roomReportRecord = roomFarewellRecord = RoomRecord();
    roomListQuery = onlineRoomListQuery = 0;
    loginRecord = newAccountRecord = LoginRecord();
    rankingQuery = RankingQuery();
    onlineRoomRecord = onlineReportRecord = onlineFarewellRecord = OnlineRoomRecord();
    pilotInfoRecord = PilotInfoRecord();
    memset(logoutRecord, 0, sizeof(logoutRecord));
    designUploadRecord = OnlineDesignRecord();
    accountChangeRecord = AccountChangeRecord();
    memset(roomKeepAliveAddress, 0, sizeof(roomKeepAliveAddress));
    memset(onlineKeepAliveAddress, 0, sizeof(onlineKeepAliveAddress));
}

// Writes the low byte first whatever the machine's own byte order: 258 becomes 2, 1, 0, 0.
static void putInt32(uint8_t* out, int32_t value)
{
    for (int i = 0; i < 4; i++)
        out[i] = (uint8_t)((uint32_t)value >> (8 * i));
}

// The own address the server reaches us at, for the account requests.
static void stampOwnAddress(LoginRecord* record)
{
    // Looked up anew for each request, because the answer depends on which lobby socket is
    // connected at that moment.
    getLocalAddress();
    memset(record->address, 0, sizeof(record->address));
    // One byte less than the field is copied, so the zero from the memset always ends the text.
    memcpy(record->address, localAddress, sizeof(record->address) - 1);
}

// Writes the type's body; the client's own parts of it are filled here.
static void encodeBody(int type, uint8_t* out)
{
    // A type without a case writes nothing, so its body goes out as the zeros the caller prepared.
    switch (type) {
    case 10: encodeRoomRecord(roomRecord, out); break;
    case 11: encodeRoomRecord(roomFarewellRecord, out); break;
    case 12: encodeRoomRecord(roomReportRecord, out); break;
    case 13: putInt32(out, roomListQuery = LOBBY_LIST_QUERY); break;
    case 14:
        stampOwnAddress(&loginRecord);
        encodeLoginRecord(loginRecord, out);
        break;
    case 15:
        stampOwnAddress(&newAccountRecord);
        // Taken at the moment of sending, so a design stored in the record earlier is overwritten.
        newAccountRecord.design = newAccountDesign();
        encodeLoginRecord(newAccountRecord, out);
        break;
    case 17: encodePilotInfoRecord(pilotInfoRecord, out); break;
    case 18: encodeOnlineRoomRecord(onlineRoomRecord, out); break;
    case 19: putInt32(out, onlineRoomListQuery = LOBBY_LIST_QUERY); break;
    case 20: encodeOnlineRoomRecord(onlineReportRecord, out); break;
    case 21: encodeRankingQuery(rankingQuery, out); break;
    case 22:
        onlineFarewellRecord.flag = ROOM_FLAG_FAREWELL;
        encodeOnlineRoomRecord(onlineFarewellRecord, out);
        break;
    case 23: memcpy(out, roomKeepAliveAddress, LOBBY_ADDRESS_SIZE); break;
    case 24: memcpy(out, onlineKeepAliveAddress, LOBBY_ADDRESS_SIZE); break;
    case 25: memcpy(out, logoutRecord, LOBBY_ACCOUNT_SIZE); break;
    case 27: encodeOnlineDesignRecord(designUploadRecord, out); break;
    case 28: encodeAccountChangeRecord(accountChangeRecord, out); break;
    default: break;
    }
}

// A request clears the results its reply will write, so that nothing of an
// earlier reply is taken for it.
static void clearResultsFor(int type)
{
    switch (type) {
    case 10: roomReplyResult = 0; break;
    case 18: onlineReplyResult = 0; break;
    case 13:
        clearRoomList();
        roomListState = 0;
        break;
    case 19:
        clearOnlineRoomList();
        onlineRoomListState = 0;
        break;
    case 21:
        clearRankingList();
        rankingListEnded = 0;
        break;
    default: break;
    }
}

// Bodies holding a password are not kept once sent.
static void forgetSecrets(int type)
{
    if (type == 14)
        loginRecord = LoginRecord();
    else if (type == 15)
        newAccountRecord = LoginRecord();
    else if (type == 28)
        accountChangeRecord = AccountChangeRecord();
}

void sendLobbyRequestBy(int type, int channel)
{
    // A channel without an open socket ends the call here, before any result or record is touched.
    int* socket = lobbySocketOf(channel);
    if (!socket || *socket < 0)
        return;
    const LobbyRequestKind* kind = lobbyRequestKind(type);
    uint8_t head[4];
    putInt32(head, type);
    clearResultsFor(type);
    // A broken connection raises no signal: its close notice follows.
    bool sent = sendAllBytes(*socket, head, sizeof(head), LOBBY_SEND_TIMEOUT_MS);
    // A type without a kind entry consists of its 4-byte head alone.
    if (sent && kind) {
        // The body's channel comes from the kind and may differ from the one the head used, so its
        // socket is looked up and checked separately.
        int* bodySocket = lobbySocketOf(kind->channel);
        uint8_t body[LOBBY_LARGEST_BODY] = {};
        encodeBody(type, body);
        sent = *bodySocket >= 0 && sendAllBytes(*bodySocket, body, kind->bodySize, LOBBY_SEND_TIMEOUT_MS);
        memset(body, 0, sizeof(body));
        // Remembers which type the awaited reply answers and drops what the reply buffers still
        // held.
        if (kind->pending) {
            pendingReplyType = type;
            clearLobbyReplyBuffers();
        }
    }
    // Runs after a failed send too, so a retry needs the record filled in again.
    forgetSecrets(type);
    if (!sent)
        traceLog("Lobby: request %d not sent", type);
}
