/*
 * Compares the requests the client sends, byte for byte, with bodies built by hand. recordRequests
 * connects a channel, runs the given calls, disconnects and returns what the server captured as
 * hex, so the expected lists follow the order of the calls and end with the disconnect's farewell.
 * The calls fill global records that the sending code reads, and a record filled once serves
 * several requests. The last test covers sending and connecting with no server there.
 */
#include "network/peer_session.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

void fillRoom(RoomRecord* room)
{
    room->flag = ROOM_FLAG_REGISTER;
    snprintf(room->name, sizeof(room->name), "Arena");
    snprintf(room->address, sizeof(room->address), "127.0.0.1");
    room->settings.map = 3;
    room->settings.maxPlayers = 8;
    room->settings.currentPlayers = 1;
    room->settings.playType = 2;
    room->settings.fragLimit = 20;
    room->settings.timeLimit = 15;
    room->settings.nextZone = 1;
}

// Flag and player count are parameters because they alone differ between requests 10, 12 and 11.
// The name starts at 1 and the address at 51; the one-byte settings follow from 67.
Expected roomBytes(int type, uint8_t flag, uint8_t players)
{
    Expected e(type, ROOM_RECORD_SIZE);
    e.u8(0, flag).text(1, "Arena").text(51, "127.0.0.1").u8(67, 3).u8(68, 8).u8(69, players).u8(70, 2);
    e.u8(71, 20).u8(72, 15).u8(73, 1);
    return e;
}

TEST(LobbyRequests, RoomChannelSendsEveryBodyByteForByte)
{
    TempDataDir dir;
    std::string got = recordRequests(LOBBY_ROOM_CHANNEL, [] {
        fillRoom(&roomRecord);
        sendLobbyRequestBy(10, LOBBY_ROOM_CHANNEL);
        // Goes out as request 12 with 5 players. The farewell still carries 1, so the reported
        // count does not stay in the record.
        reportPlayerCount(5); // the session's host reports its players
        lobbyReportOff = 1;
        // With reports off this sends nothing, so no body with 6 players is expected.
        reportPlayerCount(6);
        lobbyReportOff = 0;
        sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
        snprintf(roomKeepAliveAddress, sizeof(roomKeepAliveAddress), "127.0.0.1");
        sendLobbyRequestBy(23, LOBBY_ROOM_CHANNEL);
        sendLobbyRequestBy(99, LOBBY_ROOM_CHANNEL);
        sendLobbyRequestBy(14, LOBBY_ROOM_CHANNEL); // its body belongs to the closed online channel
    }, dir);
    std::vector<Expected> want = {
        roomBytes(10, 16, 1),
        roomBytes(12, 16, 5),
        Expected(13, 4).i32(0, 0x100001),
        Expected(23, 16).text(0, "127.0.0.1"),
        Expected(99, 0),
        Expected(14, 0),
        roomBytes(11, 1, 1), // the farewell of the disconnect
    };
    EXPECT_EQ(got, hexOf(want));
}

// Unlike the room channel's record, this one has the account name at 67, which moves the settings
// to 97.
Expected onlineRoomBytes(int type, uint8_t flag, uint8_t players)
{
    Expected e(type, ONLINE_ROOM_RECORD_SIZE);
    e.u8(0, flag).text(1, "Hall").text(51, "127.0.0.1").text(67, "pilot").u8(97, 4).u8(98, 6).u8(99, players);
    e.u8(100, 1).u8(101, 10).u8(102, 5).u8(103, 0);
    return e;
}

