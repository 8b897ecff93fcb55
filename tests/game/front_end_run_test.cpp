#include "control/console.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "screens/pilot_select/pilot_ending.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/startup.h"
#include "shell/tunnel.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_support.h"
#include "tests/support/walking_replay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A screen remembers a key's press until it reads the key up again, and it
// reads keys only while nothing runs on it. So a key goes down only after
// its screen has read every key up for a few frames, and it stays down
// until the screen shows it was taken: a tap of one pass can fall on a
// frame that reads no keys, or on a press still remembered from an
// earlier screen, and then the run waits for ever.
class KeyPress {
public:
    // Answers true once the key has been held and `taken` has come true.
    bool press(SDL_Scancode key, bool ready, bool taken)
    {
        if (held != SDL_SCANCODE_UNKNOWN) {
            if (!taken)
                return false;
            sendKey(held, false);
            held = SDL_SCANCODE_UNKNOWN;
            readyPasses = 0;
            return true;
        }
        readyPasses = ready ? readyPasses + 1 : 0;
        if (readyPasses > 5) {
            sendKey(key, true);
            held = key;
        }
        return false;
    }

private:
    SDL_Scancode held = SDL_SCANCODE_UNKNOWN;
    int readyPasses = 0;
};

enum {
    TO_MAIN_MENU,
    PLAY_RECORDING,
    WATCH_RECORDING,
    LEAVE_RECORDING,
    BACK_TO_PILOTS,
    ASK_TO_QUIT,
    CONFIRM_QUIT,
    ENDING
};

struct Run {
    int stage = TO_MAIN_MENU;
    MainMenuRoad road;
    KeyPress key;
    std::string modes;
    int lastMode = -1;
    int replayFrames = 0;
    bool followed = false;
    unsigned slidesSeen = 0; // one bit per slide of the ending
} run;

bool onPilotList() { return interfaceMode == 210 && pilotSelectState == PILOT_LIST && interfaceSettled(); }
bool onMainMenu() { return interfaceMode == 300 && interfaceSettled() && !transitionEnded; }
bool playingRecording() { return interfaceMode == 9999 && consolePtr && consolePtr->consoleMode == CONSOLE_AUTO_PLAY; }

void watchRecording()
{
    if (!playingRecording())
        return;
    run.followed |= consolePtr->replayCameraActor >= 0;
    if (++run.replayFrames == 15)
        run.stage = LEAVE_RECORDING;
}

void watchEnding()
{
    if (!endingActive)
        return;
    run.slidesSeen |= 1u << endingSlide;
}

void playRun()
{
    if (interfaceMode != run.lastMode) {
        run.modes += std::to_string(interfaceMode) + " ";
        run.lastMode = interfaceMode;
    }
    switch (run.stage) {
    case TO_MAIN_MENU:
        if (run.road.step())
            run.stage = PLAY_RECORDING;
        break;
    case PLAY_RECORDING:
        if (run.key.press(SDL_SCANCODE_F1, onMainMenu(), autoPlayRequested == 1))
            run.stage = WATCH_RECORDING;
        break;
    case WATCH_RECORDING: watchRecording(); break;
    case LEAVE_RECORDING:
        if (run.key.press(SDL_SCANCODE_ESCAPE, true, !playingRecording()))
            run.stage = BACK_TO_PILOTS;
        break;
    case BACK_TO_PILOTS:
        if (run.key.press(SDL_SCANCODE_X, onMainMenu(), interfaceMode == 210))
            run.stage = ASK_TO_QUIT;
        break;
    case ASK_TO_QUIT:
        if (run.key.press(SDL_SCANCODE_ESCAPE, onPilotList(), pilotSelectState == PILOT_QUIT_CONFIRM))
            run.stage = CONFIRM_QUIT;
        break;
    case CONFIRM_QUIT:
        if (run.key.press(SDL_SCANCODE_O, pilotSelectState == PILOT_QUIT_CONFIRM && !panelAnimating, endingActive))
            run.stage = ENDING;
        watchEnding();
        break;
    default: watchEnding(); break;
    }
}

void observeRun(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        playRun();
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "modes %s; replay frames %d, followed %s, requested after %d; pilots %d, %s, profile %s; "
                        "ending slides seen %x\n",
                run.modes.c_str(), run.replayFrames, run.followed ? "yes" : "no", autoPlayRequested, userIndexCount,
                userIndexEntries[0].name, dataFileExists("save/Ace.vsg") ? "written" : "missing", run.slidesSeen);
    }
}

void runFrontEnd()
{
    useSteppedClock();
    messageObserver = observeRun;
    WinMain(1);
}

// The whole program by keys: the title, the pilot select with no pilot, a
// new pilot and its face, the main menu, F1 playing the recording in the
// data directory, ESCAPE back to the menu, X back to the pilot select, and
// the quit through the whole ending, unskipped, to its last slide.
TEST(FrontEndRun, ANewPilotWatchesARecordingGoesBackAndQuitsThroughTheEnding)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    dir.write("AutoPlay/AutoPlay000.dat", walkingReplay().bytes());
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runFrontEnd(), ::testing::ExitedWithCode(0),
                "modes 100 200 210 300 9999 300 210 ; replay frames 15, followed yes, requested after 0; pilots 1, "
                "Ace, profile written; ending slides seen 3f");
}

} // namespace
