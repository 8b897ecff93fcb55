#include "control/console.h"
#include "foundation/platform/network_settings.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/peer_session.h"
#include "screens/arm/arm_screen.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_join.h"
#include "screens/lobby/lobby_room_list_page.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/menus/cursor_glide.h"
#include "screens/multi/room_list.h"
#include "shell/game_start.h"
#include "shell/registry_setting.h"
#include "shell/startup.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/multi/program_driver.h"
#include "tests/support/child_program.h"
#include "tests/support/machine_pilot.h"
#include "tests/support/test_support.h"
#include "tests/support/two_programs.h"

#include <gtest/gtest.h>


// Two whole programs on loopback with the online server: the host makes its
// account through the new-account and confirm pages, changes its machine's
// design from the lobby's menu and creates a room; the other logs in to its
// account, lists the room with its ping and joins; once both are in the
// match the host leaves through its in-game menu, both come back to the
// lobby's menu, and the server holds the host's design and both pilots'
// games.

namespace {

enum { HOLD_MS = 60000, RUN_SECONDS = 210 };

int lobbyPort;
ProgramDriver driver;
std::string report;

// No menu leads to the lobby: the connection is made and the screen entered
// from the main menu, as a launcher of it would.
void enterLobby(const char* account)
{
    snprintf(registryName, sizeof(registryName), "%s", account);
    snprintf(networkSettings.onlineServerAddress, sizeof(networkSettings.onlineServerAddress), "127.0.0.1");
    networkSettings.lobbyPort = lobbyPort;
    if (connectLobbyServerBy(LOBBY_ONLINE_CHANNEL) != 1 || selectLobbySocketBy(LOBBY_ONLINE_CHANNEL) != 1)
        requestExit(2);
    setTransition(TRANSITION_START_FORWARD);
    nextInterfaceMode = 800;
}

bool inLobby()
{
    return interfaceMode == 800 && enteredInterfaceMode == 800 && interfaceSettled();
}

bool atLobbyMenu()
{
    return inLobby() && lobbyPage == LOBBY_PAGE_MENU && !lobbySlideActive && lobbyPanelState == PANEL_AT_REST &&
           !gameStartPending;
}

bool pageOpen(int page)
{
    return inLobby() && lobbyPage == page && lobbyPanelState == PANEL_AT_REST;
}

// From the title to the lobby's log-in page.
void lobbySteps(const char* account)
{
    std::vector<ProgramStep> road = stepsToMultiScreen("Pilot");
    driver.steps.assign(road.begin(), road.begin() + 4);
    std::string name = account;
    driver.steps.push_back({"main menu", [] { return interfaceMode == 300 && interfaceSettled(); },
                            SDL_SCANCODE_UNKNOWN, [name] { enterLobby(name.c_str()); }});
}

bool onPage(int page, bool boxOpen)
{
    return inLobby() && lobbyPage == page && (textBoxWindow != 0) == boxOpen;
}

void menuStep()
{
    driver.steps.push_back({"menu", atLobbyMenu, SDL_SCANCODE_UNKNOWN, [] { report += "on the lobby's menu; "; }});
}

// The password typed into the box that opens by itself, the box ended,
// then the log-in key.
void logInSteps(const char* account)
{
    lobbySteps(account);
    driver.steps.push_back({"password", [] { return onPage(LOBBY_PAGE_LOGIN, true); }, SDL_SCANCODE_RETURN,
                            [] { ProgramDriver::type("pw"); }});
    driver.steps.push_back(
        {"log in", [] { return onPage(LOBBY_PAGE_LOGIN, false) && cursorGlideTime < 0; }, SDL_SCANCODE_I});
    menuStep();
}

// The host's moment at the game start lasts until the other has joined.
void holdForGuest()
{
    report += waitForMark("guest-start", HOLD_MS) ? "guest joined; " : "no guest; ";
}

MachinePilot pilot;
bool quitting = false;

void finishSteps(bool hosting)
{
    driver.steps.push_back({"start", atGameStart, SDL_SCANCODE_UNKNOWN, [hosting] {
                                char line[120];
                                snprintf(line, sizeof(line), "at the game start: role %d, session %s; ", sessionRole,
                                         connectionOpen && sessionActive ? "open" : "closed");
                                report += line;
                                if (hosting)
                                    holdForGuest();
                                else
                                    mark("guest-start");
                            }});
    driver.steps.push_back({"match", inTheMatch, SDL_SCANCODE_UNKNOWN, [hosting] {
                                report += "in the match; ";
                                if (!hosting)
                                    mark("guest-in-match");
                            }});
    if (hosting)
        driver.steps.push_back({"quit",
                                [] {
                                    if (!marked("guest-in-match"))
                                        return false;
                                    if (inTheMatch())
                                        quitting |= pilot.quitByMenu(*consolePtr);
                                    return quitting;
                                },
                                SDL_SCANCODE_UNKNOWN, [] { report += "quit by the menu; "; }});
    driver.steps.push_back({"back", [] { return atLobbyMenu() && interfaceMode == 800; }, SDL_SCANCODE_UNKNOWN, [] {
                                report += onlineServerSocket >= 0 ? "back on the lobby's menu" : "lobby lost";
                                requestExit(0);
                            }});
}

bool settledOn(int page)
{
    return inLobby() && lobbyPage == page && !panelAnimating && cursorGlideTime < 0;
}

// The new-account page's box `field` open, the box of the field before ended.
bool newAccountBoxOpen(int field)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    return settledOn(LOBBY_PAGE_NEW_ACCOUNT) && textBoxWindow && textEntryPosition[1] == f.top + 60 + 48 * field;
}

