// The normal mode: rooms, accounts, online rooms and rankings kept in memory
// for as long as the server runs.
#include "tools/vemo-lobby/lobby_server.h"

#include "foundation/platform/byte_io.h"
#include "foundation/platform/peer_socket.h"
#include "network/lobby_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// POLL_MS is the longest the serving loop sleeps, and so bounds how late it notices a stop
// request, the end of its lifetime or an expired room.
enum { MAX_CONNECTIONS = 64, MAX_ROOMS = 256, MAX_ACCOUNTS = 1024, POLL_MS = 50, RANKING_PAGE = 10 };
enum { LOGIN_UNKNOWN = 31, LOGIN_WRONG_PASSWORD = 32, ACCOUNT_OK = 33, LOGIN_TAKEN = 34, ACCOUNT_TAKEN = 30 };

// One slot of the fixed connection table; a negative socket marks the slot as free.
struct Connection {
    int socket = -1;
    // Bytes received but not yet handled; the start of a request stays here until the rest
    // arrives.
    Bytes in;
    char account[LOBBY_ACCOUNT_SIZE] = {}; // logged in on this connection
};

// The login record also keeps the account's text and design, so a login reply is put together from
// both records.
struct Account {
    LoginRecord login;
    PilotInfoRecord stats;
    int64_t lastSeen = 0;
};

// The expiry is a time on the peerClockMs clock, not a duration.
struct ListedRoom {
    RoomRecord room;
    int64_t expires = 0;
};

// The find functions return pointers into these vectors. Adding or erasing an entry can invalidate
// them, so each request looks its entry up again and none is kept between requests.
struct ServerState {
    const ServerOptions* options;
    Connection connections[MAX_CONNECTIONS];
    std::vector<ListedRoom> rooms;
    std::vector<OnlineRoomRecord> onlineRooms;
    std::vector<Account> accounts;
};

// The comparison ends at the first zero byte or after `size` bytes, so a field filled to its last
// byte without a terminator still compares within its bounds.
static bool sameText(const char* a, const char* b, size_t size)
{
    return strncmp(a, b, size) == 0;
}

// A failed write closes only the socket. The rest of the slot is cleared by readConnection once
// handleInput has returned, so a handler can go on using the connection after a reply.
static void reply(Connection& c, const Bytes& bytes)
{
    if (!sendAllBytes(c.socket, bytes.data(), bytes.size(), SERVER_WRITE_TIMEOUT_MS))
        closeSocket(&c.socket);
}

static void replyInt(Connection& c, int32_t value)
{
    ByteWriter out;
    out.i32(value);
    reply(c, out.data);
}

static Account* findAccount(ServerState& s, const char* id)
{
    for (Account& a : s.accounts)
        if (sameText(a.login.account, id, LOBBY_ACCOUNT_SIZE))
            return &a;
    return nullptr;
}

// The asking connection is left out, so logging in again to the same account on one connection
// succeeds.
static bool loggedInElsewhere(ServerState& s, const Connection& self, const char* id)
{
    for (const Connection& c : s.connections)
        if (&c != &self && c.socket >= 0 && sameText(c.account, id, LOBBY_ACCOUNT_SIZE))
            return true;
    return false;
}

static ListedRoom* findRoom(ServerState& s, const char* address)
{
    for (ListedRoom& r : s.rooms)
        if (sameText(r.room.address, address, LOBBY_ADDRESS_SIZE))
            return &r;
    return nullptr;
}

static OnlineRoomRecord* findOnlineRoom(ServerState& s, const char* address)
{
    for (OnlineRoomRecord& r : s.onlineRooms)
        if (sameText(r.address, address, LOBBY_ADDRESS_SIZE))
            return &r;
    return nullptr;
}

// With the default of 180 seconds the result lies 180000 ms ahead. The cast comes before the
// multiplication so that a large option value is multiplied in 64 bits.
static int64_t roomExpiry(const ServerState& s)
{
    return peerClockMs() + (int64_t)s.options->roomExpirySeconds * 1000;
}

