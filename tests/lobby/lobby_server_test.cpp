/*
 * Drives the lobby client's real request and reply code against a local server started for each
 * test. A test connects, selects the room or the online channel, fills a global request record,
 * sends it by number and pumps the client until a global result or list state turns nonzero. The
 * checks then read the global reply tables. Requests that get no answer are checked by a later
 * list or log-in, often over a fresh connection. Since this client state is global, disconnecting
 * and clearing results between steps matters.
 */
#include "foundation/platform/peer_socket.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The members' order matters: the directory is made before the server and removed after it. The
// destructor body runs before either goes, so the client has disconnected and the ping workers
// have finished while both still exist.
struct NormalLobby {
    TempDataDir dir;
    LobbyServer server;
    explicit NormalLobby(std::vector<std::string> options = {}) : server(options) { useLobbyServer(server.port); }
    ~NormalLobby()
    {
        disconnectLobbyServer();
        waitForPingWorkers();
    }
};

// Returns false if no list state arrives before the pump's time limit. A repeated call depends on
// the state of the earlier list being cleared, or the wait could end on the old list.
bool listRooms()
{
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    return pumpUntil([] { return roomListState != 0; });
}

TEST(LobbyServerNormal, RoomsAreRegisteredListedAndBidFarewell)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    fillRoomForRegister();
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return roomReplyResult != 0; }));
    EXPECT_EQ(roomReplyResult, LOBBY_ACCEPTED);
    ASSERT_TRUE(listRooms());
    EXPECT_EQ(roomListState, LOBBY_LIST_COMPLETE);
    ASSERT_EQ(roomCount, 1);
    EXPECT_STREQ(roomTable[0].name, "Arena");
    EXPECT_STREQ(roomTable[0].address, "127.0.0.1");
    EXPECT_EQ(roomTable[0].settings.playType, 2);
    EXPECT_STREQ(pingAddresses[0], "127.0.0.1");
    disconnectLobbyServer(); // the farewell removes the room
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    ASSERT_TRUE(listRooms());
    EXPECT_EQ(roomCount, 0);
}

TEST(LobbyServerNormal, ARoomExpiresWithoutItsKeepAlive)
{
    NormalLobby lobby({"--room-expiry", "1"});
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    fillRoomForRegister();
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return roomReplyResult != 0; }));
    snprintf(roomKeepAliveAddress, sizeof(roomKeepAliveAddress), "127.0.0.1");
    // Four waits of 400 ms add up to 1600 ms, past the expiry of one second, so the room is still
    // listed only because each request 23 renews it. The 1300 ms of silence further down then
    // outlasts the expiry.
    for (int beat = 0; beat < 4; beat++) {
        // The condition is false throughout, so this pumps for the full time and its false result
        // is expected.
        pumpUntil([] { return false; }, 400);
        sendLobbyRequestBy(23, LOBBY_ROOM_CHANNEL);
    }
    ASSERT_TRUE(listRooms());
    EXPECT_EQ(roomCount, 1);
    pumpUntil([] { return false; }, 1300);
    ASSERT_TRUE(listRooms());
    EXPECT_EQ(roomCount, 0);
}

TEST(LobbyServerNormal, ARefusedRoomClosesTheConnection)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    fillRoomForRegister();
    // Only the name is spoiled after a valid fill, so the refusal can be put down to the empty
    // name.
    roomRecord.name[0] = 0;
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return roomReplyResult != 0; }));
    EXPECT_EQ(roomReplyResult, LOBBY_REFUSED);
    // Nothing is pumped after the reply, so the client must have dropped the connection by the
    // time the refusal is visible.
    EXPECT_EQ(lobbyState, 0);
}

// Type 14 logs in through its own record and result; any other type uses the new account's, so
// only 14 and 15 make sense here. Returns the server's code, or 0 if no answer came in time.
int accountRequest(int type, const char* account, const char* password)
{
    LoginRecord& record = type == 14 ? loginRecord : newAccountRecord;
    snprintf(record.account, sizeof(record.account), "%s", account);
    snprintf(record.password, sizeof(record.password), "%s", password);
    int& result = type == 14 ? loginResult : accountCheckResult;
    // A code left from an earlier request would end the wait at once and be returned as this one's
    // answer.
    result = 0;
    sendLobbyRequestBy(type, LOBBY_ONLINE_CHANNEL);
    pumpUntil([&] { return result != 0; });
    return result;
}

