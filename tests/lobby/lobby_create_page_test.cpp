/*
 * Tests the lobby's page for creating a room, from editing its fields to the server's answer. The
 * page edits lobbyRoomSetup, a working copy, and sendCreateRoom stores it in registryGameSetting
 * and sends it. It then waits with roomReplyPolling set until updateCreateRoomPage finds an answer
 * in serverReplyResult. Clicks and keys are passed straight to the page's handlers, with the panel
 * already at rest.
 */
#include "screens/lobby/lobby_create_page.h"
#include "tests/lobby/lobby_pages_fixture.h"
#include "tests/lobby/lobby_test_helpers.h"

namespace {

class LobbyCreate : public LobbyPages {
protected:
    void SetUp() override
    {
        LobbyPages::SetUp();
        openPage(openCreateRoomPage);
    }
    void press(SDL_Scancode key) { pressOn(key, handleCreateRoomKeys); }
    void click(int rect) { clickOn(lobbyCreateRects[rect], handleCreateRoomMouse); }
};

TEST_F(LobbyCreate, TheRoomIsRegisteredFromTheWorkingCopyByteForByte)
{
    // These differ from the saved settings of the fixture, so the checks below show that sending
    // stored the copy.
    lobbyRoomSetup.map = 3;
    lobbyRoomSetup.customize = 1;
    snprintf(lobbyRoomSetup.name, sizeof(lobbyRoomSetup.name), "Dusk duel");
    TempDataDir server;
    std::string ownAddress;
    std::string got = recordRequests(LOBBY_ONLINE_CHANNEL, [&] {
        ownAddress = pnGetLocalAddress();
        sendCreateRoom();
        EXPECT_EQ(roomReplyPolling, 1);
        EXPECT_EQ(netGameOrigin, 2);
        onlineReportOff = 1; // the farewell of the room is another request
    }, server);
    EXPECT_EQ(registryGameSetting.map, 3);
    EXPECT_STREQ(registryGameSetting.name, "Dusk duel");
    // Text fields follow the first byte: 50 bytes of room name from 1, 16 of address from 51 and
    // 30 of account name from 67. Among the single bytes, 97 is the map, 98 the players, 101 the
    // frag limit and 102 the time limit.
    Expected room = Expected(18, 112).u8(0, 16).text(1, "Dusk duel").text(51, ownAddress.c_str()).text(67, "ace");
    room.u8(97, 3).u8(98, 4).u8(99, 1).u8(100, 1).u8(101, 10).u8(102, 5).u8(103, 1);
    EXPECT_EQ(got, hexOf({room}));
}

// Accepted, the room is hosted under the account's name; refused, the
// support prompt opens; any other answer ends the wait.
TEST_F(LobbyCreate, TheServersAnswerHostsOrEndsTheWait)
{
    // Result 2 means no answer yet, so that row goes on polling. The other three end the wait, and
    // only 1 starts hosting.
    struct Case {
        int result;
        int hosting, role, prompt, polling;
    } cases[] = {{1, 1, 1, 0, 0}, {3, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        openPage(openCreateRoomPage);
        gameStartPending = sessionRole = 0;
        sendCreateRoom();
        // Set after the request has started the wait and before the update reads it.
        serverReplyResult = c.result;
        updateCreateRoomPage();
        EXPECT_EQ(hostInProgress, c.hosting) << c.result;
        EXPECT_EQ(gameStartPending, c.hosting) << c.result;
        EXPECT_EQ(sessionRole, c.role) << c.result;
        EXPECT_EQ(supportPromptShown, c.prompt) << c.result;
        EXPECT_EQ(roomReplyPolling, c.polling) << c.result;
        EXPECT_EQ(lobbyPanelState, c.hosting ? PANEL_FLYING_BACK : PANEL_AT_REST) << c.result;
        if (c.hosting) {
            FakePeerLink& link = network.link();
            EXPECT_EQ(link.createdName, "Ace arena");
            EXPECT_EQ(link.names[link.own], "ace");
            EXPECT_EQ(selectedMap, 2);
            EXPECT_EQ(fragLimit, 10);
            EXPECT_STREQ(roomTitle, "Ace arena");
            // Hosting sent the panel flying back. It is put at rest again so that the click is
            // refused because of the hosting, not because of the panel.
            lobbyPanelState = PANEL_AT_REST;
            click(LOBBY_CREATE_BUTTON); // hosting: no second room
            EXPECT_EQ(roomReplyPolling, 0);
        } else if (c.result != 2) {
            // The handled answer is put back to 2, so the next wait cannot take it for its own.
            EXPECT_EQ(serverReplyResult, 2) << c.result;
        }
        pnCloseConnection();
    }
}

TEST_F(LobbyCreate, TheRefusalsPromptIsAnsweredAsTheMultiplayerScreensIs)
{
    supportPromptShown = 1;
    // While the prompt is up, these clicks and Escape do nothing: no request starts, the player
    // count stays at 4 and the page stays open. The C key or the prompt's own rectangle closes it.
    for (int rect : std::initializer_list<int>{LOBBY_CREATE_BUTTON, 2, LOBBY_CREATE_BACK_BUTTON})
        click(rect);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(roomReplyPolling, 0);
    EXPECT_EQ(lobbyRoomSetup.numOfPlayer, 4);
    EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);
    press(SDL_SCANCODE_C);
    EXPECT_EQ(supportPromptShown, 0);
    supportPromptShown = 1;
    clickOn(promptRects[1], handleCreateRoomMouse);
    EXPECT_EQ(supportPromptShown, 0);
    openPage(openCreateRoomPage);
    EXPECT_EQ(supportPromptShown, 0);
}

TEST_F(LobbyCreate, FieldsChangeTheWorkingCopyOnly)
{
    // Rows run on from each other's values. Players go up by 2 from 4 and wrap from 16 to 2, the
    // type wraps from 5 to 0. With four maps the map goes from 3 to 0, and backwards from 0 to 3.
    struct Case {
        const char* name;
        int rect, clicks;
        int8_t GameSetting::*field;
        std::vector<int> seen;
    } cases[] = {
        {"players", 2, 7, &GameSetting::numOfPlayer, {6, 8, 10, 12, 14, 16, 2}},
        {"type", 4, 5, &GameSetting::type, {2, 3, 4, 5, 0}},
        {"map field", 1, 2, &GameSetting::map, {3, 0}},
        {"preview", LOBBY_MAP_PREVIEW, 1, &GameSetting::map, {1}},
        {"next map", LOBBY_NEXT_MAP, 1, &GameSetting::map, {2}},
        {"previous map", LOBBY_PREVIOUS_MAP, 3, &GameSetting::map, {1, 0, 3}},
        {"customize", 3, 2, &GameSetting::customize, {1, 0}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.clicks; i++) {
            // Lowered before each click, so that a raised flag must come from that click.
            mapPreviewDirty = 0;
            click(c.rect);
            EXPECT_EQ(lobbyRoomSetup.*c.field, c.seen[i]) << c.name << " click " << i;
            if (c.field == &GameSetting::map) {
                EXPECT_EQ(mapPreviewDirty, 1) << c.name;
            }
        }
    EXPECT_EQ(registryGameSetting.numOfPlayer, 4);
    EXPECT_EQ(registryGameSetting.map, 2);
}

// A box that closed gives its text to its field at the next key pass; an
// empty name keeps the old one, a limit keeps its byte.
TEST_F(LobbyCreate, ClosedBoxesStoreTheirTexts)
{
    // Later rows keep what earlier ones stored. "300" does not fit the signed byte of the limit
    // and is held at 127; an empty limit leaves the 15 in place.
    struct Case {
        int rect;
        const char* typed;
        const char* name;
        int8_t frag, time;
    } cases[] = {{0, "Dawn raid", "Dawn raid", 10, 5}, {0, "", "Dawn raid", 10, 5}, {5, "300", "Dawn raid", 127, 5},
                 {6, "15", "Dawn raid", 127, 15}, {6, "", "Dawn raid", 127, 15}};
    for (const Case& c : cases) {
        click(c.rect);
        ASSERT_EQ(textEntryActive, 1) << c.typed;
        click(LOBBY_CREATE_BACK_BUTTON); // the mouse waits for the box
        EXPECT_EQ(lobbyPanelState, PANEL_AT_REST);
        // Stands in for the box closing: with the entry inactive, the next key pass moves the
        // buffer into the field that was clicked.
        textEntryActive = 0;
        snprintf(textEntryBuffer, sizeof(textEntryBuffer), "%s", c.typed);
        press(SDL_SCANCODE_SPACE);
        createKeyboardDevice(); // as the closed box gives the keys back
        EXPECT_STREQ(lobbyRoomSetup.name, c.name) << c.typed;
        EXPECT_EQ(lobbyRoomSetup.gameFlag, c.frag) << c.typed;
        EXPECT_EQ(lobbyRoomSetup.timeFlag, c.time) << c.typed;
    }
    // With no box open and no prompt shown, C leaves the page.
    press(SDL_SCANCODE_C);
    EXPECT_EQ(lobbyPanelState, PANEL_FLYING_BACK);
}

} // namespace