TEST(LobbyRequests, OnlineChannelSendsEveryBodyByteForByteAndForgetsPasswords)
{
    TempDataDir dir;
    // Parts count up from 1 and items from 6, so a shifted or swapped byte shows. The paint values
    // are multiples of a half, such as 3.5 for block 2, value 3, which a float holds exactly.
    LobbyDesign uploaded;
    for (int i = 0; i < LOBBY_DESIGN_PARTS; i++)
        uploaded.parts[i] = (uint8_t)(1 + i);
    for (int i = 0; i < LOBBY_DESIGN_ITEMS; i++)
        uploaded.items[i] = (uint8_t)(6 + i);
    for (int block = 0; block < LOBBY_PAINT_BLOCKS; block++)
        for (int v = 0; v < LOBBY_PAINT_VALUES; v++)
            uploaded.paint[block][v] = (float)block + 0.5f * (float)v;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [&] {
        snprintf(loginRecord.account, sizeof(loginRecord.account), "pilot");
        snprintf(loginRecord.password, sizeof(loginRecord.password), "secret");
        sendLobbyRequestBy(14, LOBBY_ONLINE_CHANNEL);
        // The password is blanked as soon as the request is sent, yet the captured bytes contain
        // it: the wipe must come after the body is built.
        EXPECT_STREQ(loginRecord.password, "");
        snprintf(newAccountRecord.account, sizeof(newAccountRecord.account), "newbie");
        snprintf(newAccountRecord.password, sizeof(newAccountRecord.password), "secret2");
        snprintf(newAccountRecord.text, sizeof(newAccountRecord.text), "hello");
        sendLobbyRequestBy(15, LOBBY_ONLINE_CHANNEL);
        EXPECT_STREQ(newAccountRecord.password, "");
        pilotInfoRecord = {"pilot", 5, 6, 7, 8, 3};
        sendLobbyRequestBy(17, LOBBY_ONLINE_CHANNEL);
        onlineRoomRecord = {16, "Hall", "127.0.0.1", "pilot", 4, 6, 1, 1, 10, 5, 0, 0};
        sendLobbyRequestBy(18, LOBBY_ONLINE_CHANNEL);
        sendLobbyRequestBy(19, LOBBY_ONLINE_CHANNEL);
        // On this channel the player report goes out as request 20 instead of 12.
        reportPlayerCount(3);
        rankingQuery = {37, 11};
        sendLobbyRequestBy(21, LOBBY_ONLINE_CHANNEL);
        // The copy carries flag 16, but request 22 is expected with flag 1, so sending must set
        // it. Sending it by hand does not replace the farewell of the disconnect, hence two of
        // them in the list.
        onlineFarewellRecord = onlineRoomRecord;
        sendLobbyRequestBy(22, LOBBY_ONLINE_CHANNEL);
        snprintf(onlineKeepAliveAddress, sizeof(onlineKeepAliveAddress), "127.0.0.1");
        sendLobbyRequestBy(24, LOBBY_ONLINE_CHANNEL);
        snprintf(logoutRecord, sizeof(logoutRecord), "pilot");
        sendLobbyRequestBy(25, LOBBY_ONLINE_CHANNEL);
        snprintf(designUploadRecord.account, sizeof(designUploadRecord.account), "pilot");
        designUploadRecord.design = uploaded;
        sendLobbyRequestBy(27, LOBBY_ONLINE_CHANNEL);
        accountChangeRecord = {"pilot", "secret3", "text2"};
        sendLobbyRequestBy(28, LOBBY_ONLINE_CHANNEL);
        EXPECT_STREQ(accountChangeRecord.password, "");
    }, dir);
    std::vector<Expected> want = {
        designBytes(Expected(14, 263).text(0, "pilot").text(30, "secret").text(92, "127.0.0.1"), 108, LobbyDesign()),
        designBytes(Expected(15, 263).text(0, "newbie").text(30, "secret2").text(42, "hello").text(92, "127.0.0.1"), 108,
                    newAccountDesign()),
        Expected(17, 50).text(0, "pilot").i32(30, 5).i32(34, 6).i32(38, 7).i32(42, 8).i32(46, 3),
        onlineRoomBytes(18, 16, 1),
        Expected(19, 4).i32(0, 0x100001),
        onlineRoomBytes(20, 16, 3),
        Expected(21, 8).i32(0, 37).i32(4, 11),
        onlineRoomBytes(22, 1, 1),
        Expected(24, 16).text(0, "127.0.0.1"),
        Expected(25, 30).text(0, "pilot"),
        designBytes(Expected(27, 185).text(0, "pilot"), 30, uploaded),
        Expected(28, 92).text(0, "pilot").text(30, "secret3").text(42, "text2"),
        onlineRoomBytes(22, 1, 1), // the farewell of the disconnect
    };
    EXPECT_EQ(got, hexOf(want));
    // Searching for "secret" also finds "secret2" and "secret3", so one check covers all three
    // passwords.
    EXPECT_EQ(readText("Trace.txt").find("secret"), std::string::npos);
}

TEST(LobbyRequests, NothingIsSentOnAClosedChannelAndAClosedPortFailsAtOnce)
{
    TempDataDir dir;
    int port;
    {
        // The server is started just to learn a port number; it ends with this block, leaving a
        // port where nothing listens.
        LobbyServer gone;
        port = gone.port;
    }
    useLobbyServer(port);
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    // With no connection the request is dropped, and no reply may be awaited, since none could end
    // the wait.
    EXPECT_EQ(pendingReplyType, 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connectLobbyServerBy(LOBBY_ROOM_CHANNEL), 0);
    // The failure has to come from the refused connection, not from waiting out the timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(LOBBY_CONNECT_TIMEOUT_MS));
    EXPECT_EQ(lobbyState, 0);
    EXPECT_EQ(roomServerSocket, -1);
    EXPECT_EQ(selectLobbySocketBy(LOBBY_ROOM_CHANNEL), 0);
}

} // namespace
