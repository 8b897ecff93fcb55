#include "control/console.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/support/game_launch.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/test_support.h"
#include "tests/support/walking_replay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Row {
    bool launched = false;
    int replays = 0;      // replay modes entered
    int replayFrames = 0; // frames of the second replay
    bool followed = false;
    bool escaped = false;
    std::string modes;
    int lastMode = -1;
    int lastConsoleMode = -1;
} row;

void pushEscape(bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    handlePlatformEvent(&event);
}

// The second replay is left with Escape after a second of it.
void watchTheReplay(Console& game)
{
    if (game.consoleMode == CONSOLE_AUTO_PLAY && row.lastConsoleMode != CONSOLE_AUTO_PLAY)
        row.replays++;
    row.lastConsoleMode = game.consoleMode;
    if (game.consoleMode != CONSOLE_AUTO_PLAY)
        return;
    row.followed |= game.replayCameraActor >= 0;
    if (row.replays < 2)
        return;
    row.replayFrames++;
    if (row.replayFrames == 15) {
        pushEscape(true);
        row.escaped = true;
    }
}

void watchEveryPass()
{
    if (interfaceMode != row.lastMode) {
        row.modes += std::to_string(interfaceMode) + " ";
        row.lastMode = interfaceMode;
    }
    if (!row.launched && interfaceMode == 200) {
        GameLaunch launch;
        launch.kind = LAUNCH_REPLAY;
        launchGameBy(launch);
        row.launched = true;
        return;
    }
    if (interfaceMode == 9999 && consolePtr)
        watchTheReplay(*consolePtr);
    else
        row.lastConsoleMode = -1;
    if (row.escaped && interfaceMode == 300) {
        pushEscape(false);
        requestExit(0);
    }
}

void observeRow(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        watchEveryPass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "modes %s; replays %d; followed %s; requested after %d\n", row.modes.c_str(), row.replays,
                row.followed ? "yes" : "no", autoPlayRequested);
}

void runRow()
{
    useSteppedClock();
    messageObserver = observeRow;
    WinMain(1);
}

// The whole program plays its replays in a row from the main menu: the
// first file plays to its end, the menu starts the next (the two missing
// numbers passed over, so the first file again), and Escape ends the row
// there.
TEST(HeadlessReplay, ReplaysPlayInARowUntilEscape)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    dir.write("AutoPlay/AutoPlay000.dat", walkingReplay().bytes());
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runRow(), ::testing::ExitedWithCode(0),
                "modes 100 200 9999 300 9999 300 ; replays 2; followed yes; requested after 0");
}

} // namespace