// A room with the address of one already listed replaces it.
static void registerRoom(ServerState& s, Connection& c, const uint8_t* body)
{
    RoomRecord room;
    decodeRoomRecord(body, &room);
    ListedRoom* listed = findRoom(s, room.address);
    bool valid = room.name[0] && room.address[0] &&
                 roomSettingsValid(room.settings);
    // The room limit holds back only new addresses: with 256 rooms listed, one of them can still
    // be replaced. The client gets 1 for a refusal and 0 once the room is stored.
    if (!valid || (!listed && s.rooms.size() >= MAX_ROOMS)) {
        replyInt(c, 1);
        return;
    }
    // The pointer is taken after push_back, which may move the vector's entries.
    if (!listed) {
        s.rooms.push_back(ListedRoom());
        listed = &s.rooms.back();
    }
    listed->room = room;
    listed->expires = roomExpiry(s);
    replyInt(c, 0);
}

// Works like registerRoom, but also requires an account logged in on this connection. The entry
// has no expiry time; it stays listed until request 22 names its address.
static void registerOnlineRoom(ServerState& s, Connection& c, const uint8_t* body)
{
    OnlineRoomRecord room;
    decodeOnlineRoomRecord(body, &room);
    OnlineRoomRecord* listed = findOnlineRoom(s, room.address);
    bool valid = room.name[0] && room.address[0] && c.account[0] &&
                 roomSettingsValid(room.settings);
    if (!valid || (!listed && s.onlineRooms.size() >= MAX_ROOMS)) {
        replyInt(c, 1);
        return;
    }
    if (!listed) {
        s.onlineRooms.push_back(room);
        listed = &s.onlineRooms.back();
    }
    *listed = room;
    replyInt(c, 0);
}

// Each listed record is written on its own, then the end record.
static void listRooms(ServerState& s, Connection& c)
{
    uint8_t bytes[ONLINE_ROOM_RECORD_SIZE];
    for (const ListedRoom& r : s.rooms) {
        encodeRoomRecord(r.room, bytes);
        reply(c, Bytes(bytes, bytes + ROOM_RECORD_SIZE));
    }
    // The end record is sent even when no room is listed, so an empty list is answered with this
    // record alone.
    RoomRecord end;
    end.listStatus = LIST_STATUS_END;
    encodeRoomRecord(end, bytes);
    reply(c, Bytes(bytes, bytes + ROOM_RECORD_SIZE));
}

static void listOnlineRooms(ServerState& s, Connection& c)
{
    uint8_t bytes[ONLINE_ROOM_RECORD_SIZE];
    // The loop works on a copy: the status that came with the registration is overwritten for
    // sending while the stored record stays as it was.
    for (OnlineRoomRecord r : s.onlineRooms) {
        r.listStatus = LIST_STATUS_ENTRY;
        encodeOnlineRoomRecord(r, bytes);
        reply(c, Bytes(bytes, bytes + ONLINE_ROOM_RECORD_SIZE));
    }
    OnlineRoomRecord end;
    end.listStatus = LIST_STATUS_END;
    encodeOnlineRoomRecord(end, bytes);
    reply(c, Bytes(bytes, bytes + ONLINE_ROOM_RECORD_SIZE));
}

// With a null account, as the refusals pass, only the result is set and the other fields keep the
// defaults of AccountReply.
static void replyAccount(Connection& c, int result, const Account* account)
{
    AccountReply answer;
    answer.result = result;
    if (account) {
        memcpy(answer.account, account->login.account, sizeof(answer.account));
        memcpy(answer.text, account->login.text, sizeof(answer.text));
        answer.design = account->login.design;
        answer.games = account->stats.games;
        answer.kills = account->stats.kills;
        answer.deaths = account->stats.deaths;
        answer.score = account->stats.score;
        answer.level = (uint8_t)account->stats.rankClass;
        // Kills per death: 12 kills and 4 deaths give 3.0. Without deaths the kills themselves are
        // the rating, 12.0, which avoids dividing by zero.
        answer.rating = account->stats.deaths ? (float)account->stats.kills / (float)account->stats.deaths
                                              : (float)account->stats.kills;
    }
    uint8_t bytes[ACCOUNT_REPLY_SIZE];
    encodeAccountReply(answer, bytes);
    reply(c, Bytes(bytes, bytes + ACCOUNT_REPLY_SIZE));
}

static void newAccount(ServerState& s, Connection& c, const uint8_t* body)
{
    LoginRecord login;
    decodeLoginRecord(body, &login);
    // An empty name, a name already in use and a full account table all get the same result code.
    if (!login.account[0] || findAccount(s, login.account) || s.accounts.size() >= MAX_ACCOUNTS) {
        replyAccount(c, ACCOUNT_TAKEN, nullptr);
        return;
    }
    Account account;
    account.login = login;
    // The stats carry their own copy of the name, since ranking and stats records are kept apart
    // from the login record.
    memcpy(account.stats.account, login.account, sizeof(account.stats.account));
    account.lastSeen = peerClockMs();
    s.accounts.push_back(account);
    // The client goes on to its menu: the new account is logged in here.
    memcpy(c.account, login.account, sizeof(c.account));
    replyAccount(c, ACCOUNT_OK, &s.accounts.back());
}

