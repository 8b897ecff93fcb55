#include "control/console.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "network/connection_manager.h"
#include "network/peer_session.h"
#include "screens/input/input_dispatch.h"
#include "screens/main_menu/replay_list.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/startup.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "tests/support/child_program.h"
#include "tests/support/machine_pilot.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/recording_keys.h"
#include "tests/support/two_programs.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Whole programs on loopback play one match of a play type, each through
// its menus by keys as a player would: the host sets the room up in the
// multiplayer screen's create panel and hosts it on the LAN; the others
// find it by the join panel's local search and join once the host's match
// runs (zones of a network match bring no computer machines: only a
// single-player mission spawns them). Every pilot fights
// until the match ends by its frag or time limit, the score panel shows,
// the host leaves by its in-game menu and every program is back in the
// menus. One of the guests records the match; a further program finds the
// recording in the main menu's replay list and plays it to its end.

namespace {

struct MatchCase {
    const char* name;
    int playType;
    int programs;
    int fragLimit;
    int timeLimit; // minutes
};

enum { HOST = 0, RECORDER = 1 };
enum { RUN_SECONDS = 600, REPLAY_SECONDS = 180 };
enum { WAIT_SECONDS = 300 }; // how long a pilot waits for the others at the match, in real time
enum { JOIN_TRIES = 5 };
enum { OVER_WAIT_SECONDS = 30 }; // how long the host waits for every guest to see the end
enum { RECORDING_WAIT_PASSES = 100 };
enum { SCORE_LOOKS = 5 };
enum { SYNC_SECONDS = 3 }; // how long the host waits for the recording to stop

void PrintTo(const MatchCase& match, std::ostream* out)
{
    *out << match.name;
}

bool fullRun()
{
    const char* full = getenv("VEMO_FULL_TESTS");
    return full && full[0] == '1';
}

int programsMarked(const char* what, int programs)
{
    int count = 0;
    for (int i = 0; i < programs; i++)
        count += marked((what + std::to_string(i)).c_str());
    return count;
}

int programsStarted(int programs)
{
    return programsMarked("started-", programs);
}

// --- input for the menus

// The front-end cursor moves by the mouse's motion.
void pointAt(const ScreenRect& r)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = (r.left + r.right) / 2 - mouseX;
    event.motion.yrel = (r.top + r.bottom) / 2 - mouseY;
    handlePlatformEvent(&event);
}

bool settledAt(int mode)
{
    return interfaceMode == mode && enteredInterfaceMode == mode && interfaceSettled() && !messageBoxShown;
}

bool atMultiMenu()
{
    return settledAt(400) && multiSubScreen == MULTI_MENU && panelState == PANEL_AT_REST && !menuSlideActive;
}

bool panelOpen(int subScreen)
{
    return settledAt(400) && multiSubScreen == subScreen && panelState == PANEL_AT_REST;
}

// --- one program of the match

enum Phase {
    TO_MENU, TO_MULTI, OPEN_PANEL, SET_TYPE, SET_PLAYERS, EDIT_FRAG, TYPE_FRAG, EDIT_TIME, TYPE_TIME, HOSTING,
    SEARCH, FOUND, STARTING, WAITING, PLAYING, OVER, LEAVING, BACK, DONE
};

struct Player {
    MatchCase match = {};
    int index = 0;
    Phase phase = TO_MENU;
    MainMenuRoad road;
    VisitSteps steps;
    MachinePilot pilot;
    int typeClicks = 0;
    RecordingKeys recording;
    int recordStep = 0; // 0 before the recording, 1 recording, 2 done
    int overPasses = 0;
    int joinTries = 0;
    std::chrono::steady_clock::time_point waitingSince;
    std::chrono::steady_clock::time_point overSince;
    bool scoreShown = false;
    std::string waiting;
    std::string endNote;
    std::string report;
    std::vector<unsigned char> scorePicture;
} me;

bool hosting()
{
    return me.index == HOST;
}

void note(const std::string& text)
{
    me.report += text + "; ";
    fprintf(stderr, "[%s]", text.c_str());
}

// A field of the create panel: a click on it, or a number typed into it.
void clickField(int field)
{
    pointAt(createRects[field]);
    me.steps.pressButton();
}