TEST(LobbyServerNormal, AccountsAreMadeAndLoggedIn)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    // The order matters: the first step makes the account, so the second meets a taken name (30).
    // An unknown account gives 31, a wrong password 32. The last step also proves that the refused
    // second step did not replace "secret" with "other".
    struct Step {
        int type;
        const char* account;
        const char* password;
        int want;
    } steps[] = {
        {15, "pilot", "secret", 33}, {15, "pilot", "other", 30}, {14, "nobody", "secret", 31},
        {14, "pilot", "wrong", 32},  {14, "pilot", "secret", 33},
    };
    for (const Step& s : steps)
        EXPECT_EQ(accountRequest(s.type, s.account, s.password), s.want) << s.type << " " << s.account << " " << s.password;
    EXPECT_STREQ(accountReply.account, "pilot");
    EXPECT_EQ(accountReply.design.items[2], 0);
    EXPECT_EQ(accountReply.design.items[0], 255);
    EXPECT_FLOAT_EQ(accountReply.design.paint[5][2], 0.6f);
    // The change applies to the account logged in here.
    accountChangeRecord = {"pilot", "newer", "text"};
    // No reply is awaited; the log-ins on the next connection show the change, with the old
    // password now giving 32 and the new one 33.
    sendLobbyRequestBy(28, LOBBY_ONLINE_CHANNEL);
    disconnectLobbyServer();
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    EXPECT_EQ(accountRequest(14, "pilot", "secret"), 32);
    EXPECT_EQ(accountRequest(14, "pilot", "newer"), 33);
    EXPECT_STREQ(accountReply.text, "text");
    EXPECT_EQ(readText("Trace.txt").find("secret"), std::string::npos);
}

// A design or a game's statistics for another account than the one logged in
// on the connection are dropped.
TEST(LobbyServerNormal, AConnectionChangesOnlyTheAccountLoggedInOnIt)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    ASSERT_EQ(accountRequest(15, "other", "pw"), 33);
    ASSERT_EQ(accountRequest(15, "pilot", "pw"), 33); // now logged in here
    // "other" exists but is not the one logged in, and "nobody" does not exist. "pilot" comes
    // before "nobody", so a server that stored every upload under the logged-in account would end
    // with 5 and 7 instead of 2 and 4.
    struct Sent {
        const char* account;
        uint8_t head;
        int32_t games;
    } sent[] = {{"other", 3, 9}, {"pilot", 2, 4}, {"nobody", 5, 7}};
    for (const Sent& x : sent) {
        designUploadRecord = OnlineDesignRecord();
        snprintf(designUploadRecord.account, sizeof(designUploadRecord.account), "%s", x.account);
        designUploadRecord.design.parts[0] = x.head;
        sendLobbyRequestBy(27, LOBBY_ONLINE_CHANNEL);
        pilotInfoRecord = PilotInfoRecord();
        snprintf(pilotInfoRecord.account, sizeof(pilotInfoRecord.account), "%s", x.account);
        pilotInfoRecord.games = x.games;
        sendLobbyRequestBy(17, LOBBY_ONLINE_CHANNEL);
    }
    disconnectLobbyServer();
    const Sent stored[] = {{"other", 0, 0}, {"pilot", 2, 4}};
    // The log-in reply carries the stored design and game count, so logging in to each account
    // reads back what was kept.
    for (const Sent& x : stored) {
        ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
        ASSERT_EQ(accountRequest(14, x.account, "pw"), 33) << x.account;
        EXPECT_EQ(accountReply.design.parts[0], x.head) << x.account;
        EXPECT_EQ(accountReply.games, x.games) << x.account;
        disconnectLobbyServer();
    }
}

TEST(LobbyServerNormal, RankingsComeTenToAPage)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    for (int i = 0; i < 12; i++) {
        std::string name = "pilot" + std::to_string(i);
        // Making an account also logs it in on this connection, which lets the statistics sent
        // below for that name be accepted.
        ASSERT_EQ(accountRequest(15, name.c_str(), "pw"), 33);
        pilotInfoRecord = PilotInfoRecord();
        snprintf(pilotInfoRecord.account, sizeof(pilotInfoRecord.account), "%s", name.c_str());
        pilotInfoRecord.score = 100 * i;
        pilotInfoRecord.rankClass = 1 + i;
        sendLobbyRequestBy(17, LOBBY_ONLINE_CHANNEL);
    }
    // Scores run from 0 for pilot0 to 1100 for pilot11. Ranks 1 to 10 are therefore pilot11 down
    // to pilot2, and the page from rank 11 holds just pilot1 and pilot0.
    struct Page {
        int firstRank, wantCount;
        const char* wantFirst;
    } pages[] = {{1, 10, "pilot11"}, {11, 2, "pilot1"}};
    for (const Page& p : pages) {
        rankingQuery = {37, p.firstRank}; // by score
        sendLobbyRequestBy(21, LOBBY_ONLINE_CHANNEL);
        ASSERT_TRUE(pumpUntil([] { return rankingListEnded == 1; }));
        EXPECT_EQ(rankingCount, p.wantCount);
        EXPECT_STREQ(rankingTable[0].name, p.wantFirst);
    }
    EXPECT_EQ(rankingTable[1].values[3], 0); // pilot0's score, last
}

