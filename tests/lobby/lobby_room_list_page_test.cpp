#include "network/ping_service.h"
#include "screens/lobby/lobby_room_list_page.h"
#include "tests/lobby/lobby_pages_fixture.h"
#include "tests/lobby/lobby_test_helpers.h"

#include <sys/socket.h>

namespace {

class LobbyRoomList : public LobbyPages {
protected:
    void SetUp() override
    {
        LobbyPages::SetUp();
        for (int line : {64, 63})
            snprintf(messageTable[line], MESSAGE_LINE_SIZE, "line %d", line);
        openPage(openRoomListPage);
        clearOnlineRoomList();
        clearPingTables();
        roomsShownCount = 0;
    }

    // Online room k named "online k" on map k % 4 at `address`, answered
    // with a ping of 5 + k.
    void receiveRoom(int k, const char* address = "127.0.0.1")
    {
        OnlineRoomRecord& room = onlineRoomTable[k];
        room = OnlineRoomRecord();
        snprintf(room.name, sizeof(room.name), "online %d", k);
        snprintf(room.address, sizeof(room.address), "%s", address);
        room.settings.map = (uint8_t)(k % 4);
        room.settings.maxPlayers = 8;
        room.settings.currentPlayers = 2;
        room.settings.playType = 1;
        room.settings.fragLimit = (uint8_t)(20 + k);
        room.settings.timeLimit = 9;
        pingResults[k] = 5 + k;
        onlineRoomCount = k + 1;
    }
    // The list was asked for (no server: nothing is sent) and has arrived
    // with `rooms` rooms and the given end kind.
    void arrive(int rooms, int kind)
    {
        requestRoomList();
        for (int k = 0; k < rooms; k++)
            receiveRoom(k);
        onlineRoomListArrived = 1;
        listEndKind = kind;
    }
    void runFrames(int n)
    {
        for (int i = 0; i < n; i++)
            updateRoomListPage();
    }
    void press(SDL_Scancode key) { pressOn(key, handleRoomListKeys); }
    void click(int rect) { clickOn(lobbyRoomRects[rect], handleRoomListMouse); }
};

TEST_F(LobbyRoomList, TheListRequestGoesOutAsTheServerExpects)
{
    TempDataDir server;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [] {
        requestRoomList();
        EXPECT_EQ(onlineListRequested, 1);
        EXPECT_EQ(onlineListShown, 1);
        EXPECT_EQ(busyTimer, 1000);
        EXPECT_EQ(roomFillInterval, 60);
        onlineReportOff = 1;
    }, server);
    EXPECT_EQ(got, hexOf({Expected(19, 4).i32(0, 0x100001)}));
}

// Whatever ended the list, the rooms received are listed; a list stopped
// before any end (kind 0) says so with message 64.
TEST_F(LobbyRoomList, EveryListEndFillsTheReceivedRooms)
{
    struct Case {
        int kind;
        const char* message;
        int prompt;
    } cases[] = {{1, "", 0}, {0, "line 64", 0}, {3, "", 1}, {-1, "", 0}};
    for (const Case& c : cases) {
        statusLine[0] = 0;
        supportPromptShown = 0;
        arrive(3, c.kind);
        updateRoomListPage();
        EXPECT_EQ(statusLine, std::string(c.message)) << c.kind;
        EXPECT_EQ(supportPromptShown, c.prompt) << c.kind;
        EXPECT_EQ(onlineListRequested + onlineRoomListArrived, 0) << c.kind;
        EXPECT_EQ(onlineListFilling, 1) << c.kind;
        runFrames(200);
        EXPECT_EQ(roomListCount, 3) << c.kind;
        EXPECT_EQ(onlineListFilling, 0) << c.kind;
        EXPECT_STREQ(roomList[2].name, "online 2");
        EXPECT_EQ(roomList[2].ping, 7);
        EXPECT_EQ(roomList[2].fragLimit, 22);
        EXPECT_STREQ(roomList[2].address, "127.0.0.1");
    }
}

// The first room moves in once more than 60 frame units have passed since
// the list arrived (that frame counts), each later one after 30 more.
TEST_F(LobbyRoomList, TheFirstRoomTakesSixtyUnitsTheOthersThirty)
{
    arrive(4, 1);
    updateRoomListPage(); // the arrival; the fill starts
    struct Step {
        int frames, listed;
    } steps[] = {{59, 0}, {1, 1}, {30, 1}, {1, 2}, {31, 3}, {31, 4}};
    int frame = 1;
    for (const Step& s : steps) {
        runFrames(s.frames);
        frame += s.frames;
        EXPECT_EQ(roomListCount, s.listed) << "after " << frame << " frames";
    }
    EXPECT_EQ(roomsShownCount, 4);
    EXPECT_EQ(onlineListFilling, 0);
}

