#include "control/console.h"
#include "control/game_message_codec.h"
#include "control/game_messages.h"
#include "control/replay_file.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "network/connection_manager.h"
#include "network/peer_link.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "tests/support/child_program.h"
#include "tests/support/game_launch.h"
#include "tests/support/machine_pilot.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tests/support/two_programs.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Sixteen whole programs on loopback play one match: one hosts, fifteen find
// it by the local search and join, all walk and fire, one records ten
// seconds of it. The host leaves through its in-game menu once everybody
// has seen everybody and the recording is done (or after its time for the
// match) and all come back to the menus. A further program plays the
// recording back.

namespace {

enum {
    PROGRAMS = 16,
    RECORDER = 1, // the client that records
    RECORD_FROM = 5,
    RECORD_TO = 15, // seconds of game time
    LEAVE_AFTER = 20,
    GIVE_UP_AFTER = 140, // leaves the clients time to come back before the run is cut
    RUN_SECONDS = 170,
};

// A mark of progress with the program's age, for the report of a run cut
// short.
void progress(const char* what)
{
    fprintf(stderr, "[%s %.1f s]", what, SDL_GetTicks() / 1000.0);
}

std::string pilotName(int index)
{
    return "Pilot " + std::to_string(index);
}

// --- one player of the match

struct Seen {
    bool state = false;
    bool design = false;
    std::string design_line; // name, parts and paint as they came
};

struct Play {
    int index = 0;
    bool launched = false;
    bool joined = false;
    bool played = false;
    bool entered = false;
    int firePasses = 0;
    int recordStep = 0; // 0 before, 1..3 the start keys, 4 recording, 5..7 the stop keys, 8 done
    bool allSeen = false;
    bool left = false;
    MachinePilot pilot; // leaves by the in-game menu
    PeerTraffic traffic;
    int statesReceived = 0;
    Seen seen[PLAYER_SLOT_COUNT];
} play;

void watchMatchMessage(int sender, const uint8_t* bytes)
{
    GameMessage message;
    if (sender < 0 || sender >= PLAYER_SLOT_COUNT || !decodeGameMessage(bytes, GAME_MESSAGE_SIZE, &message))
        return;
    Seen& seen = play.seen[sender];
    if (message.type == MESSAGE_ACTOR_STATE) {
        seen.state = true;
        play.statesReceived++;
    }
    if (message.type != MESSAGE_DESIGN || message.design.slot != sender)
        return;
    const DesignMessage& design = message.design;
    std::ostringstream line;
    line << design.name << " |";
    for (int part : design.parts)
        line << " " << part;
    line << " |";
    for (int c = 0; c < MESSAGE_PAINT_COUNT; c++)
        line << " " << (int)design.hue[c] << "/" << (int)design.factor1[c] << "/" << (int)design.factor2[c];
    seen.design = design.name[0] != 0;
    seen.design_line = line.str();
}

int othersSeen()
{
    int count = 0;
    int own = consolePtr ? consolePtr->playerSlot : -1;
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++)
        count += slot != own && play.seen[slot].state && play.seen[slot].design;
    return count;
}

// Each program's machine carries its own name and paint (set once the
// start-up has taken its pilot's). A network game takes its name from the
// multiplayer set-up.
void setOwnDesign()
{
    snprintf(playerSettings.name, sizeof(playerSettings.name), "%s", pilotName(play.index).c_str());
    designColors[0][0] = (float)(play.index * 20);
    designColors[1][3] = (float)(350 - play.index * 20);
}

void hostAndLaunch()
{
    GameLaunch launch;
    launch.kind = LAUNCH_NETWORK_HOST;
    launch.title = "Loopback match";
    if (!pnOpenConnectionBy(CONNECTION_IPX, nullptr) ||
        !pnHostSessionBy(launch.title, playerSettings.name, 0, PROGRAMS, 0, 0, 0, 0)) {
        fprintf(stderr, "hosting failed\n");
        requestExit(2);
        return;
    }
    launchGameBy(launch);
    play.launched = true;
}