// The checks run in a fixed order: unknown name, wrong password, then in use elsewhere. A client
// therefore learns that an account is in use only after giving its password.
static void logIn(ServerState& s, Connection& c, const uint8_t* body)
{
    LoginRecord login;
    decodeLoginRecord(body, &login);
    Account* account = findAccount(s, login.account);
    if (!account) {
        replyAccount(c, LOGIN_UNKNOWN, nullptr);
    } else if (!sameText(account->login.password, login.password, LOBBY_PASSWORD_SIZE)) {
        replyAccount(c, LOGIN_WRONG_PASSWORD, nullptr);
    } else if (loggedInElsewhere(s, c, login.account)) {
        replyAccount(c, LOGIN_TAKEN, nullptr);
    } else {
        // This name is what marks the connection as logged in; ownAccount and loggedInElsewhere
        // both go by it.
        memcpy(c.account, login.account, sizeof(c.account));
        account->lastSeen = peerClockMs();
        replyAccount(c, ACCOUNT_OK, account);
    }
    // Clears this function's copy of the password on every path; handleInput clears the request
    // bytes it was decoded from.
    memset(&login.password, 0, sizeof(login.password));
}

// The ranking categories by their codes: the value each sorts by.
static float rankingKey(const Account& a, int code)
{
    const PilotInfoRecord& p = a.stats;
    switch (code) {
    case 36: return p.deaths ? (float)p.kills / (float)p.deaths : (float)p.kills;
    case 37: return (float)p.score;
    case 35: return (float)p.kills;
    // Any other code sorts by games played, so an unknown category still gives a ranking.
    default: return (float)p.games;
    }
}

static void listRanking(ServerState& s, Connection& c, const uint8_t* body)
{
    RankingQuery query;
    decodeRankingQuery(body, &query);
    // Pointers are sorted instead of the accounts, which stay in the order they were created. As
    // the sort is stable, accounts with equal keys are listed in that order too.
    std::vector<const Account*> order;
    for (const Account& a : s.accounts)
        order.push_back(&a);
    std::stable_sort(order.begin(), order.end(), [&](const Account* a, const Account* b) {
        return rankingKey(*a, query.categoryCode) > rankingKey(*b, query.categoryCode);
    });
    uint8_t bytes[RANKING_RECORD_SIZE];
    // Ranks count from 1: firstRank 11 gives index 10, and the loop sends indexes 10 to 19 at
    // most. Zero or a negative rank starts at the top, and a rank past the last account yields
    // only the end record.
    size_t first = query.firstRank > 0 ? (size_t)query.firstRank - 1 : 0;
    for (size_t i = first; i < order.size() && i < first + RANKING_PAGE; i++) {
        const PilotInfoRecord& p = order[i]->stats;
        RankingRecord record;
        memcpy(record.name, order[i]->login.account, sizeof(record.name));
        record.values[0] = p.kills;
        record.values[1] = p.deaths;
        record.values[2] = p.games;
        record.values[3] = p.score;
        record.rankClass = p.rankClass;
        // The rating sent is kills per death whichever category the list is sorted by.
        record.rating = rankingKey(*order[i], 36);
        encodeRankingRecord(record, bytes);
        reply(c, Bytes(bytes, bytes + RANKING_RECORD_SIZE));
    }
    RankingRecord end;
    end.listStatus = LIST_STATUS_END;
    encodeRankingRecord(end, bytes);
    reply(c, Bytes(bytes, bytes + RANKING_RECORD_SIZE));
}

// A connection changes only the account logged in on it.
static Account* ownAccount(ServerState& s, Connection& c, const char* id)
{
    // The empty check is needed because a connection without a login holds an empty name, which
    // would match an empty id in the request.
    if (!c.account[0] || !sameText(c.account, id, LOBBY_ACCOUNT_SIZE))
        return nullptr;
    return findAccount(s, id);
}