// The confirm page has no keys: its first button is clicked.
void clickSend()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_CONFIRM);
    mouseX = f.left + 160;
    mouseY = f.bottom - 48;
    sendMouseButton(SDL_BUTTON_LEFT, true);
    sendMouseButton(SDL_BUTTON_LEFT, false); // a click inside one frame is seen
}

// From the log-in page to the new-account page, its four fields typed and
// each ended by TAB, checked by O, then sent from the confirm page.
void newAccountSteps(const char* account)
{
    lobbySteps(account);
    driver.steps.push_back(
        {"leave the box", [] { return onPage(LOBBY_PAGE_LOGIN, true) && interfaceSettled(); }, SDL_SCANCODE_ESCAPE});
    driver.steps.push_back(
        {"new account", [] { return onPage(LOBBY_PAGE_LOGIN, false) && interfaceSettled(); }, SDL_SCANCODE_N});
    static std::string typed[4];
    typed[0] = account;
    typed[1] = typed[2] = "pw";
    typed[3] = "online";
    for (int k = 0; k < 4; k++)
        driver.steps.push_back({"field", [k] { return newAccountBoxOpen(k) && interfaceSettled(); }, SDL_SCANCODE_TAB,
                                [k] { ProgramDriver::type(typed[k].c_str()); }});
    driver.steps.push_back(
        {"check", [] { return settledOn(LOBBY_PAGE_NEW_ACCOUNT) && !textBoxWindow && interfaceSettled(); },
         SDL_SCANCODE_O});
    driver.steps.push_back({"confirm", [] { return settledOn(LOBBY_PAGE_CONFIRM) && interfaceSettled(); },
                            SDL_SCANCODE_UNKNOWN, clickSend});
    menuStep();
}

bool designOpen()
{
    return interfaceMode == 700 && armPhase == ARM_OPEN && !panelAnimating && armModelReady[0] && interfaceSettled();
}

// Entry 3 of the menu: the next head, OK, and back to the menu.
void designSteps()
{
    driver.steps.push_back({"design", atLobbyMenu, SDL_SCANCODE_A});
    driver.steps.push_back({"heads", designOpen, SDL_SCANCODE_H});
    driver.steps.push_back({"next head", [] { return designOpen() && armPartKind == 0; }, SDL_SCANCODE_RIGHT});
    driver.steps.push_back({"design OK", [] { return designOpen() && armParts[0] == 1 && !armPartsChanged; },
                            SDL_SCANCODE_O, [] { report += "design changed; "; }});
    menuStep();
}

void planHost()
{
    newAccountSteps("hostpilot");
    designSteps();
    driver.steps.push_back({"create", atLobbyMenu, SDL_SCANCODE_C});
    driver.steps.push_back({"created", [] { return pageOpen(LOBBY_PAGE_CREATE); }, SDL_SCANCODE_O});
    driver.steps.push_back({"hosted", [] { return hostInProgress && gameStartPending && connectionOpen; },
                            SDL_SCANCODE_UNKNOWN, [] { mark("hosted"); }});
    finishSteps(true);
}

// A list that ended without the room is asked for again.
bool listedOrAskAgain()
{
    if (!pageOpen(LOBBY_PAGE_ROOMS) || onlineListRequested || onlineListFilling)
        return false;
    if (roomListCount > 0)
        return true;
    ProgramDriver::sendKey(SDL_SCANCODE_R, true);
    driver.held = SDL_SCANCODE_R;
    return false;
}