// Searches every pass (the transport spaces the searches out) until the
// session is listed, then joins it.
void searchAndJoin()
{
    if (!marked("hosted"))
        return;
    if (!connectionOpen)
        progress("search");
    if (!connectionOpen && !pnOpenConnectionBy(CONNECTION_IPX, nullptr))
        return;
    pnEnumSessions();
    const SessionRecord* record = pnGetSessionBy(0);
    if (!record)
        return;
    int result = pnJoinSessionBy(0, record->instance, playerSettings.name, 0);
    if (result != JOIN_DONE) {
        fprintf(stderr, "join %d\n", result);
        requestExit(2);
        return;
    }
    GameLaunch launch;
    launch.kind = LAUNCH_NETWORK_CLIENT;
    progress("joined");
    launchGameBy(launch);
    play.launched = play.joined = true;
}

// Fire (a click) enters the battle; then forward and fire are held.
void walkAndFire(Console& game)
{
    Actor* own = game.ownActor();
    if (!own || !own->inUse) {
        sendMouseButton(SDL_BUTTON_LEFT, play.firePasses++ % 2 == 0);
        return;
    }
    if (!play.entered) {
        play.entered = true;
        sendKey(SDL_SCANCODE_W, true);
        sendMouseButton(SDL_BUTTON_LEFT, true);
    }
}

// Home and End held, then R pressed, at second 5 and again at second 15.
void recordKeys(Console& game)
{
    int second = game.playSeconds;
    int& step = play.recordStep;
    if ((step == 0 && second >= RECORD_FROM) || (step == 4 && second >= RECORD_TO)) {
        sendKey(SDL_SCANCODE_HOME, true);
        sendKey(SDL_SCANCODE_END, true);
        step++;
    } else if (step == 1 || step == 5) {
        sendKey(SDL_SCANCODE_R, true);
        step++;
    } else if (step == 2 || step == 6) {
        sendKey(SDL_SCANCODE_R, false);
        sendKey(SDL_SCANCODE_HOME, false);
        sendKey(SDL_SCANCODE_END, false);
        step++;
    } else if (step == 3 || step == 7) {
        fprintf(stderr, "recording %s at %d s\n", game.recording ? "on" : "off", second);
        step++;
        if (step == 8)
            mark("recorded");
    }
}

bool everybodySeen()
{
    for (int i = 0; i < PROGRAMS; i++)
        if (!marked(("seen-" + std::to_string(i)).c_str()))
            return false;
    return true;
}

// The host leaves through its in-game menu once its time has come and the
// others are done, or at the latest after the time it gives the match.
void hostLeaves(Console& game)
{
    if (!play.left) {
        bool ready = game.playSeconds >= LEAVE_AFTER && marked("recorded") && everybodySeen();
        if (!ready && game.playSeconds < GIVE_UP_AFTER)
            return;
        play.left = true;
        fprintf(stderr, "host leaves at %d s\n", game.playSeconds);
    }
    play.pilot.quitByMenu(game);
}

void letGo()
{
    sendKey(SDL_SCANCODE_W, false);
    sendMouseButton(SDL_BUTTON_LEFT, false);
}

void watchTheMatch(Console& game)
{
    // The clock of play starts in the first playing frame after the load.
    if (game.consoleMode != CONSOLE_PLAYING || !game.loaded || game.framesInMode == 0)
        return;
    if (!play.played) {
        progress("playing");
        // The clients join a running match: a slot is only given out by the
        // host's frames, and a client without one soon gives up.
        if (play.index == 0)
            mark("hosted");
    }
    play.played = true;
    if (directPlay)
        play.traffic = directPlay->traffic();
    // A click in the host's menu would choose in it.
    if (play.left)
        letGo();
    else
        walkAndFire(game);
    if (play.index == RECORDER)
        recordKeys(game);
    if (!play.allSeen && othersSeen() == PROGRAMS - 1) {
        play.allSeen = true;
        progress("all seen");
        mark(("seen-" + std::to_string(play.index)).c_str());
    }
    if (play.index == 0)
        hostLeaves(game);
}

