/*
 * Runs the whole program in a death-test child and plays one timed mission through it without a
 * person at the keys. Creating the window starts timer 999, and each tick of it makes one pass
 * that reads the game's globals and feeds SDL events straight to the platform handler. What the
 * passes notice gathers in the global match, which is printed to stderr when the window is
 * destroyed. The test compares that text and the exit code, the only results that leave the child.
 */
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
#include "tools/writers/sample_zones.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

enum { DRIVE_FRAMES = 45 };

struct Match {
    bool launched = false;
    int gameFrames = 0;
    // Stays -1 until the game is first seen over, so the frame and the clock are taken once.
    int gameOverFrame = -1;
    int gameOverClock = -1;
    bool countdownSeen = false;
    bool ownEntered = false;
    int computersSeen = 0;
    bool ownFired = false;
    // Counts active bullets per pass, not shots: one bullet alive for ten passes adds ten.
    int otherShots = 0;
    float ownTravel = 0;
    Vec3 ownStart = {0, 0, 0};
    int firePasses = 0;
    int drivenFrames = 0;
    std::string modes;
    int lastMode = -1;
} match;

void pushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    handlePlatformEvent(&event);
}

void pushLeftButton(bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    handlePlatformEvent(&event);
}

// The player's part: fire (a click) to enter the battle, forward for a few
// seconds (the computer machines come after it), and fire held to the end.
void playThePlayer(Console& game)
{
    Actor& own = game.stage.actors[0];
    if (!own.inUse) {
        // Passes 0, 2, 4 press and 1, 3, 5 release, because a button that stayed down would give
        // only one click.
        pushLeftButton(match.firePasses++ % 2 == 0);
        return;
    }
    if (!match.ownEntered) {
        match.ownEntered = true;
        // The start is taken before W goes down, so the travel is measured from the place of
        // entry.
        match.ownStart = own.current.position;
        pushKey(SDL_SCANCODE_W, true);
        pushLeftButton(true);
    }
    // The counter runs on past 45, so the equality holds once and W is released a single time.
    if (++match.drivenFrames == DRIVE_FRAMES)
        pushKey(SDL_SCANCODE_W, false);
    // Keeps the farthest distance from the start; coming back does not lower it.
    match.ownTravel = std::max(match.ownTravel, (own.current.position - match.ownStart).length());
}

void watchTheGame(Console& game)
{
    // Counted before the check below, so passes spent loading are included.
    match.gameFrames++;
    if (game.consoleMode != CONSOLE_PLAYING || !game.loaded)
        return;
    playThePlayer(game);
    int computers = 0;
    // Slot 0 is the player's own machine, so the count begins at 1.
    for (int slot = 1; slot < ACTOR_COUNT; slot++)
        computers += game.stage.actors[slot].inUse;
    match.computersSeen = std::max(match.computersSeen, computers);
    for (const Bullet& bullet : game.stage.bullets) {
        if (!bullet.active)
            continue;
        match.ownFired |= bullet.shooter == 0;
        match.otherShots += bullet.shooter != 0;
    }
    if (game.gameOver && match.gameOverFrame < 0) {
        match.gameOverFrame = match.gameFrames;
        match.gameOverClock = game.stage.missionClock;
    }
    // Latched, and only values from above 0 to below 10 count: a count-down resting at either end
    // does not pass as run.
    match.countdownSeen |= game.gameOver && game.endCountdown > 0 && game.endCountdown < 10;
}

void watchEveryPass()
{
    if (interfaceMode != match.lastMode) {
        match.modes += std::to_string(interfaceMode) + " ";
        match.lastMode = interfaceMode;
    }
    if (!match.launched && interfaceMode == 200) {
        GameLaunch launch;
        launch.kind = LAUNCH_MISSION;
        launch.map = SAMPLE_ZONE_COUNT - 1;
        launch.timeLimit = 1;
        launchGameBy(launch);
        match.launched = true;
        return;
    }
    if (interfaceMode == 9999 && consolePtr)
        watchTheGame(*consolePtr);
    // Mode 300 ends the run only after the launch. The fire button is still held here, and W too
    // if the match ended within the 45 driven passes.
    if (match.launched && interfaceMode == 300) {
        pushKey(SDL_SCANCODE_W, false);
        pushLeftButton(false);
        requestExit(0);
    }
}

void observeMatch(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        watchEveryPass();
    else if (message == WM_DESTROY)
        fprintf(stderr,
                "modes %s; game over at %d s after %s frames; count-down %s; entered %s; computers %d; moved %s; "
                "fired %s (travel %.0f, frames %d, shots of others %d)\n",
                match.modes.c_str(), match.gameOverClock, match.gameFrames > 1000 ? "over 1000" : "fewer",
                match.countdownSeen ? "run" : "missing", match.ownEntered ? "yes" : "no", match.computersSeen,
                match.ownTravel > 1000 ? "yes" : "no", match.ownFired ? "yes" : "no", match.ownTravel,
                match.gameFrames, match.otherShots);
}

void runMatch()
{
    // The clock and the observer must be in place before WinMain, since the timer is set from the
    // window's creation message.
    useSteppedClock();
    messageObserver = observeMatch;
    WinMain(1);
}

// The whole program plays a one-minute mission on the last zone: the
// player enters by fire and drives and fires, the computer machines come
// in, the time limit ends the match at 60 s of game time, the
// count-down runs, and the last zone's end leads back to the main menu.
TEST(HeadlessMatch, AOneMinuteMissionEndsInTheMainMenu)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runMatch(), ::testing::ExitedWithCode(0),
                "modes 100 200 9999 300 ; game over at 60 s after over 1000 frames; count-down run; entered yes; "
                "computers 2; moved yes; fired yes");
}

} // namespace