// Replaces the whole stats record with the client's. The name in it is the one ownAccount has just
// matched, so it still belongs to the account. No reply is sent, whether or not the change is
// taken.
static void storeStats(ServerState& s, Connection& c, const uint8_t* body)
{
    PilotInfoRecord stats;
    decodePilotInfoRecord(body, &stats);
    if (Account* account = ownAccount(s, c, stats.account))
        account->stats = stats;
}

// The design goes into the login record, from which replyAccount returns it at the next login.
static void storeDesign(ServerState& s, Connection& c, const uint8_t* body)
{
    OnlineDesignRecord design;
    decodeOnlineDesignRecord(body, &design);
    if (Account* account = ownAccount(s, c, design.account))
        account->login.design = design.design;
}

// Password and text are replaced together, so a request must carry both even to change one. The
// account name only selects the account and stays as it is.
static void changeAccount(ServerState& s, Connection& c, const uint8_t* body)
{
    AccountChangeRecord change;
    decodeAccountChangeRecord(body, &change);
    if (Account* account = ownAccount(s, c, change.account)) {
        memcpy(account->login.password, change.password, sizeof(change.password));
        memcpy(account->login.text, change.text, sizeof(change.text));
    }
    memset(&change.password, 0, sizeof(change.password));
}

// For requests 23 and 25, whose body is read as a bare text field instead of a record.
static void textField(const uint8_t* body, size_t size, char* out, size_t outSize)
{
    ByteReader in(body, size);
    in.text(out, outSize, size);
}

// handleInput guarantees that `body` holds the bodySize bytes of the request's kind. A type
// without a kind comes with no body bytes at all, so a new case here needs its entry in
// lobbyRequestKind as well.
static void handleRequest(ServerState& s, Connection& c, int type, const uint8_t* body)
{
    char text[LOBBY_ACCOUNT_SIZE];
    RoomRecord room;
    OnlineRoomRecord online;
    switch (type) {
    case 10: registerRoom(s, c, body); break;
    // Removal goes by address alone. An address that is not listed changes nothing, and no reply
    // is sent.
    case 11:
        decodeRoomRecord(body, &room);
        s.rooms.erase(std::remove_if(s.rooms.begin(), s.rooms.end(),
                                     [&](const ListedRoom& r) { return sameText(r.room.address, room.address, LOBBY_ADDRESS_SIZE); }),
                      s.rooms.end());
        break;
    // Only the player count is taken from the record. The expiry is not renewed by this; that
    // takes request 23 or a new registration.
    case 12:
        decodeRoomRecord(body, &room);
        if (ListedRoom* listed = findRoom(s, room.address))
            listed->room.settings.currentPlayers = room.settings.currentPlayers;
        break;
    case 13: listRooms(s, c); break;
    case 14: logIn(s, c, body); break;
    case 15: newAccount(s, c, body); break;
    case 17: storeStats(s, c, body); break;
    case 18: registerOnlineRoom(s, c, body); break;
    case 19: listOnlineRooms(s, c); break;
    case 20:
        decodeOnlineRoomRecord(body, &online);
        if (OnlineRoomRecord* listed = findOnlineRoom(s, online.address))
            listed->settings.currentPlayers = online.settings.currentPlayers;
        break;
    case 21: listRanking(s, c, body); break;
    case 22:
        decodeOnlineRoomRecord(body, &online);
        s.onlineRooms.erase(std::remove_if(s.onlineRooms.begin(), s.onlineRooms.end(),
                                           [&](const OnlineRoomRecord& r) { return sameText(r.address, online.address, LOBBY_ADDRESS_SIZE); }),
                            s.onlineRooms.end());
        break;
    // The keep-alive: the room's time starts over from now. A room that has already been dropped
    // is not brought back and has to register again.
    case 23:
        textField(body, LOBBY_ADDRESS_SIZE, text, LOBBY_ADDRESS_SIZE);
        if (ListedRoom* listed = findRoom(s, text))
            listed->expires = roomExpiry(s);
        break;
    case 24:
        if (Account* account = c.account[0] ? findAccount(s, c.account) : nullptr)
            account->lastSeen = peerClockMs();
        break;
    // Logs out only when the name is the one logged in here. The connection stays open, and the
    // account can then be logged in from another one.
    case 25:
        textField(body, LOBBY_ACCOUNT_SIZE, text, sizeof(text));
        if (sameText(c.account, text, LOBBY_ACCOUNT_SIZE))
            memset(c.account, 0, sizeof(c.account));
        break;
    case 27: storeDesign(s, c, body); break;
    case 28: changeAccount(s, c, body); break;
    default: break;
    }
}

