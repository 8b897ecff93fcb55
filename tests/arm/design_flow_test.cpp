/*
 * Runs the whole program twice on one data directory and checks that a design saved in the first
 * run is found in the second. A timer set up when the window is created drives everything: each
 * tick first advances the road to the main menu and, once that is done, the steps of the visit.
 * Each run is a child process of a death test, so the two share no memory, only the saved data.
 * The results come back as lines on stderr, which the parent matches.
 */
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "screens/arm/arm_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A whole program from the title to the main menu with the pilot of an
// earlier run: a key on the title, then the pilot list's start.
class ReturningPilotRoad {
public:
    // Called once a tick and never blocks: a stage whose condition does not hold yet is simply
    // tried again on the next tick. It returns true from the call after the main menu has settled.
    bool step()
    {
        switch (stage) {
        case 0:
            if (interfaceMode == 200 && interfaceSettled()) {
                sendKey(SDL_SCANCODE_RETURN, true);
                stage = 1;
            }
            return false;
        case 1:
            // The key pressed in the previous stage is let go a tick later, so the program sees it
            // down in between. Repeating the release while waiting is intended to be harmless.
            sendKey(SDL_SCANCODE_RETURN, false);
            // The short circuit lets the count grow only on ticks where the list is shown and
            // settled, so the key goes down on the eleventh such tick.
            if (pilotSelectState == PILOT_LIST && interfaceSettled() && ++waited > 10) {
                sendKey(SDL_SCANCODE_I, true);
                stage = 2;
            }
            return false;
        case 2:
            sendKey(SDL_SCANCODE_I, false);
            if (interfaceMode == 300 && interfaceSettled())
                stage = 3;
            return false;
        default: return true;
        }
    }

private:
    int stage = 0, waited = 0;
};

// The observer is a plain function called once per message, so all progress between ticks has to
// live here.
struct DesignVisit {
    MainMenuRoad newPilot;
    ReturningPilotRoad returning;
    bool restarted = false;
    VisitSteps steps;
} visit;

// Keys are sent only when the way in has ended, no panel is moving and the model is built.
bool designReady()
{
    return interfaceMode == 700 && armPhase == ARM_OPEN && !panelAnimating && armModelReady[0];
}

// Goes to stderr because that is the stream a death test compares.
void printDesign(const char* when)
{
    fprintf(stderr, "%s: head %d, hue %.0f, progress %d; ", when, armParts[0], armColors[ARM_ALL_LAYER][0],
            currentProfile.progress);
}

// Into the design from the main menu, the next head, the all layer's first
// hue at 90 degrees, OK and back to the menu.
void designAndSave()
{
    visit.steps.release();
    switch (visit.steps.step) {
    case 0: visit.steps.press(SDL_SCANCODE_A); visit.steps.next(); break;
    case 1:
        if (designReady() && visit.steps.shownFor(3)) {
            printDesign("entered");
            visit.steps.press(SDL_SCANCODE_H);
            visit.steps.next();
        }
        break;
    case 2:
        // Waits until the head is the selected kind; otherwise the arrow key would act on another
        // part and the expected change from head 0 to 1 would not appear.
        if (armPartKind == 0 && visit.steps.shownFor(2)) {
            visit.steps.press(SDL_SCANCODE_RIGHT);
            visit.steps.next();
        }
        break;
    case 3:
        // The flag has to drop before the tab changes, so the new head has been taken over by
        // then.
        if (!armPartsChanged && visit.steps.shownFor(2)) {
            visit.steps.press(SDL_SCANCODE_L);
            visit.steps.next();
        }
        break;
    case 4:
        if (armTab == ARM_TAB_PAINT && visit.steps.shownFor(2)) {
            // Slider 11 sets the hue; this point is the one expected to give 90.
            mouseX = armPanelRect.right - 66;
            mouseY = paintPanelRects[11].top + 4;
            visit.steps.pressButton();
            visit.steps.next();
        }
        break;
    case 5:
        if (!armPaintChanged && visit.steps.shownFor(3)) {
            printDesign("painted");
            visit.steps.press(SDL_SCANCODE_O);
            visit.steps.next();
        }
        break;
    case 6:
        // Leaving only from the settled main menu is what makes the last line read mode 300.
        if (interfaceMode == 300 && interfaceSettled() && visit.steps.shownFor(3)) {
            requestExit(0);
            visit.steps.next();
        }
        break;
    default: break;
    }
}

// After the restart: into the design again, where the saved machine is.
void findAgain()
{
    // Takes the same way in but changes nothing and leaves with another key, so the printed values
    // can come only from what the first run stored.
    visit.steps.release();
    switch (visit.steps.step) {
    case 0: visit.steps.press(SDL_SCANCODE_A); visit.steps.next(); break;
    case 1:
        if (designReady() && visit.steps.shownFor(3)) {
            printDesign("found");
            visit.steps.press(SDL_SCANCODE_C);
            visit.steps.next();
        }
        break;
    case 2:
        if (interfaceMode == 300 && interfaceSettled()) {
            requestExit(0);
            visit.steps.next();
        }
        break;
    default: break;
    }
}

void observeDesign(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        // While the road is unfinished, neither branch runs a visit step, since the second one
        // needs the opposite value of the flag.
        if (!visit.restarted && visit.newPilot.step())
            designAndSave();
        else if (visit.restarted && visit.returning.step())
            findAgain();
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "left in mode %d\n", interfaceMode);
    }
}

void runDesign(bool restarted)
{
    visit.restarted = restarted;
    // Must be set before the program starts, or the creation message that starts the timer would
    // be missed.
    messageObserver = observeDesign;
    WinMain(1);
}

TEST(DesignFlow, AMachineDesignedFromTheMainMenuIsThereAfterARestart)
{
    // Has to outlive both runs, as it holds the only state that passes from one to the other.
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runDesign(false), ::testing::ExitedWithCode(0),
                "entered: head 0, hue 170, progress 5; painted: head 1, hue 90, progress 5; left in mode 300\n");
    EXPECT_EXIT(runDesign(true), ::testing::ExitedWithCode(0),
                "found: head 1, hue 90, progress 5; left in mode 300\n");
}

} // namespace