TEST_F(LobbyRoomList, ButtonsAndKeysWaitForTheList)
{
    arrive(0, 1);
    onlineRoomListArrived = 0; // the list is still coming
    for (int rect : std::initializer_list<int>{LOBBY_JOIN_BUTTON, LOBBY_REFRESH_BUTTON, LOBBY_ROOMS_BACK_BUTTON, LOBBY_FIRST_ROW})
        click(rect);
    rightClickOn(handleRoomListMouse);
    for (SDL_Scancode key : {SDL_SCANCODE_J, SDL_SCANCODE_R, SDL_SCANCODE_C})
        press(key);
    EXPECT_EQ(onlineJoinPending, 0);
    EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);
    EXPECT_EQ(onlineListRequested, 1);

    click(LOBBY_STOP_BUTTON);
    EXPECT_EQ(onlineRoomListArrived, 1);
    EXPECT_EQ(busyTimer, 1);
    updateRoomListPage();
    EXPECT_EQ(onlineListRequested, 0);
    runFrames(70); // nothing came: the fill ends at once
    EXPECT_EQ(onlineListFilling, 0);

    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(lobbyPanelState, PANEL_FLYING_BACK);
}

TEST_F(LobbyRoomList, TheSelectedRoomIsJoinedOnTheNextFrame)
{
    arrive(3, 1);
    runFrames(200);
    ASSERT_EQ(roomListCount, 3);
    click(LOBBY_FIRST_ROW + 1);
    EXPECT_EQ(selectedRoom, 1);
    click(LOBBY_FIRST_ROW + 1); // the second click of a double click
    ASSERT_EQ(onlineJoinPending, 1);
    updateRoomListPage();
    EXPECT_EQ(onlineJoinPending, 0);
    EXPECT_EQ(joiningRoom, 1);
    EXPECT_EQ(joiningIndex, 1);
    EXPECT_EQ(network.link().openedAddress, "127.0.0.1");
    press(SDL_SCANCODE_J); // while the join polls only C acts
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);
    press(SDL_SCANCODE_C);
    EXPECT_EQ(joiningRoom, 0);
    EXPECT_FALSE(killTimer(JOIN_TIMER));
}

// A room that names no dotted host or whose map or type index nothing is
// refused before any connection opens.
TEST_F(LobbyRoomList, RoomsThatNameNoHostOrIndexNothingAreRefused)
{
    struct Case {
        const char* name;
        const char* address;
        int map, type;
        const char* message;
    } cases[] = {
        {"host by name", "localhost", 1, 0, "line 63"},
        {"host cut short", "10.1.2", 1, 0, "line 63"},
        {"host with a port", "10.1.2.3:99", 1, 0, "line 63"},
        {"map past the list", "127.0.0.1", 7, 0, "line 66"},
        {"play type 6", "127.0.0.1", 1, 6, "line 66"},
    };
    snprintf(messageTable[66], MESSAGE_LINE_SIZE, "line 66");
    for (const Case& c : cases) {
        arrive(1, 1);
        snprintf(onlineRoomTable[0].address, sizeof(onlineRoomTable[0].address), "%s", c.address);
        onlineRoomTable[0].settings.map = (uint8_t)c.map;
        onlineRoomTable[0].settings.playType = (uint8_t)c.type;
        runFrames(100);
        ASSERT_EQ(roomListCount, 1) << c.name;
        statusLine[0] = 0;
        int made = FakePeerLink::made;
        joinLobbyRoom(0);
        EXPECT_EQ(statusLine, std::string(c.message)) << c.name;
        EXPECT_EQ(joiningRoom, 0) << c.name;
        EXPECT_EQ(FakePeerLink::made, made) << c.name;
    }
}

// The two screens end a found join alike but for whose name joins, where
// the room's limits go and whether the lobby connection stays.
TEST_F(LobbyRoomList, AFoundRoomIsJoinedUnderTheAccountAndKeepsTheLobby)
{
    struct Case {
        const char* name;
        bool lobby;
        const char* joinedAs;
    } cases[] = {{"online lobby", true, "ace"}, {"multiplayer screen", false, "Kim"}};
    for (const Case& c : cases) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        onlineServerSocket = pair[0];
        arrive(1, 1);
        runFrames(100);
        ASSERT_EQ(roomListCount, 1);
        registryGameSetting.gameFlag = registryGameSetting.timeFlag = 0;
        serverSetting.gameFlag = serverSetting.timeFlag = 0;
        gameStartPending = sessionRole = 0;
        lobbyPanelState = panelState = PANEL_AT_REST;
        joinLobbyRoom(0);
        ASSERT_EQ(joiningRoom, 1) << c.name;
        network.link().sessions.push_back(sessionInfo(7, 1, 8));
        int formerMode = interfaceMode;
        interfaceMode = c.lobby ? 800 : 400;
        mainWndProc(WM_TIMER, JOIN_TIMER, 0);
        interfaceMode = formerMode;
        FakePeerLink& link = network.link();
        EXPECT_EQ(link.names[link.own], c.joinedAs) << c.name;
        EXPECT_EQ(gameStartPending, 1) << c.name;
        EXPECT_EQ(sessionRole, 2) << c.name;
        EXPECT_EQ(joiningRoom, 0) << c.name;
        const GameSetting& limits = c.lobby ? registryGameSetting : serverSetting;
        EXPECT_EQ(limits.gameFlag, 20) << c.name;
        EXPECT_EQ(limits.timeFlag, 9) << c.name;
        EXPECT_EQ((c.lobby ? lobbyPanelState : panelState), PANEL_FLYING_BACK) << c.name;
        EXPECT_EQ(onlineServerSocket >= 0, c.lobby) << c.name;
        if (onlineServerSocket >= 0)
            close(onlineServerSocket);
        onlineServerSocket = -1;
        close(pair[1]);
        pnCloseConnection();
    }
}

} // namespace
