/*
 * Defines the fixture's shared statics and loads a zone by running frames until loading mode ends.
 */
#include "tests/control/console_fixture.h"

#include "shell/game_start.h"

int64_t SteppedClock::now = 0;
int64_t SteppedClock::step = 0;

TempDataDir* ConsoleTest::dir = nullptr;
WorldHarness* ConsoleTest::harness = nullptr;

std::vector<int> ConsoleTest::loadBy(int playKind, int map)
{
    SteppedClock clock;
    selectedMap = map;
    playType = 0;
    console->initGameBy(0, playKind);
    std::vector<int> steps;
    // The preparation frame names the zone and switches to loading.
    console->processFrame();
    for (int frame = 0; frame < 20 && console->consoleMode == CONSOLE_LOADING; frame++) {
        // Recorded before the frame runs; the mode's first frame counts as step 0 whatever
        // loadingStep holds.
        steps.push_back(console->framesInMode == 0 ? 0 : console->loadingStep);
        console->processFrame();
    }
    return steps;
}
