/*
 * Checks how the lobby client takes in replies, using a real server process that follows a small
 * script. Each test starts a ScriptedLobby, sends a request by its number and pumps until a global
 * shows that the reply, or the close, has been handled. pendingReplyType holds the request being
 * awaited and returns to 0 when the wait ends; results land in the room, online room and ranking
 * tables. Scripts read the request before answering, so a reply cannot overtake it.
 */
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The script server on a fresh connection of `channel`.
struct ScriptedLobby {
    TempDataDir dir;
    // Declared after dir, so it is destroyed first, while the directory with its script still
    // exists.
    std::unique_ptr<LobbyServer> server;
    explicit ScriptedLobby(const std::string& script, int channel = LOBBY_ROOM_CHANNEL)
    {
        writeText("script.txt", script);
        server = std::make_unique<LobbyServer>(std::vector<std::string>{"--script", dir.path() + "/script.txt"});
        useLobbyServer(server->port);
        EXPECT_TRUE(connectAndSelect(channel));
    }
    ~ScriptedLobby()
    {
        // The connection is closed while the server still lives, and ping workers are awaited so
        // that none runs on into the next test.
        disconnectLobbyServer();
        waitForPingWorkers();
    }
};

TEST(LobbyReplies, AReplyInTwoPiecesIsAssembledBeforeItCounts)
{
    ScriptedLobby lobby("read 86\nint 0\npieces 2 300\n");
    // A stale result must not pass for the new answer: sending sets it back to 0.
    roomReplyResult = 102; // left from an earlier request
    fillRoomForRegister();
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    EXPECT_EQ(roomReplyResult, 0);
    // The answer is a four-byte integer sent two bytes at a time, so with half of it here two are
    // still wanted and the result must stay 0.
    ASSERT_TRUE(pumpUntil([] { return lobbyReplyWanted(LOBBY_ROOM_CHANNEL) == 2; }));
    EXPECT_EQ(roomReplyResult, 0);
    EXPECT_EQ(pendingReplyType, 10);
    ASSERT_TRUE(pumpUntil([] { return pendingReplyType == 0; }));
    EXPECT_EQ(roomReplyResult, LOBBY_ACCEPTED);
    EXPECT_EQ(lobbyState, LOBBY_ROOM_CONNECTED);
}

TEST(LobbyReplies, RegisterAnswersOtherThanZeroOrOneKeepTheRequestWaiting)
{
    // Answer 0 accepts and 1 refuses; 7 is neither. The second read takes the four bytes of
    // request 99, which has no body.
    ScriptedLobby lobby("read 86\nint 7\nsend\nread 4\nint 1\nsend\n");
    fillRoomForRegister();
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return traced("answer 7 to request 10"); }));
    EXPECT_EQ(pendingReplyType, 10);
    EXPECT_EQ(roomReplyResult, 0);
    sendLobbyRequestBy(99, LOBBY_ROOM_CHANNEL); // lets the script go on; awaits nothing
    ASSERT_TRUE(pumpUntil([] { return roomReplyResult != 0; }));
    // A refusal ends the wait and the connection.
    EXPECT_EQ(roomReplyResult, LOBBY_REFUSED);
    EXPECT_EQ(pendingReplyType, 0);
    EXPECT_EQ(lobbyState, 0);
    EXPECT_EQ(roomServerSocket, -1);
}