bool typeNumber(int value)
{
    if (!textEntryActive || !textBoxWindow || !me.steps.shownFor(3))
        return false;
    typeText(std::to_string(value).c_str());
    me.steps.press(SDL_SCANCODE_RETURN);
    return true;
}

bool textClosed()
{
    return !textEntryActive && !editingFragLimit && !editingTimeLimit && interfaceSettled();
}

void setUpRoom()
{
    GameSetting& room = roomSetup;
    switch (me.phase) {
    case SET_TYPE:
        if (room.type == me.match.playType) {
            me.phase = SET_PLAYERS;
        } else if (me.steps.shownFor(2)) {
            clickField(4);
            me.steps.waitAgain();
        }
        break;
    case SET_PLAYERS:
        if (room.numOfPlayer >= me.match.programs) {
            me.phase = EDIT_FRAG;
        } else if (me.steps.shownFor(2)) {
            clickField(2);
            me.steps.waitAgain();
        }
        break;
    case EDIT_FRAG:
        clickField(5);
        me.steps.waitAgain();
        me.phase = TYPE_FRAG;
        break;
    case TYPE_FRAG:
        if (typeNumber(me.match.fragLimit))
            me.phase = me.match.timeLimit > 0 ? EDIT_TIME : HOSTING;
        break;
    case EDIT_TIME:
        if (!textClosed() || !me.steps.shownFor(2))
            break;
        clickField(6);
        me.steps.waitAgain();
        me.phase = TYPE_TIME;
        break;
    case TYPE_TIME:
        if (typeNumber(me.match.timeLimit))
            me.phase = HOSTING;
        break;
    default: break;
    }
}

// A search that found nothing is asked again.
void searchUntilListed()
{
    bool ended = lanListShown && !lanSearching;
    if (!ended || !panelOpen(MULTI_JOIN) || !me.steps.shownFor(2))
        return;
    if (roomListCount == 0) {
        me.steps.press(SDL_SCANCODE_I);
        me.steps.waitAgain();
        return;
    }
    char line[120];
    snprintf(line, sizeof(line), "listed \"%s\" type %d", roomList[selectedRoom].name, roomList[selectedRoom].playType);
    note(line);
    me.steps.press(SDL_SCANCODE_J);
    me.phase = STARTING;
}

void startGame()
{
    char line[120];
    snprintf(line, sizeof(line), "start: %s, role %d, type %d, frag %d, time %d", isHost ? "hosting" : "joined",
             sessionRole, playType, fragLimit, timeLimit);
    note(line);
    mark(("started-" + std::to_string(me.index)).c_str());
    me.waitingSince = std::chrono::steady_clock::now();
    me.phase = WAITING;
}

// A join the host refused or a search that failed shows a message box;
// the guest closes it and searches again.
bool closeRefusal()
{
    if (hosting() || !messageBoxShown || interfaceMode != 400 || me.phase < SEARCH || me.phase > STARTING)
        return false;
    if (!me.steps.shownFor(2))
        return true;
    note(std::string("refused: ") + statusLine);
    me.steps.press(SDL_SCANCODE_RETURN);
    me.steps.waitAgain();
    me.phase = SEARCH;
    if (++me.joinTries == JOIN_TRIES) {
        note("gave up joining");
        me.phase = DONE;
        requestExit(0);
    }
    return true;
}