void matchPass()
{
    if (!play.launched) {
        if (interfaceMode != 200)
            return;
        setOwnDesign();
        if (play.index == 0)
            hostAndLaunch();
        else
            searchAndJoin();
        return;
    }
    if (interfaceMode == 9999 && consolePtr) {
        watchTheMatch(*consolePtr);
        return;
    }
    if (interfaceMode == 300) {
        letGo();
        fprintf(stderr, play.played ? "back at the menus\n" : "back at the menus before playing\n");
        requestExit(0);
    }
}

void reportPlay()
{
    fprintf(stderr, "others seen %d\n", othersSeen());
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++)
        if (play.seen[slot].design)
            fprintf(stderr, "design %s\n", play.seen[slot].design_line.c_str());
    fprintf(stderr, "states %d bytes %llu\n", play.statesReceived,
            (unsigned long long)(play.traffic.udpBytes + play.traffic.tcpBytes));
}

void observeMatch(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        progress("window");
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999)
        matchPass();
    else if (message == WM_DESTROY)
        reportPlay();
}

void runPlayer(int index)
{
    play.index = index;
    gameMessageObserver = watchMatchMessage;
    messageObserver = observeMatch;
    WinMain(1);
}

// --- the replay

struct Playback {
    bool launched = false;
    bool played = false;
    int applied = 0;
    uint64_t hash = 1469598103934665603ull;
    float lastClock = -1;
    bool clocksRise = true;
} playback;

uint64_t addToHash(uint64_t hash, int sender, const uint8_t* bytes)
{
    hash = (hash ^ (uint8_t)sender) * 1099511628211ull;
    for (int i = 0; i < GAME_MESSAGE_SIZE; i++)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void watchReplayMessage(int sender, const uint8_t* bytes)
{
    float clock = consolePtr ? consolePtr->recordClock : -1;
    playback.clocksRise &= clock >= playback.lastClock;
    playback.lastClock = clock;
    playback.applied++;
    playback.hash = addToHash(playback.hash, sender, bytes);
}

void replayPass()
{
    if (!playback.launched && interfaceMode == 200) {
        GameLaunch launch;
        launch.kind = LAUNCH_REPLAY;
        launchGameBy(launch);
        playback.launched = true;
    } else if (interfaceMode == 9999 && consolePtr && consolePtr->consoleMode == CONSOLE_AUTO_PLAY) {
        playback.played = true;
    } else if (playback.played && interfaceMode == 300) {
        requestExit(0);
    }
}

void observeReplay(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        replayPass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "replay applied %d hash %llx clocks %s\n", playback.applied,
                (unsigned long long)playback.hash, playback.clocksRise ? "rising" : "falling back");
}

void runReplay(int)
{
    gameMessageObserver = watchReplayMessage;
    messageObserver = observeReplay;
    WinMain(1);
}

// The sequence the file holds, as the replay's summary line gives it.
std::string recordedSequence(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return "no file";
    ReplayHeader header;
    int count = 0;
    uint64_t hash = 1469598103934665603ull;
    if (readReplayHeader(file, 256, &header)) {
        ReplayRecord record;
        while (readReplayRecord(file, &record) == REPLAY_RECORD) {
            count++;
            hash = addToHash(hash, record.sender, record.message);
        }
    }
    fclose(file);
    char line[80];
    snprintf(line, sizeof(line), "replay applied %d hash %llx clocks rising", count, (unsigned long long)hash);
    return line;
}

bool sanitizerSpoke(const std::string& text)
{
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error") != std::string::npos;
}

// What every program reports of the others: the lines of their designs by
// name, so that all receivers can be compared.
std::map<std::string, std::set<std::string>> designsByName(ChildProgram (&players)[PROGRAMS], int* complete)
{
    std::map<std::string, std::set<std::string>> designs;
    *complete = 0;
    for (ChildProgram& player : players) {
        std::istringstream lines(player.text);
        std::string line;
        int designCount = 0;
        while (std::getline(lines, line)) {
            if (line.rfind("design ", 0) != 0)
                continue;
            designCount++;
            std::string body = line.substr(7);
            designs[body.substr(0, body.find(" |"))].insert(body);
        }
        *complete += designCount == PROGRAMS - 1 && player.text.find("others seen 15\n") != std::string::npos;
    }
    return designs;
}