// Takes every whole request from the connection's bytes.
static void handleInput(ServerState& s, Connection& c)
{
    // One read can bring several requests or only part of one, so the loop runs until what is left
    // is incomplete. The socket is tested each round because a failed reply closes it.
    for (;;) {
        if (c.socket < 0 || c.in.size() < 4)
            return;
        ByteReader head(c.in.data(), 4);
        int type = head.i32();
        const LobbyRequestKind* kind = lobbyRequestKind(type);
        // The four bytes are the type number. A type without a kind counts as having no body, so
        // only its number is taken from the buffer.
        size_t size = 4 + (kind ? kind->bodySize : 0);
        if (c.in.size() < size)
            return;
        // The request is copied out and removed before it is handled, so the buffer already starts
        // at the next one.
        Bytes request(c.in.begin(), c.in.begin() + (long)size);
        c.in.erase(c.in.begin(), c.in.begin() + (long)size);
        handleRequest(s, c, type, request.data() + 4);
        // Login and account requests carry passwords, so the copy is zeroed before its memory is
        // released.
        memset(request.data(), 0, request.size());
    }
}

// The buffer is zeroed before it is freed, as it may hold part of a password. Assigning a fresh
// Connection frees the slot and clears the account name, which also logs the account out.
static void endConnection(Connection& c)
{
    closeSocket(&c.socket);
    std::fill(c.in.begin(), c.in.end(), 0);
    c = Connection();
}

static void readConnection(ServerState& s, Connection& c)
{
    uint8_t bytes[4096];
    // The read must not block, because this one thread serves all connections. If nothing is there
    // after all, the connection is left for the next round.
    ssize_t got = recv(c.socket, bytes, sizeof(bytes), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Zero means the client closed its side; it is treated like a real error.
    if (got <= 0) {
        endConnection(c);
        return;
    }
    c.in.insert(c.in.end(), bytes, bytes + got);
    handleInput(s, c);
    // A failed reply has closed the socket during handling. The slot must still be emptied, or the
    // next client given it would inherit the account name and leftover bytes.
    if (c.socket < 0)
        endConnection(c);
}

static void acceptConnection(ServerState& s, int listener)
{
    sockaddr_in from;
    int socket = acceptSocket(listener, &from);
    if (socket < 0)
        return;
    for (Connection& c : s.connections) {
        if (c.socket < 0) {
            c.socket = socket;
            return;
        }
    }
    // All slots are taken: the new connection is closed at once without a reply.
    close(socket);
}

static void dropExpiredRooms(ServerState& s)
{
    int64_t now = peerClockMs();
    s.rooms.erase(std::remove_if(s.rooms.begin(), s.rooms.end(), [&](const ListedRoom& r) { return r.expires <= now; }),
                  s.rooms.end());
}

int runNormalServer(const ServerOptions& options, int listener)
{
    ServerState state;
    state.options = &options;
    // Zero stands for no limit; a lifetime of 5 ends the loop 5000 ms from now.
    int64_t end = options.lifetimeSeconds > 0 ? peerClockMs() + options.lifetimeSeconds * 1000LL : 0;
    while (!serverStopRequested() && (end == 0 || peerClockMs() < end)) {
        // Both arrays are rebuilt each round. Entry 0 is the listener, and from 1 on owners[i] is
        // the connection behind waits[i].
        pollfd waits[MAX_CONNECTIONS + 1];
        Connection* owners[MAX_CONNECTIONS + 1];
        int count = 0;
        waits[count++] = {listener, POLLIN, 0};
        for (Connection& c : state.connections) {
            if (c.socket >= 0) {
                owners[count] = &c;
                waits[count++] = {c.socket, POLLIN, 0};
            }
        }
        if (poll(waits, (nfds_t)count, POLL_MS) > 0) {
            // A connection accepted here is not in `waits` yet, so its first read comes in the
            // next round. The owner pointers stay valid meanwhile because the connections are a
            // fixed array.
            if (waits[0].revents)
                acceptConnection(state, listener);
            for (int i = 1; i < count; i++)
                if (waits[i].revents)
                    readConnection(state, *owners[i]);
        }
        // Runs after a poll timeout too, so rooms expire even when no client sends anything.
        dropExpiredRooms(state);
    }
    for (Connection& c : state.connections)
        endConnection(c);
    return 0;
}
