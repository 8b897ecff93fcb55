#include "tests/lobby/lobby_test_helpers.h"
#include "tests/multi/multi_fixture.h"

namespace {

class CreateRoom : public MultiScreen {
protected:
    void SetUp() override
    {
        MultiScreen::SetUp();
        // The base set-up has to come first: it fills the stored settings that the panel loads
        // when it opens.
        openAtRest(openCreatePanel);
    }
};

TEST_F(CreateRoom, FieldsCycleThroughTheirValues)
{
    struct Case {
        const char* name;
        int rect, clicks;
        // A pointer to member, so one loop can set and read a different byte of roomSetup for each
        // row.
        int8_t GameSetting::*field;
        int8_t start;
        // The value expected after each click, so its length must equal `clicks`.
        std::vector<int> seen;
    } cases[] = {
        {"players", 2, 8, &GameSetting::numOfPlayer, 2, {4, 6, 8, 10, 12, 14, 16, 2}},
        {"play type", 4, 7, &GameSetting::type, 0, {1, 2, 3, 4, 5, 0, 1}},
        {"map by the field", 1, 4, &GameSetting::map, 1, {2, 3, 0, 1}},
        {"map by the picture", 11, 3, &GameSetting::map, 2, {3, 0, 1}},
        {"next map", 13, 2, &GameSetting::map, 3, {0, 1}},
        {"previous map", 12, 3, &GameSetting::map, 1, {0, 3, 2}},
        {"next zone", 3, 3, &GameSetting::customize, 0, {1, 0, 1}},
    };
    // Each row runs past the end of its range to show the wrap: players go from 2 in steps of two
    // up to 16 and back to 2, maps go round the four names the fixture loads, and the zone flips
    // between 0 and 1.
    for (const Case& c : cases) {
        roomSetup.*c.field = c.start;
        for (int i = 0; i < c.clicks; i++) {
            // Cleared before each click, so a 1 afterwards was set by this click and not by an
            // earlier one.
            mapPreviewDirty = 0;
            click(createRects[c.rect]);
            EXPECT_EQ(roomSetup.*c.field, c.seen[i]) << c.name << " click " << i;
            if (c.field == &GameSetting::map) {
                EXPECT_EQ(mapPreviewDirty, 1) << c.name;
            }
        }
    }
}

TEST_F(CreateRoom, TheStoredDefaultNameOpensAsThePlayersRoom)
{
    struct Case {
        const char* stored;
        const char* player;
        const char* opened;
    } cases[] = {
        {"VEMO ARENA", "Kim", "Kim room"},
        {"VEMO ARENA", "Abcdefghijklmnopqrstuvwxyz01234", "Abcdefghijklmnopqrstuvwxyz room"},
        {"Night fight", "Kim", "Night fight"},
        {"VEMO ARENA2", "Kim", "VEMO ARENA2"},
    };
    // The stock name counts only as a whole, so the row with a trailing 2 is left alone. The long
    // player name is cut to 26 letters, which with the five characters of " room" makes 31.
    for (const Case& c : cases) {
        snprintf(serverSetting.name, sizeof(serverSetting.name), "%s", c.stored);
        snprintf(playerSettings.name, sizeof(playerSettings.name), "%s", c.player);
        loadRoomSetup();
        EXPECT_STREQ(roomSetup.name, c.opened) << c.stored << " " << c.player;
        // The name made up on loading goes back into the stored settings as well, not just into
        // the working copy.
        EXPECT_STREQ(serverSetting.name, c.opened);
    }
}

// The text box has closed with the typed text; the next key pass takes it.
TEST_F(CreateRoom, TypedLimitsKeepTheirByte)
{
    // An empty entry keeps the old value. Otherwise the leading digits count, so "7x" gives 7 and
    // "abc" gives 0, and the result is held between 0 and 127, the largest value of the signed
    // byte: 300 is stored as 127 and -5 as 0.
    struct Case {
        const char* typed;
        int8_t old, stored;
    } cases[] = {{"", 20, 20}, {"300", 20, 127}, {"127", 0, 127}, {"42", 0, 42}, {"7x", 0, 7},
                 {"abc", 9, 0},  {"-5", 9, 0},     {"0", 9, 0}};
    for (const Case& c : cases) {
        for (int* flag : {&editingFragLimit, &editingTimeLimit}) {
            // The flag being tested decides which of the two limits must change.
            int8_t& value = flag == &editingFragLimit ? roomSetup.gameFlag : roomSetup.timeFlag;
            value = c.old;
            *flag = 1;
            textEntryActive = 0;
            snprintf(textEntryBuffer, sizeof(textEntryBuffer), "%s", c.typed);
            // The press is there to run a key pass, which finds the edit flag set and the text box
            // closed.
            press(SDL_SCANCODE_SPACE);
            EXPECT_EQ(value, c.stored) << "'" << c.typed << "'";
            // The flag has to drop, or the next pass would take the same text again.
            EXPECT_EQ(*flag, 0);
        }
    }
    editingRoomName = 1;
    textEntryBuffer[0] = 0;
    press(SDL_SCANCODE_SPACE);
    EXPECT_STREQ(roomSetup.name, "Night fight"); // an empty name keeps the old one
}

TEST_F(CreateRoom, ALanHostOpensTheSessionAndLeavesTheSetUpForTheGame)
{
    // Values that differ from the stored ones, so each copy into the game's globals can be told
    // apart below.
    roomSetup.map = 2;
    roomSetup.customize = 1;
    roomSetup.type = 3;
    roomSetup.gameFlag = 15;
    roomSetup.timeFlag = 10;
    roomSetup.numOfPlayer = 6;
    press(SDL_SCANCODE_I);
    ASSERT_NE(FakePeerLink::current, nullptr);
    EXPECT_EQ(network.link().createdName, "Night fight");
    // The map sits in the low bits and the zone flag in bit 8: map 2 with zone 1 gives 2 + 256 =
    // 258.
    EXPECT_EQ(network.link().created.user[0], 2u | 1u << 8);
    EXPECT_EQ(network.link().created.maxPlayers, 6);
    EXPECT_EQ(connectionKind, CONNECTION_IPX);
    EXPECT_EQ(gameStartPending, 1);
    EXPECT_EQ(sessionRole, 1);
    EXPECT_EQ(netGameOrigin, 1);
    EXPECT_EQ(hostInProgress, 1);
    EXPECT_EQ(panelState, PANEL_FLYING_BACK);
    // From here on the game's own globals must hold the set-up, since the panel is already on its
    // way out.
    EXPECT_EQ(selectedMap, 2);
    EXPECT_EQ(nextZoneFlag, 1);
    EXPECT_EQ(playType, 3);
    EXPECT_EQ(fragLimit, 15);
    EXPECT_EQ(timeLimit, 10);
    EXPECT_STREQ(roomTitle, "Night fight");
    EXPECT_NE(dir.read("initdata/vemo.cfg").find("Night fight"), std::string::npos); // saved on the way
}

TEST_F(CreateRoom, AFailedLanHostAsksAndOStartsWithoutASession)
{
    listLinkProviders = noProviders;
    // A role that hosting would overwrite with 1, so a failed attempt can be seen to leave it
    // alone.
    sessionRole = 2;
    roomSetup.map = 3;
    press(SDL_SCANCODE_I);
    EXPECT_EQ(hostFailedPromptShown, 1);
    EXPECT_EQ(gameStartPending, 0);
    EXPECT_EQ(sessionRole, 2);
    EXPECT_EQ(connectionOpen, 0);
    // While it shows, the panel takes nothing else.
    press(SDL_SCANCODE_T);
    // This is the players field, which would go from 2 to 4 if the prompt let the click through.
    click(createRects[2]);
    EXPECT_EQ(roomSetup.numOfPlayer, 2);
    EXPECT_EQ(hostInProgress, 0);
    // C closes the prompt and leaves the panel ready for another attempt.
    press(SDL_SCANCODE_C);
    EXPECT_EQ(hostFailedPromptShown, 0);

    press(SDL_SCANCODE_I);
    ASSERT_EQ(hostFailedPromptShown, 1);
    // O goes on without a session: the role and the pending start are set as for a real host, but
    // no connection is open.
    press(SDL_SCANCODE_O);
    EXPECT_EQ(hostFailedPromptShown, 0);
    EXPECT_EQ(gameStartPending, 1);
    EXPECT_EQ(sessionRole, 1);
    EXPECT_EQ(netGameOrigin, 1);
    EXPECT_EQ(selectedMap, 3);
    EXPECT_EQ(connectionOpen, 0);
    EXPECT_EQ(panelState, PANEL_FLYING_BACK);
}

// The reply to a registration, as the window procedure turns it into
// `serverReplyResult`; the last row's host cannot open.
TEST_F(CreateRoom, ARegistrationReplyStartsTheGameOrEndsTheRegistration)
{
    // The result codes are 2 for no reply yet, 1 for accepted, 3 for refused and 0 for another
    // reply. The remaining columns are the flags expected after one run of the panel.
    struct Case {
        const char* name;
        int result;
        bool providers;
        int polling, inProgress, starting, supportPrompt, failedPrompt;
    } cases[] = {
        {"awaited", 2, true, 1, 1, 0, 0, 0},     {"accepted", 1, true, 0, 1, 1, 0, 0},
        {"other reply", 0, true, 0, 0, 0, 0, 0}, {"refused", 3, true, 0, 0, 0, 1, 0},
        {"accepted, host fails", 1, false, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        listLinkProviders = c.providers ? listPeerProviders : noProviders;
        // Opened again for each row, because a row that starts the game can leave the panel flying
        // back.
        openAtRest(openCreatePanel);
        gameStartPending = 0;
        // The state a registration leaves behind while its reply is awaited.
        hostInProgress = roomReplyPolling = 1;
        serverReplyResult = c.result;
        runCreatePanel();
        EXPECT_EQ(roomReplyPolling, c.polling) << c.name;
        EXPECT_EQ(hostInProgress, c.inProgress) << c.name;
        EXPECT_EQ(gameStartPending, c.starting) << c.name;
        EXPECT_EQ(supportPromptShown, c.supportPrompt) << c.name;
        EXPECT_EQ(hostFailedPromptShown, c.failedPrompt) << c.name;
        // A session is opened on acceptance and not before, so it must be open in exactly the row
        // that starts a game.
        EXPECT_EQ(connectionOpen, c.starting) << c.name;
        if (c.starting) {
            EXPECT_EQ(connectionKind, CONNECTION_TCP) << c.name;
            EXPECT_EQ(network.link().created.user[0], 1u) << c.name; // the map alone
            EXPECT_EQ(sessionRole, 1);
        }
        // Closes the accepted row's session, which would otherwise still count as open in the next
        // row.
        pnCloseConnection();
    }
}

TEST_F(CreateRoom, HostButtonsDoNothingWhileAHostRunsButSaveAndQuitWorks)
{
    // Set by hand to stand for a host already under way; the two keys and two buttons that follow
    // would each start another.
    hostInProgress = 1;
    press(SDL_SCANCODE_I);
    press(SDL_SCANCODE_T);
    click(createRects[7]);
    click(createRects[8]);
    EXPECT_EQ(connectionOpen, 0);
    EXPECT_EQ(messageBoxShown, 0); // no connection to the room server was tried
    EXPECT_EQ(gameStartPending, 0);
    press(SDL_SCANCODE_S);
    // The key alone does not ask to leave; the click on the button below does.
    EXPECT_EQ(exitReason, 0);
    click(createRects[9]);
    EXPECT_EQ(exitReason, 3);
    EXPECT_EQ(panelState, PANEL_FLYING_BACK);
    // A global that the fixture's set-up does not assign, so it is put back here for the tests
    // that follow.
    exitReason = 0;
}

// Asks the room server for its list and returns the number of rooms, or -1 when no complete or
// ended list arrives, so that a lost reply cannot pass for an empty list.
int listedRooms()
{
    // Reset before the request goes out, or the end state of an earlier list would stop the wait
    // at once.
    roomListState = 0;
    roomListQuery = LOBBY_LIST_QUERY;
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    if (!pumpUntil([] { return roomListState == LOBBY_LIST_COMPLETE || roomListState == LOBBY_LIST_ENDED; }))
        return -1;
    return roomCount;
}

// The room server has listed the room, but its session cannot open: the room
// is taken off the list again and no game starts.
TEST_F(CreateRoom, ARegisteredRoomWhoseSessionFailsIsTakenOffTheServer)
{
    LobbyServer server;
    ASSERT_GT(server.port, 0);
    useLobbyServer(server.port);
    // The reply arrives as a window message, so the procedure that turns it into
    // `serverReplyResult` must be in place before T is pressed.
    setWindowProcedure(mainWndProc);
    listLinkProviders = noProviders;
    press(SDL_SCANCODE_T);
    ASSERT_EQ(roomReplyPolling, 1);
    EXPECT_EQ(roomRecord.flag, ROOM_FLAG_REGISTER);
    EXPECT_STREQ(roomRecord.name, "Night fight");
    // Pumping just collects the reply; the panel acts on it in the runCreatePanel call below.
    ASSERT_TRUE(pumpUntil([] { return serverReplyResult != 2; }));
    EXPECT_EQ(serverReplyResult, 1);
    runCreatePanel();
    EXPECT_EQ(hostFailedPromptShown, 1);
    EXPECT_EQ(gameStartPending, 0);
    EXPECT_EQ(hostInProgress, 0);
    // The failed host has also dropped its server connection, so the check has to connect anew.
    EXPECT_EQ(roomServerSocket, -1);

    lobbyReportOff = 1; // the check itself says no farewell
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    EXPECT_EQ(listedRooms(), 0);
}

} // namespace