void menuPass()
{
    me.steps.release();
    if (closeRefusal())
        return;
    switch (me.phase) {
    case TO_MENU:
        if (me.road.step())
            me.phase = TO_MULTI;
        break;
    case TO_MULTI:
        if (settledAt(300) && me.steps.shownFor(5)) {
            me.steps.press(SDL_SCANCODE_M);
            me.phase = OPEN_PANEL;
        }
        break;
    case OPEN_PANEL:
        if (!atMultiMenu() || !(hosting() || marked("host-playing")))
            break;
        me.steps.press(hosting() ? SDL_SCANCODE_C : SDL_SCANCODE_J);
        me.steps.waitAgain();
        me.phase = hosting() ? SET_TYPE : SEARCH;
        break;
    case SET_TYPE:
    case SET_PLAYERS:
    case EDIT_FRAG:
    case TYPE_FRAG:
    case EDIT_TIME:
    case TYPE_TIME:
        if (me.phase == SET_TYPE && !panelOpen(MULTI_CREATE))
            break;
        setUpRoom();
        break;
    case HOSTING:
        if (!textClosed() || !me.steps.shownFor(2))
            break;
        if (!hostInProgress) {
            note("room: type " + std::to_string(roomSetup.type) + ", players " + std::to_string(roomSetup.numOfPlayer) +
                 ", frag " + std::to_string(roomSetup.gameFlag) + ", time " + std::to_string(roomSetup.timeFlag));
            me.steps.press(SDL_SCANCODE_I);
            me.steps.waitAgain();
        } else if (gameStartPending && connectionOpen) {
            me.phase = STARTING;
        }
        break;
    case SEARCH:
        if (panelOpen(MULTI_JOIN) && me.steps.shownFor(2)) {
            me.steps.press(SDL_SCANCODE_I);
            me.steps.waitAgain();
            me.phase = FOUND;
        }
        break;
    case FOUND: searchUntilListed(); break;
    case STARTING:
        if (atGameStart())
            startGame();
        break;
    default: break;
    }
}

// The recorder switches the recording on once in the battle, and off
// once the match is over.
void recordTheMatch(Console& game)
{
    if (me.recordStep == 1 && !game.gameOver)
        return;
    if (!me.recording.toggle())
        return;
    note(std::string("recording ") + (game.recording ? "on" : "off"));
    if (++me.recordStep == 2)
        mark("recorded");
}

// How the match ended: the frag limit reached by the first player or a
// team, or the time limit by the clock. A guest hears the limit's notice
// before the sync with the last kill, so this is judged again at every pass
// of the count-down and noted once the program is back at the menus.
void judgeEnd(Console& game)
{
    if (!game.gameOver)
        return;
    int top = game.rankedCount > 0 ? game.stage.actors[game.rankOrder[0]].kills : 0;
    if (game.stage.teamPlay)
        top = std::max(game.stage.teamScores[0], game.stage.teamScores[1]);
    bool byFrags = me.match.fragLimit > 0 && top >= me.match.fragLimit;
    // A guest's clock is the host's of its last sync, which comes every
    // three seconds.
    int behind = hosting() ? 0 : SYNC_SECONDS;
    bool byTime = me.match.timeLimit > 0 && game.stage.missionClock + behind >= me.match.timeLimit * 60;
    char line[120];
    snprintf(line, sizeof(line), "over by %s: top %d at %d s", byFrags ? "frags" : byTime ? "time" : "nothing", top,
             game.stage.missionClock);
    if (byFrags || byTime || me.endNote.empty())
        me.endNote = line;
}

