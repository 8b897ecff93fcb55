/*
 * Gathers the servers' replies from the sockets and turns whole ones into results and list
 * entries. receiveLobbyReply reads each channel once, addLobbyReplyBytes collects the bytes, and
 * applyReply picks the handler by the request type. pendingReplyType steers it: it decides how
 * many bytes are wanted and on which channel, and a handler sets it to 0 when the answer is final.
 * A list keeps it set, so record after record is read until one carries an end status.
 */
#include "network/lobby_client.h"

#include "network/lobby_protocol.h"
#include "network/net_address.h"
#include "network/ping_service.h"
#include "network/trace_log.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

int roomReplyResult, onlineReplyResult;
int loginResult, accountCheckResult;
AccountReply accountReply;
int roomListState, onlineRoomListState;
int rankingListEnded;
int lobbyReplyArrived;

RoomRecord roomTable[LOBBY_TABLE_SIZE];
int roomCount;
OnlineRoomRecord onlineRoomTable[LOBBY_TABLE_SIZE];
int onlineRoomCount;
RankingRecord rankingTable[RANKING_TABLE_SIZE];
int rankingCount;

// Must be at least the largest replySize in the request table, because both the gathering buffer
// and the read buffer have this size. The reply sizes there are 4, 58, 82, 112 and 260.
enum { LOBBY_LARGEST_REPLY = ACCOUNT_REPLY_SIZE };

// A reply is gathered per channel until it is whole: a read notice may carry
// any part of it.
struct ReplyBuffer {
    uint8_t bytes[LOBBY_LARGEST_REPLY];
    // Bytes gathered so far; the next piece is written at this offset.
    size_t have;
};
static ReplyBuffer replyBuffers[2];

static ReplyBuffer& replyBufferOf(int channel)
{
    return replyBuffers[channel == LOBBY_ONLINE_CHANNEL ? 1 : 0];
}

// Has to run when a connection ends. Otherwise the start of a half-received reply would be joined
// to bytes from the next connection.
void clearLobbyReplyBuffers()
{
    memset(replyBuffers, 0, sizeof(replyBuffers));
}

void clearRoomList()
{
    for (RoomRecord& entry : roomTable)
        entry = RoomRecord();
    roomCount = 0;
}

void clearOnlineRoomList()
{
    for (OnlineRoomRecord& entry : onlineRoomTable)
        entry = OnlineRoomRecord();
    onlineRoomCount = 0;
}

void clearRankingList()
{
    for (RankingRecord& entry : rankingTable)
        entry = RankingRecord();
    rankingCount = 0;
}

// The list index's address goes to the ping list; only a dotted IPv4
// address is pinged, so a room with another address never gets a result.
static void pingListedAddress(int index, const char* address)
{
    // Zeroing first and copying one byte less than the size keeps the entry terminated. The
    // address is in place before the ping starts, as the ping is given only the index.
    memset(pingAddresses[index], 0, PING_ADDRESS_SIZE);
    memcpy(pingAddresses[index], address, PING_ADDRESS_SIZE - 1);
    if (toInetAddress(address) != INADDR_NONE)
        startPingThreadBy(index);
}

void addRoomRecordFrom(const RoomRecord& record)
{
    // A full table drops further rooms silently, but the list request stays pending until its end
    // record.
    if (roomCount >= LOBBY_TABLE_SIZE)
        return;
    if (!roomSettingsValid(record.settings)) {
        traceLog("Lobby: room record dropped (map %d, players %d of %d, type %d)", record.settings.map, record.settings.currentPlayers,
                 record.settings.maxPlayers, record.settings.playType);
        return;
    }
    RoomRecord& entry = roomTable[roomCount];
    entry = record;
    entry.listStatus = 0;
    // The ping index equals the table index, so roomCount goes up only afterwards. A dropped
    // record uses up no index.
    pingListedAddress(roomCount, entry.address);
    roomCount++;
}

void addOnlineRoomRecordFrom(const OnlineRoomRecord& record)
{
    if (onlineRoomCount >= LOBBY_TABLE_SIZE)
        return;
    if (!roomSettingsValid(record.settings)) {
        traceLog("Lobby: online room record dropped (map %d, players %d of %d, type %d)", record.settings.map,
                 record.settings.currentPlayers, record.settings.maxPlayers, record.settings.playType);
        return;
    }
    OnlineRoomRecord& entry = onlineRoomTable[onlineRoomCount];
    entry = record;
    entry.listStatus = 0;
    pingListedAddress(onlineRoomCount, entry.address);
    onlineRoomCount++;
}

// Beyond ten entries records are ignored. There are no settings to check here, and the rank class
// was limited on decoding.
void addRankingRecordFrom(const RankingRecord& record)
{
    if (rankingCount >= RANKING_TABLE_SIZE)
        return;
    rankingTable[rankingCount] = record;
    rankingTable[rankingCount].listStatus = 0;
    rankingCount++;
}

static int32_t int32At(const uint8_t* bytes)
{
    // The bytes are widened to unsigned before the shift, because a top byte of 128 or more would
    // not fit a signed int when shifted by 24. The bytes 1, 0, 0, 0 give 1.
    return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24);
}

// 0 accepted, 1 refused; any other value leaves the request waiting.
static void applyRegisterReply(int32_t value, int* result)
{
    if (value != 0 && value != 1) {
        traceLog("Lobby: answer %d to request %d ignored", value, pendingReplyType);
        return;
    }
    *result = value == 0 ? LOBBY_ACCEPTED : LOBBY_REFUSED;
    pendingReplyType = 0;
    // A refusal ends the connection, including the farewell and its pause unless reports are off.
    // The result is stored before that and survives, since disconnecting does not touch it.
    if (value == 1)
        disconnectLobbyServer();
}

