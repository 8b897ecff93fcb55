#include "control/console.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "screens/menus/panel_glide.h"
#include "screens/screen_modes.h"
#include "screens/stage_select/stage_select.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/startup.h"
#include "tests/support/machine_pilot.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// A new pilot plays the first stage of the stage select through to its end,
// by keys and mouse: the mission's clock trigger brings the computer
// machines and command's message, walking to the beacon fires the
// proximity trigger with its cut-scene and the scout's message, and then
// the match is fought to its frag limit. Won, the pilot's progress rises
// and the next stage loads; lost, the same stage starts again. Either way
// the pilot leaves by the in-game menu and is back in the main menu, where
// the stage select shows the stage the progress allows. (The messages come
// again whenever a computer machine walking its paths reaches a trigger's
// way point, so there are at least the two.)

namespace {

enum { PLAYER_WINS = 0, PLAYER_LOSES = 1 };
enum { GIVE_UP_FRAMES = 20000 };

const Vec3 beacon = {0, 0, 8000}; // the proximity trigger's way point
const float beaconReach = 1500;   // well inside its radius of 2000

struct Run {
    int outcome = PLAYER_WINS;
    MainMenuRoad road;
    VisitSteps steps;
    MachinePilot pilot;
    std::string modes;
    int lastMode = -1;
    int frames = 0;
    int computers = 0;
    int messages = 0;
    bool sceneSeen = false;
    bool beaconTriggered = false;
    int overClock = -1;
    int ownKills = -1, topKills = -1;
    int won = -1;
    int mapAfter = -1, clockAfter = -1;
    int progressBack = -1, stageShownBack = -1;
    std::vector<unsigned char> stagePicture, scorePicture;
} run;

void noteMode()
{
    if (interfaceMode == run.lastMode)
        return;
    run.lastMode = interfaceMode;
    run.modes += std::to_string(interfaceMode) + " ";
}

void watchMission(Console& game)
{
    Stage& stage = game.stage;
    int computers = 0;
    for (const Actor& actor : stage.actors)
        computers += actor.inUse && actor.aiMode != AI_CONTROLS;
    run.computers = std::max(run.computers, computers);
    run.messages = std::max(run.messages, (int)stage.messageWriteCount);
    run.sceneSeen |= stage.sceneMode == SCENE_OVER_WORLD;
    run.beaconTriggered |= stage.triggerFired[1] == 1;
}

void noteGameOver(Console& game)
{
    const Actor* own = game.ownActor();
    run.overClock = game.stage.missionClock;
    run.ownKills = own ? own->kills : -1;
    run.topKills = game.rankedCount > 0 ? game.stage.actors[game.rankOrder[0]].kills : -1;
    run.won = game.missionWon;
}

void playTheGame(Console& game)
{
    run.frames++;
    if (game.consoleMode != CONSOLE_PLAYING || !game.loaded)
        return;
    watchMission(game);
    switch (run.steps.step) {
    case 3: // to the beacon, then the fight
        if (run.pilot.walkTo(game, beacon, beaconReach) && run.beaconTriggered)
            run.steps.next();
        break;
    case 4:
        if (run.outcome == PLAYER_WINS)
            run.pilot.fight(game);
        else
            run.pilot.standBy(game);
        if (game.gameOver && game.endCountdown < 9) {
            noteGameOver(game);
            run.scorePicture = shownFrame();
            run.pilot.letGo();
            run.steps.next();
        }
        break;
    case 5: // the count-down has run out: the next stage or the same again
        if (!game.gameOver) {
            run.mapAfter = selectedMap;
            run.clockAfter = game.stage.missionClock;
            run.steps.next();
        }
        break;
    default: run.pilot.quitByMenu(game); break;
    }
    if (run.frames > GIVE_UP_FRAMES && run.steps.step < 6)
        run.steps.step = 6;
}

void playRun()
{
    run.steps.release();
    switch (run.steps.step) {
    case 0: // no menu leads to the stage select: its entry is called here
        if (interfaceMode == 300 && interfaceSettled()) {
            run.modes.clear();
            run.lastMode = -1;
            noteMode();
            enterStageSelectScreen();
            run.steps.next();
        }
        break;
    case 1:
        if (stageState == GLIDE_SHOWN && !panelAnimating && run.steps.shownFor(10)) {
            run.stagePicture = shownFrame();
            run.steps.press(SDL_SCANCODE_O);
            run.steps.next();
        }
        break;
    case 2:
        if (interfaceMode == 9999 && consolePtr)
            run.steps.next();
        break;
    case 7: // back in the main menu: the stage select once more
        if (interfaceMode == 300 && interfaceSettled() && run.steps.shownFor(10)) {
            run.progressBack = currentProfile.progress;
            enterStageSelectScreen();
            run.steps.next();
        }
        break;
    case 8:
        if (stageState == GLIDE_SHOWN && !panelAnimating) {
            run.stageShownBack = stagePosition;
            requestExit(0);
            run.steps.next();
        }
        break;
    default:
        if (interfaceMode == 9999 && consolePtr)
            playTheGame(*consolePtr);
        else if (run.steps.step >= 6 && interfaceMode == 300)
            run.steps.step = 7;
        break;
    }
}

bool isWhite(const unsigned char* p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

bool isYellow(const unsigned char* p)
{
    return p[0] > 200 && p[1] > 200 && p[2] < 80;
}

// The stage panel's preview outline, and the score panel's first row of
// kills and deaths.
std::string judgePictures()
{
    keepFrames({{&run.stagePicture, run.outcome == PLAYER_WINS ? "stage_won.png" : "stage_lost.png"},
                {&run.scorePicture, run.outcome == PLAYER_WINS ? "score_won.png" : "score_lost.png"}});
    if (run.stagePicture.empty() || run.scorePicture.empty())
        return "pictures missing";
    const ScreenRect& f = stageFrame;
    bool stage = anyFramePixel(run.stagePicture, f.left + 220, f.top + 30, f.left + 340, f.top + 35, isYellow);
    bool score = anyFramePixel(run.scorePicture, 252, 112, 400, 127, isWhite);
    return std::string("stage ") + (stage ? "shown" : "missing") + ", score " + (score ? "shown" : "missing");
}

void observeRun(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        noteMode();
        if (run.road.step())
            playRun();
    } else if (message == WM_DESTROY) {
        fprintf(stderr,
                "modes %s; computers %d; messages %d; scene %s; beacon %s; over at %d s: own kills %d, top kills %d, "
                "won %d; then map %d clock %d; progress %d, stage shown %d; %s; aimed %d, frames %d\n",
                run.modes.c_str(), run.computers, run.messages, run.sceneSeen ? "played" : "missing",
                run.beaconTriggered ? "reached" : "missed", run.overClock, run.ownKills, run.topKills, run.won,
                run.mapAfter, run.clockAfter, run.progressBack, run.stageShownBack, judgePictures().c_str(),
                run.pilot.aimedShots, run.frames);
    }
}

void playStage(int outcome)
{
    run.outcome = outcome;
    useSteppedClock();
    messageObserver = observeRun;
    WinMain(1);
}

class SinglePlayer : public ::testing::Test {
protected:
    TempDataDir dir;
    void SetUp() override
    {
        ASSERT_TRUE(buildSampleData(dir.path()));
        ::testing::FLAGS_gtest_death_test_style = "fast";
    }
};

TEST_F(SinglePlayer, TheFirstStageWonRaisesTheProgressAndLoadsTheNext)
{
    EXPECT_EXIT(playStage(PLAYER_WINS), ::testing::ExitedWithCode(0),
                "modes 300 500 300 9999 300 500 ; computers 2; messages ([2-9]|[1-9][0-9]); scene played; beacon reached; "
                "over at [0-9]+ s: own kills 5, top kills 5, won 1; then map 1 clock [0-9]+; progress 1, "
                "stage shown 1; stage shown, score shown");
}

TEST_F(SinglePlayer, TheFirstStageLostStartsAgainAndKeepsTheProgress)
{
    EXPECT_EXIT(playStage(PLAYER_LOSES), ::testing::ExitedWithCode(0),
                "modes 300 500 300 9999 300 500 ; computers 2; messages ([2-9]|[1-9][0-9]); scene played; beacon reached; "
                "over at [0-9]+ s: own kills 0, top kills 5, won 0; then map 0 clock 0; progress 0, "
                "stage shown 0; stage shown, score shown");
}

} // namespace