void noteListedRoom()
{
    report += selectedRoomNote();
}

void planGuest()
{
    logInSteps("guestpilot");
    driver.steps.push_back({"rooms", [] { return atLobbyMenu() && marked("hosted"); }, SDL_SCANCODE_J});
    driver.steps.push_back({"list", [] { return pageOpen(LOBBY_PAGE_ROOMS); }, SDL_SCANCODE_R});
    driver.steps.push_back({"found", listedOrAskAgain, SDL_SCANCODE_J, noteListedRoom});
    finishSteps(false);
}

void observe(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999) {
        size_t before = driver.next;
        driver.pass();
        if (driver.next != before) // the steps so far, in case the run is cut short
            fprintf(stderr, "[%s]", driver.steps[before].name);
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "\n%s\n", report.c_str());
    }
}

void runPlayer(int hosting)
{
    hosting ? planHost() : planGuest();
    messageObserver = observe;
    WinMain(1);
}

// An account made on the server as the new-account page makes one.
void makeAccount(const char* name)
{
    takeFieldText(loginId, sizeof(loginId), name);
    takeFieldText(loginPassword, sizeof(loginPassword), "pw");
    takeFieldText(accountExtraText, sizeof(accountExtraText), "online");
    accountCheckResult = 0;
    sendNewAccount();
    ASSERT_TRUE(pumpUntil([] { return accountCheckResult != 0; }));
    ASSERT_EQ(accountCheckResult, 33) << name;
}

// The account as the server reports it at a log-in.
AccountReply accountOf(const char* name)
{
    takeFieldText(loginId, sizeof(loginId), name);
    takeFieldText(loginPassword, sizeof(loginPassword), "pw");
    loginResult = 0;
    sendLogin();
    if (!pumpUntil([] { return loginResult != 0; }) || loginResult != 33)
        return AccountReply();
    return accountReply;
}

TEST(OnlineTwoPrograms, OneHostsARoomTheOtherListsAndJoinsItAndBothComeBackToTheLobby)
{
    TempDataDir root;
    markFolder = root.path();
    std::string hostDir = root.path() + "/host", guestDir = root.path() + "/guest";
    ASSERT_TRUE(buildSampleData(hostDir));
    ASSERT_TRUE(buildSampleData(guestDir));
    LobbyServer server({"--lifetime", "280"});
    ASSERT_GT(server.port, 0);
    lobbyPort = server.port;
    useLobbyServer(server.port);
    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    makeAccount("guestpilot");
    onlineReportOff = 1;
    disconnectLobbyServer();

    int peerPort = freePeerPort();
    ASSERT_GT(peerPort, 0);
    writeNetworkSettings(hostDir, peerPort, server.port);
    writeNetworkSettings(guestDir, peerPort, server.port);
    ChildProgram host, guest;
    host.start(hostDir, runPlayer, 1);
    guest.start(guestDir, runPlayer, 0);
    for (int waited = 0; waited < RUN_SECONDS * 100; waited++) {
        bool hostDone = host.poll();
        bool guestDone = guest.poll();
        if (hostDone && guestDone)
            break;
        usleep(10000);
    }
    host.poll();
    guest.poll();
    EXPECT_NE(host.text.find("on the lobby's menu; design changed; on the lobby's menu; at the game start: role 1, session open; guest joined; in the match; quit "
                             "by the menu; back on the lobby's menu\n"),
              std::string::npos)
        << host.text;
    EXPECT_NE(guest.text.find("on the lobby's menu; listed \"Vemo Ladder Game\" with its ping; at the game start: role 2, session "
                              "open; in the match; back on the lobby's menu\n"),
              std::string::npos)
        << guest.text;
    EXPECT_TRUE(host.exitedWithZero());
    EXPECT_TRUE(guest.exitedWithZero());

    ASSERT_TRUE(connectAndSelect(LOBBY_ONLINE_CHANNEL));
    AccountReply hostAccount = accountOf("hostpilot");
    EXPECT_STREQ(hostAccount.text, "online"); // made by the pages
    EXPECT_EQ(hostAccount.design.parts[0], 1) << "the design from the menu's entry 3";
    EXPECT_EQ(hostAccount.design.parts[1], 0);
    EXPECT_GE(hostAccount.games, 1);
    EXPECT_GE(accountOf("guestpilot").games, 1);
    onlineReportOff = 1;
    disconnectLobbyServer();
    onlineReportOff = 0;
}

} // namespace
