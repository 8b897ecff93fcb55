#include "tests/lobby/lobby_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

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
    for (int beat = 0; beat < 4; beat++) {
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
    roomRecord.name[0] = 0;
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return roomReplyResult != 0; }));
    EXPECT_EQ(roomReplyResult, LOBBY_REFUSED);
    EXPECT_EQ(lobbyState, 0);
}

int accountRequest(int type, const char* account, const char* password)
{
    LoginRecord& record = type == 14 ? loginRecord : newAccountRecord;
    snprintf(record.account, sizeof(record.account), "%s", account);
    snprintf(record.password, sizeof(record.password), "%s", password);
    int& result = type == 14 ? loginResult : accountCheckResult;
    result = 0;
    sendLobbyRequestBy(type, LOBBY_ONLINE_CHANNEL);
    pumpUntil([&] { return result != 0; });
    return result;
}

TEST(LobbyServerNormal, AccountsAreMadeAndLoggedIn)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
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
    sendLobbyRequestBy(28, LOBBY_ONLINE_CHANNEL);
    disconnectLobbyServer();
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    EXPECT_EQ(accountRequest(14, "pilot", "secret"), 32);
    EXPECT_EQ(accountRequest(14, "pilot", "newer"), 33);
    EXPECT_STREQ(accountReply.text, "text");
    EXPECT_EQ(readText("Trace.txt").find("secret"), std::string::npos);
}

TEST(LobbyServerNormal, RankingsComeTenToAPage)
{
    NormalLobby lobby;
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    for (int i = 0; i < 12; i++) {
        std::string name = "pilot" + std::to_string(i);
        ASSERT_EQ(accountRequest(15, name.c_str(), "pw"), 33);
        pilotInfoRecord = PilotInfoRecord();
        snprintf(pilotInfoRecord.account, sizeof(pilotInfoRecord.account), "%s", name.c_str());
        pilotInfoRecord.score = 100 * i;
        pilotInfoRecord.rankClass = 1 + i;
        sendLobbyRequestBy(17, LOBBY_ONLINE_CHANNEL);
    }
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

} // namespace
