#include "control/console.h"
#include "control/game_message_codec.h"
#include "control/game_messages.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/peer_session.h"
#include "screens/multi/room_list.h"
#include "shell/game_start.h"
#include "shell/startup.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/multi/program_driver.h"
#include "tests/support/child_program.h"
#include "tests/support/machine_pilot.h"
#include "tests/support/test_support.h"
#include "tests/support/two_programs.h"

#include <gtest/gtest.h>

// Two whole programs on loopback, each in its own data directory and played
// by keys: one creates a room and goes into its match, the other then finds
// it and joins (a player who joins while the host still loads its zone
// waits for a slot that only the host's match gives out), both walk until
// each has seen the other's machine move, the host leaves through its
// in-game menu and both come back to the menus.

namespace {

enum { RUN_SECONDS = 240 }; // within the test's time limit, with room for the server's list

ProgramDriver driver;
std::string report;

bool atMultiMenu()
{
    return interfaceMode == 400 && multiSubScreen == MULTI_MENU && panelState == PANEL_AT_REST && interfaceSettled();
}

void noteGameStart(const char* who)
{
    char line[200];
    snprintf(line, sizeof(line), "%s at the game start: session %s, %s, role %d, map %d; ", who,
             connectionOpen && sessionActive ? "open" : "closed", isHost ? "hosting" : "joined", sessionRole,
             selectedMap);
    report += line;
}

// What this program saw of the other's machine in the match.
struct OtherMachine {
    int states = 0; // state messages received from the other program
    bool placed = false;
    Vec3 firstPosition;
    bool moved = false;
} other;

void countStates(int sender, const uint8_t* bytes)
{
    GameMessage message;
    int own = consolePtr ? consolePtr->playerSlot : -1;
    if (sender != own && decodeGameMessage(bytes, GAME_MESSAGE_SIZE, &message) &&
        message.type == MESSAGE_ACTOR_STATE)
        other.states++;
}

// The other's machine, once its state has placed it, and whether it has
// left the place where it was first seen.
void watchOtherMachine(Console& game)
{
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++) {
        const Actor& actor = game.stage.actors[slot];
        if (slot == game.playerSlot || !actor.inUse)
            continue;
        if (!other.placed) {
            other.placed = true;
            other.firstPosition = actor.next.position;
        }
        Vec3 away = actor.next.position - other.firstPosition;
        other.moved |= other.states > 0 && away.length() > 50;
    }
}

// The own machine enters the battle (a click) and walks forward and back
// by turns, so that it keeps moving however small the arena.
SDL_Scancode walkKey = SDL_SCANCODE_UNKNOWN;
int clicks = 0;

void walk(Console& game)
{
    Actor* own = game.ownActor();
    if (!own || !own->inUse) {
        sendMouseButton(SDL_BUTTON_LEFT, clicks++ % 2 == 0);
        return;
    }
    SDL_Scancode key = SDL_GetTicks() / 1500 % 2 ? SDL_SCANCODE_S : SDL_SCANCODE_W;
    if (key == walkKey)
        return;
    if (walkKey != SDL_SCANCODE_UNKNOWN)
        sendKey(walkKey, false);
    sendKey(key, true);
    walkKey = key;
}

void letGo()
{
    if (walkKey != SDL_SCANCODE_UNKNOWN)
        sendKey(walkKey, false);
    walkKey = SDL_SCANCODE_UNKNOWN;
    sendMouseButton(SDL_BUTTON_LEFT, false);
}

MachinePilot pilot; // leaves by the in-game menu
bool quitting = false; // the host has seen enough and leaves
bool quitDone = false;

void playTheMatch()
{
    if (!inTheMatch()) {
        letGo();
        return;
    }
    watchOtherMachine(*consolePtr);
    if (!quitting) {
        walk(*consolePtr);
        return;
    }
    letGo(); // a click in the menu would choose in it
    quitDone |= pilot.quitByMenu(*consolePtr);
}

void noteOtherMoved(const char* who)
{
    report += "saw the other machine move; ";
    mark(who);
}

// Both walk in the match until each has seen the other's machine move; then
// the host leaves through its in-game menu, which ends the game for both.
void finishSteps(const char* who)
{
    bool hosting = !strcmp(who, "host");
    driver.steps.push_back({"start", atGameStart, SDL_SCANCODE_UNKNOWN, [who] { noteGameStart(who); }});
    driver.steps.push_back({"match", inTheMatch, SDL_SCANCODE_UNKNOWN, [hosting] {
                                report += "in the match; ";
                                if (hosting)
                                    mark("host-in-match");
                            }});
    driver.steps.push_back({"moving", [] { return other.moved; }, SDL_SCANCODE_UNKNOWN,
                            [hosting] { noteOtherMoved(hosting ? "host-saw" : "guest-saw"); }});
    if (hosting) {
        driver.steps.push_back({"quit",
                                [] {
                                    quitting |= marked("guest-saw");
                                    return quitDone;
                                },
                                SDL_SCANCODE_UNKNOWN, [] { report += "quit by the menu; "; }});
    }
    driver.steps.push_back({"back", [] { return interfaceMode == 300 && enteredInterfaceMode == 300; },
                            SDL_SCANCODE_UNKNOWN, [] {
                                report += connectionOpen ? "session still open" : "session closed";
                                requestExit(0);
                            }});
}

