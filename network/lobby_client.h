#pragma once

#include "network/lobby_records.h"

#include <cstddef>
#include <cstdint>

// The client of the two lobby servers over TCP: channel 100 the room server,
// channel 101 the online server. A request is an int32 type and a fixed body;
// the reply is read by the type of the last request that awaits one.

enum { LOBBY_ROOM_CHANNEL = 100, LOBBY_ONLINE_CHANNEL = 101 };
enum { LOBBY_ROOM_CONNECTED = 200, LOBBY_ONLINE_CONNECTED = 201 };
enum { LOBBY_ACCEPTED = 102, LOBBY_REFUSED = 103, LOBBY_LIST_COMPLETE = 202, LOBBY_LIST_ENDED = 203 };
enum { LOBBY_TABLE_SIZE = 256, RANKING_TABLE_SIZE = 10, LOBBY_LIST_QUERY = 0x100001 };
enum { LOBBY_CONNECT_TIMEOUT_MS = 5000 };

extern int roomServerSocket, onlineServerSocket; // -1 when closed
extern int lobbyState;                           // 200, 201 or 0
extern int pendingReplyType;                     // the request whose reply is awaited, 0 none

// The request bodies, filled by the screens before they send.
extern RoomRecord roomRecord, roomReportRecord, roomFarewellRecord;
extern int32_t roomListQuery, onlineRoomListQuery;
extern LoginRecord loginRecord, newAccountRecord;
extern RankingQuery rankingQuery;
extern OnlineRoomRecord onlineRoomRecord, onlineReportRecord, onlineFarewellRecord;
extern PilotInfoRecord pilotInfoRecord;
extern char logoutRecord[LOBBY_ACCOUNT_SIZE];
extern OnlineDesignRecord designUploadRecord;
extern AccountChangeRecord accountChangeRecord;
extern char roomKeepAliveAddress[LOBBY_ADDRESS_SIZE], onlineKeepAliveAddress[LOBBY_ADDRESS_SIZE];

// Results: written only when a whole reply has arrived.
extern int roomReplyResult, onlineReplyResult; // 102 accepted, 103 refused
extern int loginResult, accountCheckResult;
extern AccountReply accountReply;
extern int roomListState, onlineRoomListState; // 202 complete, 203 ended by the server
extern int rankingListEnded;
// Set when a whole reply took effect; the window procedure turns results into
// the screens' flags only then, and clears it.
extern int lobbyReplyArrived;

extern RoomRecord roomTable[LOBBY_TABLE_SIZE];
extern int roomCount;
extern OnlineRoomRecord onlineRoomTable[LOBBY_TABLE_SIZE];
extern int onlineRoomCount;
extern RankingRecord rankingTable[RANKING_TABLE_SIZE];
extern int rankingCount;

// No player-count reports and no farewell to that server.
extern int lobbyReportOff, onlineReportOff;
// The pause after a farewell, so that it reaches the server before the close.
extern int lobbyFarewellPauseMs;

int connectLobbyServerBy(int channel); // 1 when connected
void initLobbyClientBy(int channel);
// Asks for the channel's socket notices (1034 or 1036); 0 on failure.
int selectLobbySocketBy(int channel);
void sendLobbyRequestBy(int type, int channel);
void receiveLobbyReply();
void disconnectLobbyServer();
// The hosted game's player count to each connected server (requests 12 and
// 20), unless its reports are off; the peer session's host calls it.
void reportLobbyPlayerCount(int count);
void abortLobbyConnection();

void clearRoomList();
void clearOnlineRoomList();
void clearRankingList();
void addRoomRecordFrom(const RoomRecord& record);
void addOnlineRoomRecordFrom(const OnlineRoomRecord& record);
void addRankingRecordFrom(const RankingRecord& record);

// 1 when a lobby socket is connected and `out` (16 bytes) got its dotted
// local address.
int getLobbySocketLocalAddress(char* out);

// The socket of a channel (null for another number); the bodies emptied,
// passwords with them.
int* lobbySocketOf(int channel);
void releaseLobbyRequestBodies();

// The reply reader, by channel: how many bytes the awaited reply still
// needs there (0 when it expects none), and the next of them (at most that
// many); a whole reply takes effect at once.
size_t lobbyReplyWanted(int channel);
void addLobbyReplyBytes(int channel, const uint8_t* data, size_t size);
void clearLobbyReplyBuffers();