bool isWhite(const unsigned char* p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

void matchPass(Console& game)
{
    if (game.consoleMode != CONSOLE_PLAYING || !game.loaded)
        return;
    // The guests join once the host's match runs, and nobody enters the
    // battle before everybody has reached it.
    if (hosting() && !marked("host-playing"))
        mark("host-playing");
    if (me.phase == WAITING) {
        // Waiting runs at the game's pace in real time, so that a limit by
        // time is not spent before the others arrive, and a waiting program
        // leaves the processor to those still on their way.
        usleep(1000000 / 15);
        auto waited = std::chrono::steady_clock::now() - me.waitingSince;
        if (programsStarted(me.match.programs) < me.match.programs && waited < std::chrono::seconds(WAIT_SECONDS))
            return;
        note("at the match with " + std::to_string(programsStarted(me.match.programs)));
        me.phase = PLAYING;
    }
    if (me.phase == PLAYING) {
        if (game.ownActorAlive() && me.index == RECORDER && me.recordStep == 0)
            recordTheMatch(game);
        if (!game.gameOver) {
            me.pilot.fight(game);
            return;
        }
        me.pilot.letGo();
        mark(("over-" + std::to_string(me.index)).c_str());
        me.overSince = std::chrono::steady_clock::now();
        me.phase = OVER;
    }
    judgeEnd(game);
    // Those that have seen the end keep the game's pace in real time and
    // leave the processor to any guest still behind.
    if (me.phase >= OVER)
        usleep(1000000 / 15);
    // The score panel, looked for in a few frames of the count-down.
    if (me.phase == OVER && ++me.overPasses % 10 == 0 && !me.scoreShown) {
        me.scorePicture = shownFrame();
        me.scoreShown = anyFramePixel(me.scorePicture, 252, 112, 400, 127, isWhite);
        if (me.scoreShown || me.overPasses == SCORE_LOOKS * 10) {
            note(std::string("score panel ") + (me.scoreShown ? "shown" : "missing"));
            std::string picture = "score" + std::to_string(me.index) + ".png";
            keepFrames({{&me.scorePicture, picture.c_str()}});
        }
    }
    if (me.index == RECORDER && me.recordStep == 1)
        recordTheMatch(game);
    // The host leaves once every guest has seen the end, or has had time to.
    bool recorded = marked("recorded") || me.overPasses > RECORDING_WAIT_PASSES;
    bool allOver = programsMarked("over-", me.match.programs) == me.match.programs ||
                   std::chrono::steady_clock::now() - me.overSince > std::chrono::seconds(OVER_WAIT_SECONDS);
    if (me.phase == OVER && me.overPasses > SCORE_LOOKS * 10 && hosting() && recorded && allOver)
        me.phase = LEAVING;
    if (me.phase == LEAVING && me.pilot.quitByMenu(game)) {
        note("left by the menu");
        me.phase = BACK;
    }
}

// Where a program waiting for the battle stands, should it leave before.
void noteWaiting(Console& game)
{
    char line[160];
    snprintf(line, sizeof(line), "mode %d, loaded %d, slot %s %d, lost timer %.1f, leaving %d, frames %d",
             game.consoleMode, game.loaded, pnIsSlotAssigned() ? "assigned" : "waited for", game.playerSlot,
             game.lostTimer, game.leaving, game.framesInMode);
    me.waiting = line;
}

// A program still short of its end when the test is about to give up says
// where it stands and leaves.
bool overTime()
{
    static auto started = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - started < std::chrono::seconds(RUN_SECONDS - 30))
        return false;
    char line[200];
    snprintf(line, sizeof(line),
             "stuck: phase %d, road %d, mode %d entered %d, sub-screen %d, panel %d, box %d \"%s\", search %d, rooms %d",
             me.phase, me.road.at(), interfaceMode, enteredInterfaceMode, multiSubScreen, panelState, messageBoxShown,
             messageBoxShown ? statusLine : "", lanSearching, roomListCount);
    note(line);
    me.phase = DONE;
    requestExit(0);
    return true;
}

void playerPass()
{
    if (me.phase != DONE && overTime())
        return;
    // A guest waits for its slot and then for the zone the host names in
    // its sync, both sent in the host's real time; the guest gives up after
    // some seconds of its own game time, which pass no faster meanwhile.
    if (interfaceMode == 9999 && consolePtr && consolePtr->consoleMode == CONSOLE_PLAYING && !consolePtr->loaded)
        usleep(1000000 / 15);
    if (interfaceMode == 9999 && consolePtr && me.phase >= WAITING) {
        if (me.phase == WAITING)
            noteWaiting(*consolePtr);
        matchPass(*consolePtr);
        return;
    }
    if (me.phase >= WAITING && interfaceMode == 300) {
        if (me.phase == WAITING)
            note("left before the battle: " + me.waiting);
        if (me.phase == PLAYING)
            note("left during the battle");
        if (!me.endNote.empty())
            note(me.endNote);
        me.pilot.letGo();
        note(std::string("back at the menus, session ") + (connectionOpen ? "open" : "closed"));
        me.phase = DONE;
        requestExit(0);
        return;
    }
    menuPass();
}

void observePlayer(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        playerPass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "\nreport: %s\n", me.report.c_str());
}

void runPlayer(int index)
{
    me.index = index;
    me.pilot.teamSlot = index % 2;
    // A match by time keeps every program to the wall clock's pace: a host
    // whose frames outran it would end its count-down before a slower guest
    // had read the notices.
    useSteppedClock(me.match.timeLimit > 0);
    messageObserver = observePlayer;
    WinMain(1);
}

// --- the program that plays the recording back