TEST(LobbyServerNormal, AnAccountLoggedInOnOneConnectionRefusesASecond)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    ASSERT_EQ(accountRequest(15, "pilot", "secret"), 33);
    ASSERT_EQ(accountRequest(14, "pilot", "secret"), 33);
    sockaddr_in to;
    ASSERT_TRUE(parsePeerAddress("127.0.0.1", lobby.server.port, &to));
    // The client's globals serve the first connection, so the second one is a plain socket with
    // its request built by hand.
    int other = connectSocket(to, 2000);
    ASSERT_GE(other, 0);
    LoginRecord login;
    snprintf(login.account, sizeof(login.account), "pilot");
    snprintf(login.password, sizeof(login.password), "secret");
    // The type sits in the first of four header bytes, the other three stay zero, and the encoded
    // record follows at offset 4.
    uint8_t request[4 + LOGIN_RECORD_SIZE] = {14};
    encodeLoginRecord(login, request + 4);
    ASSERT_TRUE(sendAllBytes(other, request, sizeof(request), 2000));
    uint8_t answer[ACCOUNT_REPLY_SIZE];
    size_t have = 0;
    pollfd wait = {other, POLLIN, 0};
    // A stream may deliver the reply in pieces, so reading goes on until it is whole. A silence of
    // 5 seconds, a close or an error ends the loop early, and the size check then fails.
    while (have < sizeof(answer) && poll(&wait, 1, 5000) == 1) {
        ssize_t got = recv(other, answer + have, sizeof(answer) - have, 0);
        if (got <= 0)
            break;
        have += (size_t)got;
    }
    closeSocket(&other);
    ASSERT_EQ(have, sizeof(answer));
    AccountReply reply;
    decodeAccountReply(answer, &reply);
    // The password is right, so 34 can only come from the account being in use on the first
    // connection.
    EXPECT_EQ(reply.result, 34);
}

bool listOnlineRooms()
{
    sendLobbyRequestBy(19, LOBBY_ONLINE_CHANNEL);
    return pumpUntil([] { return onlineRoomListState != 0; });
}

TEST(LobbyServerNormal, OnlineRoomsAreRegisteredCountedAndBidFarewell)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    ASSERT_EQ(accountRequest(15, "host", "pw"), 33);
    ASSERT_EQ(accountRequest(14, "host", "pw"), 33);
    onlineRoomRecord = {16, "Hall", "127.0.0.1", "host", 4, 6, 1, 1, 10, 5, 0, 0};
    sendLobbyRequestBy(18, LOBBY_ONLINE_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return onlineReplyResult != 0; }));
    EXPECT_EQ(onlineReplyResult, LOBBY_ACCEPTED);
    // The report repeats the registered room with only the player count changed; the list
    // requested next must already show 3.
    onlineReportRecord = onlineRoomRecord;
    onlineReportRecord.settings.currentPlayers = 3;
    sendLobbyRequestBy(20, LOBBY_ONLINE_CHANNEL);
    ASSERT_TRUE(listOnlineRooms());
    ASSERT_EQ(onlineRoomCount, 1);
    EXPECT_STREQ(onlineRoomTable[0].creator, "host");
    EXPECT_EQ(onlineRoomTable[0].settings.currentPlayers, 3);
    disconnectLobbyServer(); // the farewell removes the room
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    ASSERT_TRUE(listOnlineRooms());
    EXPECT_EQ(onlineRoomCount, 0);
}

// The client goes on from a new account to its menu: the connection that
// made the account may register a room at once.
TEST(LobbyServerNormal, ANewAccountIsLoggedInOnItsConnection)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    ASSERT_EQ(accountRequest(15, "rookie", "pw"), 33);
    onlineRoomRecord = {16, "Hall", "127.0.0.1", "rookie", 4, 6, 1, 1, 10, 5, 0, 0};
    sendLobbyRequestBy(18, LOBBY_ONLINE_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return onlineReplyResult != 0; }));
    EXPECT_EQ(onlineReplyResult, LOBBY_ACCEPTED);
    onlineReportOff = 1;
    disconnectLobbyServer();
    // The flag is global and outlives the test, so it is cleared again for whatever runs next.
    onlineReportOff = 0;
}

} // namespace