// Status 1 gives 202 and status 2 gives 203. Any other status changes nothing and the list goes
// on.
static void endList(int status, int* state)
{
    if (status == LIST_STATUS_END || status == LIST_STATUS_SERVER_END) {
        *state = status == LIST_STATUS_END ? LOBBY_LIST_COMPLETE : LOBBY_LIST_ENDED;
        pendingReplyType = 0;
    }
}

static void applyRoomListReply(const uint8_t* bytes)
{
    RoomRecord record;
    decodeRoomRecord(bytes, &record);
    // An entry leaves pendingReplyType as it is, so the next 82 bytes are read as another record.
    if (record.listStatus == LIST_STATUS_ENTRY)
        addRoomRecordFrom(record);
    else
        endList(record.listStatus, &roomListState);
}

static void applyOnlineListReply(const uint8_t* bytes)
{
    OnlineRoomRecord record;
    decodeOnlineRoomRecord(bytes, &record);
    if (record.listStatus == LIST_STATUS_ENTRY)
        addOnlineRoomRecordFrom(record);
    else
        endList(record.listStatus, &onlineRoomListState);
}

static void applyRankingReply(const uint8_t* bytes)
{
    RankingRecord record;
    decodeRankingRecord(bytes, &record);
    if (record.listStatus == LIST_STATUS_ENTRY) {
        addRankingRecordFrom(record);
    } else if (record.listStatus == LIST_STATUS_END) {
        rankingListEnded = 1;
        pendingReplyType = 0;
    }
}

// A log-in answers 31..34, a new account 30 or 33; anything else is not the
// answer awaited.
static void applyAccountReply(int type, const uint8_t* bytes)
{
    // Decoded into a local first, so an ignored answer leaves the accountReply of an earlier one
    // intact.
    AccountReply reply;
    decodeAccountReply(bytes, &reply);
    // Request 14 is the log-in and 15 the new account. They share the reply layout but differ in
    // result codes and in the variable that receives them.
    bool login = type == 14;
    bool answered = login ? reply.result >= 31 && reply.result <= 34 : reply.result == 30 || reply.result == 33;
    if (!answered) {
        traceLog("Lobby: answer %d to request %d ignored", reply.result, type);
        return;
    }
    accountReply = reply;
    (login ? loginResult : accountCheckResult) = reply.result;
    pendingReplyType = 0;
}

static void applyReply(int type, const uint8_t* bytes)
{
    switch (type) {
    case 10: applyRegisterReply(int32At(bytes), &roomReplyResult); break;
    case 18: applyRegisterReply(int32At(bytes), &onlineReplyResult); break;
    case 13: applyRoomListReply(bytes); break;
    case 19: applyOnlineListReply(bytes); break;
    case 21: applyRankingReply(bytes); break;
    case 14:
    case 15: applyAccountReply(type, bytes); break;
    default: break;
    }
}

// With 50 of a room record's 82 bytes gathered, the result is 32. It is 0 when nothing is awaited,
// when the reply belongs to the other channel, or when the request has none.
size_t lobbyReplyWanted(int channel)
{
    const LobbyRequestKind* kind = lobbyRequestKind(pendingReplyType);
    if (!kind || kind->channel != channel || kind->replySize == 0)
        return 0;
    return kind->replySize - replyBufferOf(channel).have;
}

void addLobbyReplyBytes(int channel, const uint8_t* data, size_t size)
{
    size_t wanted = lobbyReplyWanted(channel);
    // Surplus bytes are cut off here, so a caller should pass no more than lobbyReplyWanted
    // returned. The cut also keeps the copy below within the buffer.
    if (size > wanted)
        size = wanted;
    if (size == 0)
        return;
    ReplyBuffer& buffer = replyBufferOf(channel);
    memcpy(buffer.bytes + buffer.have, data, size);
    buffer.have += size;
    if (lobbyReplyWanted(channel) > 0)
        return;
    // The type is saved and the count reset before the handler runs, because the handler may clear
    // pendingReplyType or disconnect, which zeroes the buffers. The handlers decode the bytes
    // before they do so.
    int type = pendingReplyType;
    buffer.have = 0;
    lobbyReplyArrived = 1;
    applyReply(type, buffer.bytes);
}

// One read per notice: at most the rest of the awaited reply, so that the
// next record stays for the next notice; bytes nobody waits for are read
// and dropped, never left to shift a later reply. False when the connection
// was aborted.
static bool readChannel(int channel)
{
    int socket = *lobbySocketOf(channel);
    if (socket < 0)
        return true;
    uint8_t bytes[LOBBY_LARGEST_REPLY];
    size_t wanted = lobbyReplyWanted(channel);
    // With nothing awaited the full buffer size is used. A read of 0 bytes would return 0 and look
    // like a closed connection.
    ssize_t got = recv(socket, bytes, wanted ? wanted : sizeof(bytes), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    // 0 means the server has closed its side. This and a real error end both channels, not just
    // this one.
    if (got <= 0) {
        abortLobbyConnection();
        return false;
    }
    if (wanted)
        addLobbyReplyBytes(channel, bytes, (size_t)got);
    else
        traceLog("Lobby: %d unexpected bytes on channel %d dropped", (int)got, channel);
    return true;
}

void receiveLobbyReply()
{
    // After an abort both sockets are closed, so the second read is skipped.
    if (readChannel(LOBBY_ROOM_CHANNEL))
        readChannel(LOBBY_ONLINE_CHANNEL);
}