TEST(LobbyReplies, ListsEndByTheirStatusAndKeepWhatFits)
{
    // The entry named "-" closes a list and carries its status: 1 for complete, 2 for ended. Rooms
    // stop at 256 and rankings at 10, and what exceeds that is dropped while the list still ends
    // normally. Pieces of 50 bytes are shorter than an online room record, so those records must
    // be joined across reads.
    struct Case {
        const char* name;
        int channel, type;
        std::string script;
        int wantCount, wantState;
    } cases[] = {
        {"status 2 alone", LOBBY_ROOM_CHANNEL, 13, "read 8\nroom - - 2\nsend\n", 0, LOBBY_LIST_ENDED},
        {"257 rooms in one write", LOBBY_ROOM_CHANNEL, 13, "read 8\nrooms 257\nroom - - 1\nsend\n", 256, LOBBY_LIST_COMPLETE},
        {"online rooms then status 2", LOBBY_ONLINE_CHANNEL, 19, "read 8\nonline a 127.0.0.1 0\nonline b 127.0.0.1 0\nonline - - 2\npieces 50 10\n", 2, LOBBY_LIST_ENDED},
        {"11 rankings", LOBBY_ONLINE_CHANNEL, 21, "read 12\nrankings 11\nranking - 1\nsend\n", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case has its own server and connection, torn down before
        // the next.
        ScriptedLobby lobby(c.script, c.channel);
        sendLobbyRequestBy(c.type, c.channel);
        ASSERT_TRUE(pumpUntil([] { return pendingReplyType == 0; }));
        if (c.type == 13) {
            EXPECT_EQ(roomCount, c.wantCount);
            EXPECT_EQ(roomListState, c.wantState);
        } else if (c.type == 19) {
            EXPECT_EQ(onlineRoomCount, c.wantCount);
            EXPECT_EQ(onlineRoomListState, c.wantState);
            EXPECT_STREQ(onlineRoomTable[1].name, "b");
        } else {
            EXPECT_EQ(rankingCount, c.wantCount);
            EXPECT_EQ(rankingListEnded, c.wantState);
            // The tenth place is still the tenth pilot: the eleventh did not overwrite it.
            EXPECT_STREQ(rankingTable[9].name, "pilot9");
        }
    }
}

TEST(LobbyReplies, RecordsFailingTheirChecksAreDroppedOrBounded)
{
    std::string unterminatedName;
    for (int i = 0; i < LOBBY_ROOM_NAME_SIZE; i++)
        unterminatedName += "41";
    // The numbers after the address are status, map, most players, present players and play type.
    // The first four rooms each break one bound: map 100, type 6, 9 players of 8, room for 17.
    // "named" sits on the limits with map 99, 16 of 16 and type 5, and is kept.
    ScriptedLobby lobby("read 8\n"
                        "room badmap 127.0.0.1 0 100 8 1 0\n"
                        "room badtype 127.0.0.1 0 1 8 1 6\n"
                        "room crowded 127.0.0.1 0 1 8 9 0\n"
                        "room huge 127.0.0.1 0 1 17 1 0\n"
                        "room named host.invalid 0 99 16 16 5\n"
                        "bytes 10" + unterminatedName + "\n" + // no terminator
                        "bytes " + std::string(2 * (ROOM_RECORD_SIZE - 51), '0') + "\n" +
                        "room - - 1\nsend\n");
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return pendingReplyType == 0; }));
    ASSERT_EQ(roomCount, 2);
    EXPECT_STREQ(roomTable[0].name, "named");
    EXPECT_EQ(roomTable[0].settings.map, 99);
    // The overlong name is kept but cut by one character to make room for its terminator.
    EXPECT_EQ(strlen(roomTable[1].name), (size_t)LOBBY_ROOM_NAME_SIZE - 1);
    EXPECT_EQ(pingWorkersRunning(), 0); // neither address is dotted: no ping
    EXPECT_EQ(pingResults[0], 0);
}

TEST(LobbyReplies, RankClassesAreClampedToTheEmblems)
{
    ScriptedLobby lobby("read 12\nranking low 0 0\nranking high 0 40\nranking mid 0 7\nranking - 1\nsend\n",
                        LOBBY_ONLINE_CHANNEL);
    sendLobbyRequestBy(21, LOBBY_ONLINE_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return rankingListEnded == 1; }));
    ASSERT_EQ(rankingCount, 3);
    // Classes run from 1 to 19: 0 is raised to 1, 40 lowered to 19, and 7 passes unchanged.
    EXPECT_EQ(rankingTable[0].rankClass, 1);
    EXPECT_EQ(rankingTable[1].rankClass, 19);
    EXPECT_EQ(rankingTable[2].rankClass, 7);
}

TEST(LobbyReplies, AServerCloseEndsTheSession)
{
    // The connect succeeds in each case; the close comes at once, after the request, or within a
    // record. A partial record must not count as a room.
    const char* scripts[] = {
        "refuse\n",
        "read 8\nclose\n",
        "read 8\nbytes 1041414141414141414141414141414141414141414141414141414141414141414141414141414141\nsend\nclose\n", // a close in mid-record
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        ScriptedLobby lobby(script);
        sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
        ASSERT_TRUE(pumpUntil([] { return lobbyState == 0; }));
        EXPECT_EQ(sessionEnded, 1);
        EXPECT_EQ(pendingReplyType, 0);
        EXPECT_EQ(roomServerSocket, -1);
        EXPECT_EQ(roomCount, 0);
        EXPECT_EQ(roomListState, 0);
    }
}

TEST(LobbyReplies, StrayBytesDoNotShiftTheNextReply)
{
    ScriptedLobby lobby("bytes 01000000dead\nsend\nread 86\nint 0\nsend\n");
    // The stray bytes must be seen and dropped before the request goes out. Taken as its answer,
    // the first four would read as 1, a refusal.
    ASSERT_TRUE(pumpUntil([] { return traced("6 unexpected bytes on channel 100"); }));
    fillRoomForRegister();
    sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return pendingReplyType == 0; }));
    EXPECT_EQ(roomReplyResult, LOBBY_ACCEPTED);
    EXPECT_EQ(lobbyState, LOBBY_ROOM_CONNECTED);
}

} // namespace