struct Viewer {
    MainMenuRoad road;
    VisitSteps steps;
    bool played = false;
    bool overSeen = false;
    int topKills = 0;
    std::string report;
} viewer;

void watchReplay(Console& game)
{
    if (game.consoleMode != CONSOLE_AUTO_PLAY)
        return;
    viewer.played = true;
    viewer.overSeen |= game.gameOver != 0;
    for (int slot = 0; slot < PLAYER_SLOT_COUNT; slot++)
        viewer.topKills = std::max(viewer.topKills, (int)game.stage.actors[slot].kills);
    for (int team = 0; team < 2; team++)
        viewer.topKills = std::max(viewer.topKills, (int)game.stage.teamScores[team]);
}

// F2 opens the list, ESCAPE closes it, F1 flies into the recording.
void viewerPass()
{
    viewer.steps.release();
    if (!viewer.road.step())
        return;
    switch (viewer.steps.step) {
    case 0:
        if (settledAt(300) && viewer.steps.shownFor(5)) {
            viewer.steps.press(SDL_SCANCODE_F2);
            viewer.steps.next();
        }
        break;
    case 1:
        if (autoPlayListOpen && !panelAnimating && viewer.steps.shownFor(5)) {
            viewer.report += "listed " + std::to_string(autoPlayCount) + ": " + (autoPlayCount ? autoPlayNames[0] : "") + "; ";
            viewer.steps.press(SDL_SCANCODE_ESCAPE);
            viewer.steps.next();
        }
        break;
    case 2:
        if (!autoPlayListOpen && settledAt(300) && viewer.steps.shownFor(5)) {
            viewer.steps.press(SDL_SCANCODE_F1);
            viewer.steps.next();
        }
        break;
    default:
        if (interfaceMode == 9999 && consolePtr)
            watchReplay(*consolePtr);
        else if (viewer.played && interfaceMode == 300)
            requestExit(0);
        break;
    }
}

void observeViewer(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        viewerPass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "\nreport: %splayed %s, match end %s, top %d\n", viewer.report.c_str(),
                viewer.played ? "yes" : "no", viewer.overSeen ? "seen" : "missing", viewer.topKills);
}

void runViewer(int)
{
    useSteppedClock();
    messageObserver = observeViewer;
    WinMain(1);
}

// --- the cases

const MatchCase ciCases[] = {
    {"DeathMatch", 0, 16, 2, 0},     {"TeamDeathMatch", 1, 4, 3, 0}, {"RocketArena", 2, 4, 2, 0},
    {"TeamRocketArena", 3, 4, 3, 0}, {"SuddenDeath", 4, 4, 2, 0},    {"TeamSuddenDeath", 5, 4, 3, 0},
};

const MatchCase fullCases[] = {
    {"DeathMatch", 0, 16, 3, 0},          {"TeamDeathMatch", 1, 8, 4, 0},       {"RocketArena", 2, 8, 3, 0},
    {"TeamRocketArena", 3, 8, 4, 0},      {"SuddenDeath", 4, 8, 3, 0},          {"TeamSuddenDeath", 5, 8, 4, 0},
    {"DeathMatchByTime", 0, 16, 0, 1},    {"TeamDeathMatchByTime", 1, 8, 0, 1}, {"RocketArenaByTime", 2, 8, 0, 1},
    {"TeamRocketArenaByTime", 3, 8, 0, 1}, {"SuddenDeathByTime", 4, 8, 0, 1},   {"TeamSuddenDeathByTime", 5, 8, 0, 1},
};

std::vector<MatchCase> matchCases()
{
    if (fullRun())
        return std::vector<MatchCase>(std::begin(fullCases), std::end(fullCases));
    return std::vector<MatchCase>(std::begin(ciCases), std::end(ciCases));
}

bool sanitizerSpoke(const std::string& text)
{
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error") != std::string::npos;
}

// The program's report, and what its network layer said of lost peers.
std::string reportOf(const ChildProgram& program)
{
    size_t at = program.text.rfind("\nreport: ");
    std::string report = at == std::string::npos ? "no report" : program.text.substr(at + 9);
    for (size_t line = program.text.find("network: "); line != std::string::npos;
         line = program.text.find("network: ", line + 1))
        report += "; " + program.text.substr(line, program.text.find('\n', line) - line);
    return report;
}

