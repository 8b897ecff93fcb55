/*
 * Holds the table that gives the channel, body size and reply size of each known request type,
 * with a linear search over it.
 */
#include "network/lobby_protocol.h"

#include "network/lobby_client.h"

// The columns are type, channel, body size, pending and reply size. For the list requests 13, 19
// and 21 the reply size is one record, since a list arrives as a run of records. A pending type
// with reply size 0 makes lobbyReplyWanted return 0.
static const LobbyRequestKind requestKinds[] = {
    {10, LOBBY_ROOM_CHANNEL, ROOM_RECORD_SIZE, true, 4},
    {11, LOBBY_ROOM_CHANNEL, ROOM_RECORD_SIZE, true, 0},
    {12, LOBBY_ROOM_CHANNEL, ROOM_RECORD_SIZE, true, 0},
    {13, LOBBY_ROOM_CHANNEL, 4, true, ROOM_RECORD_SIZE},
    {14, LOBBY_ONLINE_CHANNEL, LOGIN_RECORD_SIZE, true, ACCOUNT_REPLY_SIZE},
    {15, LOBBY_ONLINE_CHANNEL, LOGIN_RECORD_SIZE, true, ACCOUNT_REPLY_SIZE},
    {17, LOBBY_ONLINE_CHANNEL, PILOT_INFO_RECORD_SIZE, true, 0},
    {18, LOBBY_ONLINE_CHANNEL, ONLINE_ROOM_RECORD_SIZE, true, 4},
    {19, LOBBY_ONLINE_CHANNEL, 4, true, ONLINE_ROOM_RECORD_SIZE},
    {20, LOBBY_ONLINE_CHANNEL, ONLINE_ROOM_RECORD_SIZE, true, 0},
    {21, LOBBY_ONLINE_CHANNEL, RANKING_QUERY_SIZE, true, RANKING_RECORD_SIZE},
    {22, LOBBY_ONLINE_CHANNEL, ONLINE_ROOM_RECORD_SIZE, true, 0},
    {23, LOBBY_ROOM_CHANNEL, LOBBY_ADDRESS_SIZE, false, 0},
    {24, LOBBY_ONLINE_CHANNEL, LOBBY_ADDRESS_SIZE, false, 0},
    {25, LOBBY_ONLINE_CHANNEL, LOBBY_ACCOUNT_SIZE, false, 0},
    {27, LOBBY_ONLINE_CHANNEL, ONLINE_DESIGN_RECORD_SIZE, true, 0},
    {28, LOBBY_ONLINE_CHANNEL, ACCOUNT_CHANGE_RECORD_SIZE, true, 0},
};

// The pointer refers to the static table and stays valid. Type 0, used for no awaited reply, has
// no entry and gives null.
const LobbyRequestKind* lobbyRequestKind(int type)
{
    for (const LobbyRequestKind& kind : requestKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}
