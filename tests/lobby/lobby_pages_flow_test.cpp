#include "screens/lobby/online_account.h"
#include "screens/lobby/lobby_join.h"
#include "tests/lobby/lobby_screen_fixture.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// The server's answer: 33 with the account's data.
std::string answer(int result)
{
    AccountReply reply;
    reply.result = result;
    if (result == 33) {
        snprintf(reply.account, sizeof(reply.account), "pilot");
        snprintf(reply.text, sizeof(reply.text), "motto");
        reply.level = 3;
        reply.games = 5;
        reply.score = 150;
    }
    return accountAnswer(reply);
}

class LobbyFlow : public LobbyScreen {
protected:
    std::unique_ptr<LobbyServer> server;

    void serve(const std::string& script)
    {
        writeText("script.txt", script);
        server = std::make_unique<LobbyServer>(std::vector<std::string>{
            "--script", dir.path() + "/script.txt", "--capture", dir.path() + "/capture.txt"});
        ASSERT_GT(server->port, 0);
        useLobbyServer(server->port);
        ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    }
    // Frames until `done`, as the game runs them while replies arrive.
    bool framesUntil(bool (*done)())
    {
        for (int i = 0; i < 2000 && !done(); i++) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    std::string captured()
    {
        disconnectLobbyServer();
        EXPECT_EQ(server->finish(), 0);
        return readText("capture.txt");
    }
};

Expected loginBytes()
{
    return designBytes(Expected(14, LOGIN_RECORD_SIZE).text(0, "pilot").text(30, "secret").text(92, "127.0.0.1"),
                       108, LobbyDesign());
}

// A refused log-in keeps the page and says why; the accepted one leads to the
// menu, and the log-out from there back to the main menu.
TEST_F(LobbyFlow, ALogInIsRefusedThenAcceptedAndTheLogOutLeaves)
{
    serve("read 267\n" + answer(31) + "read 267\n" + answer(33) + "read 34\n");
    frame();
    type("secret");
    press(SDL_SCANCODE_RETURN); // the box ends; the focus goes to the log-in button
    frame();
    press(SDL_SCANCODE_I);
    ASSERT_TRUE(framesUntil([] { return messageBoxShown != 0; }));
    EXPECT_STREQ(statusLine, messageLine(31));
    EXPECT_EQ(lobbyPage, LOBBY_PAGE_LOGIN);
    EXPECT_EQ(onlineLoggedIn, 0);
    messageBoxShown = 0;
    press(SDL_SCANCODE_I);
    ASSERT_TRUE(framesUntil([] { return lobbyPage == LOBBY_PAGE_MENU; }));
    EXPECT_EQ(onlineLoggedIn, 1);
    EXPECT_STREQ(onlineAccount.text, "motto");
    EXPECT_EQ(onlineAccount.games, 5);
    frames(100); // the panels glide in; keys wait for them
    ASSERT_EQ(lobbySlideActive, 0);
    onlineReportOff = 1; // no room was made: no farewell
    press(SDL_SCANCODE_X);
    onlineReportOff = 0;
    EXPECT_EQ(nextInterfaceMode, 300);
    EXPECT_EQ(transitionState, TRANSITION_START_BACKWARD);
    EXPECT_EQ(onlineLoggedIn, 0);
    EXPECT_STREQ(accountPassword, "");
    EXPECT_STREQ(loginRecord.password, "");
    EXPECT_EQ(onlineServerSocket, -1);
    EXPECT_EQ(captured(), hexOf({loginBytes()}) + hexOf({loginBytes()}) + hexOf({Expected(25, 30).text(0, "pilot")}));
}

// 66 -> 77 -> 88 -> 99: the new account is checked, confirmed and accepted.
TEST_F(LobbyFlow, ANewAccountGoesThroughItsPagesToTheMenu)
{
    serve("read 267\n" + answer(30) + "read 267\n" + answer(33) + "read 34\n");
    frame();
    press(SDL_SCANCODE_ESCAPE);
    frame();
    press(SDL_SCANCODE_N);
    ASSERT_EQ(lobbyPage, LOBBY_PAGE_NEW_ACCOUNT);
    openingPlayed();
    const char* typed[4] = {"rookie", "pw1", "pw1", "hello"};
    for (const char* text : typed) {
        type(text);
        press(SDL_SCANCODE_TAB);
        frame();
    }
    press(SDL_SCANCODE_O);
    ASSERT_EQ(lobbyPage, LOBBY_PAGE_CONFIRM);
    openingPlayed();
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_CONFIRM);
    click(f.left + 160, f.bottom - 48); // the first button sends
    ASSERT_TRUE(framesUntil([] { return messageBoxShown != 0; }));
    EXPECT_STREQ(statusLine, messageLine(34)); // the name is taken: the page stays
    EXPECT_EQ(lobbyPage, LOBBY_PAGE_CONFIRM);
    messageBoxShown = 0;
    click(f.left + 160, f.bottom - 48);
    ASSERT_TRUE(framesUntil([] { return lobbyPage == LOBBY_PAGE_MENU; }));
    EXPECT_STREQ(registryName, "rookie");
    EXPECT_STREQ(onlineAccount.text, "hello");
    frames(100);
    onlineReportOff = 1;
    press(SDL_SCANCODE_ESCAPE);
    onlineReportOff = 0;
    EXPECT_EQ(nextInterfaceMode, 300);
    Expected account = designBytes(
        Expected(15, 263).text(0, "rookie").text(30, "pw1").text(42, "hello").text(92, "127.0.0.1"), 108,
        newAccountDesign());
    EXPECT_EQ(captured(), hexOf({account}) + hexOf({account}) + hexOf({Expected(25, 30).text(0, "rookie")}));
}

} // namespace
