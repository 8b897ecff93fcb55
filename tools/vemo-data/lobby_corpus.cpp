#include "tools/vemo-data/registry.h"

#include "network/lobby_records.h"

#include <cstring>
#include <vector>

// Seeds for the lobby reply reader: each awaited reply well formed, and the
// damaged forms it must bound. The first byte is the piece size, the second
// the awaited request (an index into the fuzz target's list).

typedef std::vector<uint8_t> Bytes;

enum { AWAIT_REGISTER = 0, AWAIT_ROOM_LIST = 1, AWAIT_LOGIN = 2, AWAIT_ONLINE_LIST = 5, AWAIT_RANKING = 6 };

template <size_t Size, typename Record, typename Encode> static void append(Bytes& out, const Record& record, Encode encode)
{
    uint8_t bytes[Size];
    encode(record, bytes);
    out.insert(out.end(), bytes, bytes + Size);
}

static Bytes roomList()
{
    Bytes out = {7, AWAIT_ROOM_LIST};
    RoomRecord room;
    room.flag = ROOM_FLAG_REGISTER;
    strcpy(room.name, "Arena");
    strcpy(room.address, "127.0.0.1");
    room.settings.maxPlayers = 8;
    room.settings.currentPlayers = 2;
    for (int i = 0; i < 3; i++) {
        room.settings.map = (uint8_t)(i * 40); // the last is past the map table
        append<ROOM_RECORD_SIZE>(out, room, encodeRoomRecord);
    }
    room.listStatus = LIST_STATUS_END;
    append<ROOM_RECORD_SIZE>(out, room, encodeRoomRecord);
    return out;
}

static Bytes onlineList()
{
    Bytes out = {13, AWAIT_ONLINE_LIST};
    OnlineRoomRecord room;
    strcpy(room.name, "Hall");
    strcpy(room.creator, "pilot");
    room.settings.maxPlayers = 4;
    room.settings.playType = 6; // past the play types
    append<ONLINE_ROOM_RECORD_SIZE>(out, room, encodeOnlineRoomRecord);
    room.settings.playType = 1;
    append<ONLINE_ROOM_RECORD_SIZE>(out, room, encodeOnlineRoomRecord);
    room.listStatus = LIST_STATUS_SERVER_END;
    append<ONLINE_ROOM_RECORD_SIZE>(out, room, encodeOnlineRoomRecord);
    return out;
}

static Bytes rankingList()
{
    Bytes out = {58, AWAIT_RANKING};
    RankingRecord record;
    for (int i = 0; i < 12; i++) {
        snprintf(record.name, sizeof(record.name), "pilot%d", i);
        record.rankClass = i * 3 - 5; // below and above the emblems
        append<RANKING_RECORD_SIZE>(out, record, encodeRankingRecord);
    }
    record.listStatus = LIST_STATUS_END;
    append<RANKING_RECORD_SIZE>(out, record, encodeRankingRecord);
    return out;
}

static Bytes loginReply()
{
    Bytes out = {100, AWAIT_LOGIN};
    AccountReply reply;
    reply.result = 40; // ignored, the next one counts
    append<ACCOUNT_REPLY_SIZE>(out, reply, encodeAccountReply);
    reply.result = 33;
    memset(reply.account, 'A', sizeof(reply.account)); // no terminator
    reply.design = newAccountDesign();
    append<ACCOUNT_REPLY_SIZE>(out, reply, encodeAccountReply);
    return out;
}

static bool writeLobbySeeds(const std::string& folder)
{
    Bytes registerReply = {1, AWAIT_REGISTER, 7, 0, 0, 0, 0, 0, 0, 0};
    Bytes unterminated = roomList();
    memset(unterminated.data() + 3, 'N', LOBBY_ROOM_NAME_SIZE + LOBBY_ADDRESS_SIZE);
    return writeSeedFile(folder, "register_in_pieces", registerReply) && writeSeedFile(folder, "room_list", roomList()) &&
           writeSeedFile(folder, "unterminated_room", unterminated) && writeSeedFile(folder, "online_list", onlineList()) &&
           writeSeedFile(folder, "ranking_list", rankingList()) && writeSeedFile(folder, "login_reply", loginReply());
}

static FuzzCorpus lobbyCorpus("lobby_replies", writeLobbySeeds);