class PlayTypes : public ::testing::TestWithParam<MatchCase> {
protected:
    TempDataDir root;

    std::string folderOf(int index) { return root.path() + "/p" + std::to_string(index); }

    // Runs the programs until all have ended; answers the wall time.
    double runAll(ChildProgram* programs, int count, int seconds)
    {
        auto started = std::chrono::steady_clock::now();
        for (int waited = 0; waited < seconds * 20; waited++) {
            bool allDone = true;
            for (int i = 0; i < count; i++)
                allDone &= programs[i].poll();
            if (allDone)
                break;
            usleep(50000);
        }
        for (int i = 0; i < count; i++)
            programs[i].poll();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
};

TEST_P(PlayTypes, AMatchThroughTheMenusEndsByItsLimitAndItsRecordingPlaysBack)
{
    const MatchCase& match = GetParam();
    markFolder = root.path();
    int peerPort = freePeerPort();
    ASSERT_GT(peerPort, 0);
    for (int i = 0; i <= match.programs; i++) {
        ASSERT_TRUE(buildSampleData(folderOf(i)));
        writeNetworkSettings(folderOf(i), peerPort, 1);
    }
    me.match = match;
    std::vector<ChildProgram> programs(match.programs);
    for (int i = 0; i < match.programs; i++)
        programs[i].start(folderOf(i), runPlayer, i);
    double matchSeconds = runAll(programs.data(), match.programs, RUN_SECONDS);

    const char* limit = match.fragLimit > 0 ? "over by frags" : "over by time";
    char start[80];
    snprintf(start, sizeof(start), "type %d, frag %d, time %d", match.playType, match.fragLimit, match.timeLimit);
    for (int i = 0; i < match.programs; i++) {
        std::string report = reportOf(programs[i]);
        SCOPED_TRACE("program " + std::to_string(i) + ": " + report);
        EXPECT_TRUE(programs[i].exitedWithZero()) << programs[i].text;
        EXPECT_FALSE(sanitizerSpoke(programs[i].text)) << programs[i].text;
        EXPECT_NE(report.find(start), std::string::npos);
        EXPECT_NE(report.find(limit), std::string::npos);
        EXPECT_NE(report.find("score panel shown"), std::string::npos);
        EXPECT_NE(report.find("back at the menus, session closed"), std::string::npos);
        EXPECT_NE(report.find("at the match with " + std::to_string(match.programs)), std::string::npos);
        if (i == HOST) {
            EXPECT_NE(report.find("left by the menu"), std::string::npos);
        } else {
            EXPECT_NE(report.find("listed \"" ), std::string::npos);
        }
    }
    std::string recorderReport = reportOf(programs[RECORDER]);
    EXPECT_NE(recorderReport.find("recording on; "), std::string::npos) << recorderReport;
    EXPECT_NE(recorderReport.find("recording off; "), std::string::npos) << recorderReport;

    std::string recording = folderOf(RECORDER) + "/AutoPlay/AutoPlay000.dat";
    ASSERT_TRUE(std::filesystem::exists(recording)) << recording;
    std::string viewerFolder = folderOf(match.programs);
    std::filesystem::create_directories(viewerFolder + "/AutoPlay");
    std::filesystem::copy_file(recording, viewerFolder + "/AutoPlay/AutoPlay000.dat");
    ChildProgram replay;
    replay.start(viewerFolder, runViewer, 0);
    double replaySeconds = runAll(&replay, 1, REPLAY_SECONDS);
    std::string report = reportOf(replay);
    EXPECT_TRUE(replay.exitedWithZero()) << replay.text;
    EXPECT_FALSE(sanitizerSpoke(replay.text)) << replay.text;
    EXPECT_NE(report.find("listed 1: AutoPlay000.dat; played yes, match end seen"), std::string::npos) << report;
    printf("%s with %d programs: match %.0f s, playback %.0f s\n", match.name, match.programs, matchSeconds,
           replaySeconds);
}

INSTANTIATE_TEST_SUITE_P(Matches, PlayTypes, ::testing::ValuesIn(matchCases()),
                         [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

} // namespace
