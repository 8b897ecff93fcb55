/*
 * Steers the whole program through a short visit to a mission, to check that the HUD is drawn and
 * that the in-game menu leads out. A timer tick drives each pass, and a small stage machine in the
 * global visit decides which key to send next. It moves on by counted passes, not by what it sees,
 * so a missing panel or menu shows up as a word in the final stderr line.
 */
#include "control/console.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/performance_counter.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "tests/support/game_launch.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"
#include "tools/writers/hud_cells.h"
#include "tools/writers/sample_zones.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Time in microseconds that moves only when read: each read adds 66666, so fifteen reads give
// 999990, just under a second.
int64_t clockNow = 0;
bool readSteppedCounter(int64_t* value)
{
    clockNow += 1000000 / 15;
    *value = clockNow;
    return true;
}
bool readSteppedFrequency(int64_t* value)
{
    *value = 1000000;
    return true;
}

// The player enters, looks at the HUD, opens the menu with Escape, picks
// QUIT and confirms YES.
struct Visit {
    bool launched = false;
    // 0 entering and looking at the HUD, 1 main menu, 2 confirmation, 3 nothing left to press.
    int stage = 0;
    // Passes since the last tap was released; -1 means a key is still down.
    int waited = 0;
    int clicks = 0;
    bool panelSeen = false;
    bool menuSeen = false;
    bool confirmSeen = false;
    std::string modes;
    int lastMode = -1;
} visit;

// The status panel's cell at the bottom left of the shown frame.
bool panelShown()
{
    std::vector<unsigned char> frame = shownFrame();
    const HudCell panel = hudCellsOf(3)[0];
    // Four bytes a pixel and 640 pixels a row: row 20, column 30 begins at byte (12800 + 30) * 4 =
    // 51320.
    const unsigned char* p = frame.data() + ((size_t)20 * 640 + 30) * 4;
    // Each channel may differ by up to 8 from the colour written into the sample data.
    return abs(p[0] - panel.r) <= 8 && abs(p[1] - panel.g) <= 8 && abs(p[2] - panel.b) <= 8;
}

// One key a pass: down, then up at the next pass.
void tap(SDL_Scancode key)
{
    sendKey(key, true);
    visit.waited = -1;
}

void playThePlayer(Console& game)
{
    // Both keys are released, whichever was tapped. This comes before the stages, so the last
    // RETURN is let go as well, though stage 3 does nothing.
    if (visit.waited == -1) {
        sendKey(SDL_SCANCODE_ESCAPE, false);
        sendKey(SDL_SCANCODE_RETURN, false);
    }
    visit.waited++;
    Actor& own = game.stage.actors[0];
    switch (visit.stage) {
    case 0:
        if (!own.inUse) {
            sendMouseButton(SDL_BUTTON_LEFT, visit.clicks++ % 2 == 0);
        } else if (visit.waited > 10) {
            // The alternating clicks may have left the button down, so it is released before the
            // menu opens.
            sendMouseButton(SDL_BUTTON_LEFT, false);
            visit.panelSeen = panelShown();
            tap(SDL_SCANCODE_ESCAPE);
            visit.stage++;
        }
        break;
    case 1:
        // A tap sets -1 and the next pass makes it 0, so 7 is reached on the eighth pass after the
        // tap, which gives the menu time to open.
        if (visit.waited > 6) {
            // No arrow key is sent, so RETURN picks whatever the menu opened on: choice 3 here,
            // and choice 0 in the confirmation.
            visit.menuSeen = game.menuOpen && game.menuKind == MENU_MAIN && game.menuChoice == 3;
            tap(SDL_SCANCODE_RETURN);
            visit.stage++;
        }
        break;
    case 2:
        if (visit.waited > 6) {
            visit.confirmSeen = game.menuOpen && game.menuKind == MENU_CONFIRM_QUIT && game.menuChoice == 0;
            tap(SDL_SCANCODE_RETURN);
            visit.stage++;
        }
        break;
    default:
        break;
    }
}

void watchEveryPass()
{
    if (interfaceMode != visit.lastMode) {
        visit.modes += std::to_string(interfaceMode) + " ";
        visit.lastMode = interfaceMode;
    }
    if (!visit.launched && interfaceMode == 200) {
        GameLaunch launch;
        launch.kind = LAUNCH_MISSION;
        launch.map = SAMPLE_ZONE_COUNT - 1;
        launchGameBy(launch);
        visit.launched = true;
        return;
    }
    // While the game loads or is in another console mode no pass is counted, so the waits measure
    // playing passes only.
    if (interfaceMode == 9999 && consolePtr && consolePtr->consoleMode == CONSOLE_PLAYING && consolePtr->loaded)
        playThePlayer(*consolePtr);
    if (visit.launched && interfaceMode == 300)
        requestExit(0);
}

void observeVisit(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        watchEveryPass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "modes %s; panel %s; menu %s; confirmation %s\n", visit.modes.c_str(),
                visit.panelSeen ? "shown" : "missing", visit.menuSeen ? "shown" : "missing",
                visit.confirmSeen ? "shown" : "missing");
}

void runVisit()
{
    // Both readers are replaced together, because the counter's steps mean a fifteenth of a second
    // only against a frequency of 1000000.
    performanceCounterReader = readSteppedCounter;
    performanceFrequencyReader = readSteppedFrequency;
    messageObserver = observeVisit;
    WinMain(1);
}

TEST(HeadlessMenu, TheHudShowsAndTheMenuQuitsToTheMainMenu)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runVisit(), ::testing::ExitedWithCode(0),
                "modes 100 200 9999 300 ; panel shown; menu shown; confirmation shown");
}

} // namespace