TEST(NetworkMatch, SixteenProgramsPlayRecordAndLeaveTogether)
{
    TempDataDir root;
    markFolder = root.path();
    std::vector<std::string> folders;
    for (int i = 0; i <= PROGRAMS; i++)
        folders.push_back(root.path() + "/p" + std::to_string(i));
    ASSERT_TRUE(buildSampleDataInto(folders));
    int peerPort = freePeerPort();
    ASSERT_GT(peerPort, 0);
    for (int i = 0; i < PROGRAMS; i++)
        writeNetworkSettings(folders[i], peerPort, 1);

    ChildProgram players[PROGRAMS];
    for (int i = 0; i < PROGRAMS; i++)
        players[i].start(folders[i], runPlayer, i);
    for (int waited = 0; waited < RUN_SECONDS * 20; waited++) {
        bool allDone = true;
        for (ChildProgram& player : players)
            allDone &= player.poll();
        if (allDone)
            break;
        usleep(50000);
    }

    unsigned long long bytes = 0, states = 0;
    for (int i = 0; i < PROGRAMS; i++) {
        ChildProgram& player = players[i];
        player.poll();
        EXPECT_TRUE(player.exitedWithZero()) << "program " << i << ":\n" << player.text;
        EXPECT_FALSE(sanitizerSpoke(player.text)) << "program " << i << ":\n" << player.text;
        EXPECT_NE(player.text.find("others seen 15\n"), std::string::npos) << "program " << i << ":\n" << player.text;
        EXPECT_NE(player.text.find("back at the menus\n"), std::string::npos) << "program " << i << ":\n"
                                                                             << player.text;
        unsigned long long playerStates = 0, playerBytes = 0;
        size_t at = player.text.rfind("states ");
        if (at != std::string::npos)
            sscanf(player.text.c_str() + at, "states %llu bytes %llu", &playerStates, &playerBytes);
        states += playerStates;
        bytes += playerBytes;
    }
    EXPECT_NE(players[0].text.find("host leaves"), std::string::npos) << players[0].text;
    EXPECT_NE(players[RECORDER].text.find("recording on at 5 s\n"), std::string::npos) << players[RECORDER].text;
    EXPECT_NE(players[RECORDER].text.find("recording off at 15 s\n"), std::string::npos) << players[RECORDER].text;

    // Every receiver saw the same design of a sender, and no two senders
    // came with the same paint.
    int complete = 0;
    auto designs = designsByName(players, &complete);
    EXPECT_EQ(complete, PROGRAMS);
    EXPECT_EQ(designs.size(), (size_t)PROGRAMS);
    std::set<std::string> paints;
    for (int i = 0; i < PROGRAMS; i++) {
        const auto& seen = designs[pilotName(i)];
        EXPECT_EQ(seen.size(), 1u) << pilotName(i);
        if (!seen.empty())
            paints.insert(seen.begin()->substr(seen.begin()->rfind(" |")));
    }
    EXPECT_EQ(paints.size(), (size_t)PROGRAMS);
    ASSERT_GT(states, 0u);
    printf("wire bytes %llu for %llu states received: %.1f bytes per state\n", bytes, states,
           (double)bytes / (double)states);

    std::string recording = folders[RECORDER] + "/AutoPlay/AutoPlay000.dat";
    std::string expected = recordedSequence(recording);
    ASSERT_EQ(expected.find("replay applied "), 0u) << expected;
    ASSERT_EQ(expected.find("replay applied 0 "), std::string::npos) << expected;
    std::string replayFolder = folders[PROGRAMS];
    std::filesystem::create_directories(replayFolder + "/AutoPlay");
    std::filesystem::copy_file(recording, replayFolder + "/AutoPlay/AutoPlay000.dat");
    ChildProgram replay;
    replay.start(replayFolder, runReplay, 0);
    for (int waited = 0; waited < 60 * 20 && !replay.poll(); waited++)
        usleep(50000);
    EXPECT_TRUE(replay.exitedWithZero()) << replay.text;
    EXPECT_FALSE(sanitizerSpoke(replay.text)) << replay.text;
    EXPECT_NE(replay.text.find(expected + "\n"), std::string::npos) << expected << "\n" << replay.text;
}

} // namespace
