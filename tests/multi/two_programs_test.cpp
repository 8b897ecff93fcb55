#include "control/console.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/peer_session.h"
#include "screens/multi/room_list.h"
#include "shell/game_start.h"
#include "shell/startup.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/multi/program_driver.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

// Two whole programs on loopback, each in its own data directory and played
// by keys: one creates a room, the other finds it and joins, the host
// reaches the match and closes, and the guest comes back to the menus. The host
// holds the moment of its game start until the other has got there too: its
// session is served by the transport's own thread meanwhile.

namespace {

enum { HOLD_MS = 60000, RUN_SECONDS = 150 };

std::string signalFolder; // where the two leave their marks for each other
ProgramDriver driver;
std::string report;

bool marked(const char* name)
{
    struct stat info;
    return stat((signalFolder + "/" + name).c_str(), &info) == 0;
}

void mark(const char* name)
{
    FILE* file = fopen((signalFolder + "/" + name).c_str(), "w");
    if (file)
        fclose(file);
}

bool atGameStart()
{
    return interfaceMode == 9999 && enteredInterfaceMode != 9999;
}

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

// The host's moment at the game start lasts until the other has joined.
void holdForGuest()
{
    for (int waited = 0; waited < HOLD_MS && !marked("guest-start"); waited += 10)
        usleep(10000);
    report += marked("guest-start") ? "guest joined; " : "no guest; ";
}

bool inTheMatch()
{
    return interfaceMode == 9999 && consolePtr && consolePtr->loaded && consolePtr->consoleMode == CONSOLE_PLAYING;
}

// The host reaches the match and leaves it; the guest comes back to the
// menus when its game ends. (Whether each sees the other's machine waits for
// the game's messages.)
void finishSteps(const char* who)
{
    bool hosting = !strcmp(who, "host");
    driver.steps.push_back({"start", atGameStart, SDL_SCANCODE_UNKNOWN, [who, hosting] {
                                noteGameStart(who);
                                if (hosting)
                                    holdForGuest();
                                else
                                    mark("guest-start");
                            }});
    // The host leaves by closing the program in the match.
    if (hosting) {
        driver.steps.push_back({"match", inTheMatch, SDL_SCANCODE_UNKNOWN, [] {
                                    report += "in the match; ";
                                    requestExit(0);
                                }});
        return;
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
    driver.steps.push_back({"hosted", [] { return hostInProgress && gameStartPending && connectionOpen; },
                            SDL_SCANCODE_UNKNOWN, [] { mark("hosted"); }});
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
    const RoomListEntry& room = roomList[selectedRoom];
    char line[160];
    snprintf(line, sizeof(line), "listed \"%s\"%s; ", room.name, room.ping > 0 ? " with its ping" : "");
    report += line;
}

void planGuest(SDL_Scancode searchKey)
{
    driver.steps = stepsToMultiScreen("Guest");
    driver.steps.push_back({"join panel", [] { return atMultiMenu() && marked("hosted"); }, SDL_SCANCODE_J});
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
        size_t before = driver.next;
        driver.pass();
        if (driver.next != before) // the steps so far, in case the run is cut short
            fprintf(stderr, "[%s]", driver.steps[before].name);
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "\n%s\n", report.c_str());
    }
}

// A port free for both UDP and TCP on loopback.
int freePeerPort()
{
    for (int attempt = 0; attempt < 20; attempt++) {
        int tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t size = sizeof(address);
        if (bind(tcp, (sockaddr*)&address, size) != 0 || getsockname(tcp, (sockaddr*)&address, &size) != 0) {
            close(tcp);
            continue;
        }
        int udp = socket(AF_INET, SOCK_DGRAM, 0);
        bool free = bind(udp, (sockaddr*)&address, sizeof(address)) == 0;
        int port = ntohs(address.sin_port);
        close(udp);
        close(tcp);
        if (free)
            return port;
    }
    return 0;
}

void writeNetworkSettings(const std::string& folder, int peerPort, int lobbyPort)
{
    char text[300];
    snprintf(text, sizeof(text),
             "peer-port %d\nlan-search 127.0.0.1:%d\nlan-broadcast 0\nroom-server 127.0.0.1\nlobby-port %d\n", peerPort,
             peerPort, lobbyPort);
    writeText(folder + "/initdata/network.cfg", text);
}

// One program as a child process: its report comes back on a pipe.
struct Player {
    pid_t pid = -1;
    int output = -1;
    std::string text;
    int status = -1;

    void start(const std::string& folder, void (*plan)(SDL_Scancode), SDL_Scancode key)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 2);
            close(fds[0]);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            plan(key);
            messageObserver = observe;
            WinMain(1);
            _exit(3);
        }
        close(fds[1]);
        output = fds[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    bool poll()
    {
        char bytes[512];
        ssize_t got;
        while ((got = read(output, bytes, sizeof(bytes))) > 0)
            text.append(bytes, (size_t)got);
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
            pid = -1;
        return pid < 0;
    }
    ~Player()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0)
            close(output);
    }
};

class TwoPrograms : public ::testing::Test {
protected:
    TempDataDir root;
    std::string hostDir, guestDir;
    Player host, guest;

    void SetUp() override
    {
        signalFolder = root.path();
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
        host.start(hostDir, planHost, hostKey);
        guest.start(guestDir, planGuest, guestKey);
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

const char* const hostReport =
    "host at the game start: session open, hosting, role 1, map 0; guest joined; in the match; ";
const char* const guestReport = "guest at the game start: session open, joined, role 2, map 0; session closed";

TEST_F(TwoPrograms, OnTheLanOneCreatesARoomAndTheOtherFindsAndJoinsIt)
{
    play(1, SDL_SCANCODE_I, SDL_SCANCODE_I);
    EXPECT_NE(host.text.find(std::string(hostReport) + "\n"), std::string::npos) << host.text;
    EXPECT_NE(guest.text.find(std::string("listed \"Host room\"; ") + guestReport), std::string::npos) << guest.text;
    EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 0);
    EXPECT_TRUE(WIFEXITED(guest.status) && WEXITSTATUS(guest.status) == 0);
}

TEST_F(TwoPrograms, ThroughTheRoomServerTheRoomIsListedWithItsPingAndJoinedByItsSessionPoll)
{
    LobbyServer server({"--lifetime", "280"});
    ASSERT_GT(server.port, 0);
    play(server.port, SDL_SCANCODE_T, SDL_SCANCODE_T);
    EXPECT_NE(host.text.find(std::string(hostReport) + "\n"), std::string::npos) << host.text;
    EXPECT_NE(guest.text.find(std::string("listed \"Host room\" with its ping; ") + guestReport), std::string::npos)
        << guest.text;
    EXPECT_TRUE(WIFEXITED(host.status) && WEXITSTATUS(host.status) == 0);
    EXPECT_TRUE(WIFEXITED(guest.status) && WEXITSTATUS(guest.status) == 0);
}

} // namespace
