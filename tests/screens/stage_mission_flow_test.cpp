#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/panel_glide.h"
#include "screens/mission/mission_screen.h"
#include "screens/screen_modes.h"
#include "screens/stage_select/stage_select.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The new pilot's stage select, whose enter handler the main menu is given
// (no menu item leads there): the first stage is read back and started, the
// game starts from the main menu's start and is left while it loads. Then the mission viewer
// in the same way: its list, the long mission's first page, the next page,
// and back out.
struct Visit {
    MainMenuRoad road;
    VisitSteps steps;
    std::string modes;
    int lastMode = -1;
    int startedKind = -1;
    std::vector<unsigned char> stage, list, text;
} visit;

void noteMode()
{
    if (interfaceMode == visit.lastMode)
        return;
    visit.lastMode = interfaceMode;
    visit.modes += std::to_string(interfaceMode) + " ";
    if (interfaceMode == 9999)
        visit.startedKind = gameKind;
}

void playVisit()
{
    visit.steps.release();
    switch (visit.steps.step) {
    case 0:
        visit.modes.clear();
        enterStageSelectScreen();
        visit.steps.next();
        break;
    case 1:
        if (stageState == GLIDE_SHOWN && !panelAnimating && visit.steps.shownFor(10)) {
            visit.stage = shownFrame();
            visit.steps.press(SDL_SCANCODE_O);
            visit.steps.next();
        }
        break;
    case 2: // the game has started from the main menu; ESCAPE leaves it while it loads
        if (interfaceMode == 9999) {
            if (visit.steps.shownFor(2)) {
                visit.steps.press(SDL_SCANCODE_ESCAPE);
                visit.steps.waitAgain();
            }
        } else if (visit.startedKind >= 0 && interfaceMode == 300 && interfaceSettled() && visit.steps.shownFor(10)) {
            enterMissionScreen();
            visit.steps.next();
        }
        break;
    case 3:
        if (missionState == GLIDE_SHOWN && !panelAnimating && visit.steps.shownFor(10)) {
            const ScreenRect& row = missionListRects[2];
            mouseX = row.left + 10;
            mouseY = row.top + 10;
            visit.steps.pressButton();
            visit.steps.next();
        }
        break;
    case 4:
        if (missionSelected == 2 && visit.steps.shownFor(3)) {
            visit.list = shownFrame();
            visit.steps.press(SDL_SCANCODE_A);
            visit.steps.next();
        }
        break;
    case 5:
        if (missionSubPage == MISSION_TEXT && missionMoreText && visit.steps.shownFor(3)) {
            visit.text = shownFrame();
            visit.steps.press(SDL_SCANCODE_N);
            visit.steps.next();
        }
        break;
    case 6:
        if (missionPageDepth == 1 && visit.steps.shownFor(3)) {
            visit.steps.press(SDL_SCANCODE_ESCAPE);
            visit.steps.next();
        }
        break;
    case 7:
        if (missionSubPage == MISSION_LIST && visit.steps.shownFor(3)) {
            visit.steps.press(SDL_SCANCODE_ESCAPE);
            visit.steps.next();
        }
        break;
    case 8:
        if (interfaceMode == 300 && missionSubPage == MISSION_LEFT) {
            requestExit(0);
            visit.steps.next();
        }
        break;
    default: break;
    }
}

bool isYellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; }
bool isRed(const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool isCyan(const unsigned char* p) { return p[0] < 60 && p[1] > 200 && p[2] > 200; }
bool isWhite(const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }

// The stage: the preview's yellow outline and the enemy face's red one. The
// list: the selected row in the highlight colour. The text: typed white
// letters down to the last line of the page.
std::string judgePictures()
{
    keepFrames({{&visit.stage, "stage.png"}, {&visit.list, "missions.png"}, {&visit.text, "mission_text.png"}});
    if (visit.stage.empty() || visit.list.empty() || visit.text.empty())
        return "pictures missing";
    const ScreenRect& f = stageFrame;
    bool stage = anyFramePixel(visit.stage, f.left + 220, f.top + 30, f.left + 340, f.top + 35, isYellow) &&
                 anyFramePixel(visit.stage, 291, f.top + 270, 298, f.top + 300, isRed);
    const ScreenRect& m = missionFrame;
    bool list = anyFramePixel(visit.list, m.left + 24, m.top + 124, m.left + 300, m.top + 140, isCyan);
    bool text = anyFramePixel(visit.text, m.left + 32, m.top + 64 + 100, m.left + 32 + 574, m.top + 64 + 118, isWhite);
    return std::string("stage ") + (stage ? "shown" : "missing") + ", list " + (list ? "shown" : "missing") +
           ", text " + (text ? "shown" : "missing");
}

void observeVisit(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        noteMode();
        if (visit.road.step())
            playVisit();
    } else if (message == WM_DESTROY) {
        fprintf(stderr, "modes %s; game kind %d; %s\n", visit.modes.c_str(), visit.startedKind,
                judgePictures().c_str());
    }
}

void runVisit()
{
    messageObserver = observeVisit;
    WinMain(1);
}

TEST(StageAndMissionFlow, AStageStartsASinglePlayerGameAndMissionsArePagedThrough)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runVisit(), ::testing::ExitedWithCode(0),
                "modes 500 300 9999 300 900 300 ; game kind 3; stage shown, list shown, text shown");
}

} // namespace