// `registerKey` I hosts on the LAN, T registers with the room server.
void planHost(SDL_Scancode registerKey)
{
    driver.steps = stepsToMultiScreen("Host");
    driver.steps.push_back({"create", atMultiMenu, SDL_SCANCODE_C});
    driver.steps.push_back({"host", [] { return multiPanelOpen(MULTI_CREATE); }, registerKey});
    finishSteps("host");
}

// A search or list that found nothing is asked again.
bool listedOrAskAgain(SDL_Scancode key)
{
    bool ended = serverListMode ? serverListShown && !joinPanelBusy() : lanListShown && !lanSearching;
    if (!ended || !multiPanelOpen(MULTI_JOIN))
        return false;
    if (roomListCount > 0)
        return true;
    ProgramDriver::sendKey(key, true);
    driver.held = key;
    return false;
}

void noteListedRoom()
{
    report += selectedRoomNote();
}

void planGuest(SDL_Scancode searchKey)
{
    driver.steps = stepsToMultiScreen("Guest");
    driver.steps.push_back({"join panel", [] { return atMultiMenu() && marked("host-in-match"); }, SDL_SCANCODE_J});
    driver.steps.push_back({"search", [] { return multiPanelOpen(MULTI_JOIN); }, searchKey});
    driver.steps.push_back(
        {"found", [searchKey] { return listedOrAskAgain(searchKey); }, SDL_SCANCODE_J, noteListedRoom});
    finishSteps("guest");
}

void observe(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999) {
        playTheMatch();
        size_t before = driver.next;
        driver.pass();
        if (driver.next != before) // the steps so far, in case the run is cut short
            fprintf(stderr, "[%s]", driver.steps[before].name);
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "\n%s\n", report.c_str());
    }
}

void runHost(int key)
{
    planHost((SDL_Scancode)key);
    gameMessageObserver = countStates;
    messageObserver = observe;
    WinMain(1);
}

void runGuest(int key)
{
    planGuest((SDL_Scancode)key);
    gameMessageObserver = countStates;
    messageObserver = observe;
    WinMain(1);
}

class TwoPrograms : public ::testing::Test {
protected:
    TempDataDir root;
    std::string hostDir, guestDir;
    ChildProgram host, guest;

    void SetUp() override
    {
        markFolder = root.path();
        hostDir = root.path() + "/host";
        guestDir = root.path() + "/guest";
        ASSERT_TRUE(buildSampleData(hostDir));
        ASSERT_TRUE(buildSampleData(guestDir));
    }

    void play(int lobbyPort, SDL_Scancode hostKey, SDL_Scancode guestKey)
    {
        int peerPort = freePeerPort();
        ASSERT_GT(peerPort, 0);
        writeNetworkSettings(hostDir, peerPort, lobbyPort);
        writeNetworkSettings(guestDir, peerPort, lobbyPort);
        host.start(hostDir, runHost, hostKey);
        guest.start(guestDir, runGuest, guestKey);
        for (int waited = 0; waited < RUN_SECONDS * 100; waited++) {
            bool hostDone = host.poll();
            bool guestDone = guest.poll();
            if (hostDone && guestDone)
                break;
            usleep(10000);
        }
        host.poll();
        guest.poll();
    }
};

const char* const hostReport = "host at the game start: session open, hosting, role 1, map 0; in the match; saw the "
                               "other machine move; quit by the menu; session closed";
const char* const guestReport = "guest at the game start: session open, joined, role 2, map 0; in the match; saw the "
                                "other machine move; session closed";

TEST_F(TwoPrograms, OnTheLanOneCreatesARoomAndTheOtherFindsAndJoinsIt)
{
    play(1, SDL_SCANCODE_I, SDL_SCANCODE_I);
    EXPECT_NE(host.text.find(std::string(hostReport) + "\n"), std::string::npos) << host.text;
    EXPECT_NE(guest.text.find(std::string("listed \"Host room\"; ") + guestReport), std::string::npos) << guest.text;
    EXPECT_TRUE(host.exitedWithZero());
    EXPECT_TRUE(guest.exitedWithZero());
}

TEST_F(TwoPrograms, ThroughTheRoomServerTheRoomIsListedWithItsPingJoinedByItsSessionPollAndGoneOnceItsHostLeaves)
{
    LobbyServer server({"--lifetime", "280"});
    ASSERT_GT(server.port, 0);
    play(server.port, SDL_SCANCODE_T, SDL_SCANCODE_T);
    EXPECT_NE(host.text.find(std::string(hostReport) + "\n"), std::string::npos) << host.text;
    EXPECT_NE(guest.text.find(std::string("listed \"Host room\" with its ping; ") + guestReport), std::string::npos)
        << guest.text;
    EXPECT_TRUE(host.exitedWithZero());
    EXPECT_TRUE(guest.exitedWithZero());

    // The host's farewell took its room off the server's list.
    useLobbyServer(server.port);
    ASSERT_TRUE(connectAndSelect(LOBBY_ROOM_CHANNEL));
    roomListState = 0;
    roomListQuery = LOBBY_LIST_QUERY;
    sendLobbyRequestBy(13, LOBBY_ROOM_CHANNEL);
    ASSERT_TRUE(pumpUntil([] { return roomListState == LOBBY_LIST_COMPLETE || roomListState == LOBBY_LIST_ENDED; }));
    EXPECT_EQ(roomCount, 0);
    lobbyReportOff = 1;
    disconnectLobbyServer();
}

} // namespace
