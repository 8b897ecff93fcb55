#include "foundation/platform/data_path.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "screens/input/input_dispatch.h"
#include "screens/main_menu/replay_list.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/menu_regions.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A player who starts with no pilot: types a name in the entry that opens by
// itself, takes a face, starts with the new pilot, reaches the main menu,
// points at an item and opens the replay list. Each screen is read back as
// it is shown.
struct Visit {
    int step = 0;
    int waited = 0;
    std::vector<unsigned char> facePanel, pilotList, mainMenu, replayList;
    bool reachedMenu = false;
} visit;

bool settled() { return !panelAnimating && inputCooldown <= 0 && transitionState == TRANSITION_IDLE; }

// A few frames after a state is reached, so that what it shows is drawn.
bool shownFor(int frames) { return ++visit.waited > frames; }

// Item 1 hovered once the panels have slid in, then the replay list.
void lookAtMainMenu()
{
    const MenuRegion& item = mainMenuRegions[1];
    switch (visit.step) {
    case 5:
        sendKey(SDL_SCANCODE_I, false);
        if (transitionState == TRANSITION_IDLE && !transitionEnded) {
            mouseX = 320 + (item.x[0] + item.x[2]) / 2;
            mouseY = 240 - (item.y[0] + item.y[2]) / 2;
            visit.waited = 0;
            visit.step = 6;
        }
        break;
    case 6:
        if (shownFor(45)) {
            visit.mainMenu = shownFrame();
            mouseX = 600;
            mouseY = 20;
            sendKey(SDL_SCANCODE_F2, true);
            visit.waited = 0;
            visit.step = 7;
        }
        break;
    case 7:
        sendKey(SDL_SCANCODE_F2, false);
        if (autoPlayListOpen && !panelAnimating && shownFor(10)) {
            visit.replayList = shownFrame();
            requestExit(0);
            visit.step = 8;
        }
        break;
    default: break;
    }
}

void playVisit()
{
    if (interfaceMode == 200 && settled() && visit.step == 0) {
        sendKey(SDL_SCANCODE_RETURN, true);
        visit.step = 1;
        return;
    }
    if (interfaceMode == 300) {
        visit.reachedMenu = true;
        lookAtMainMenu();
        return;
    }
    if (interfaceMode != 210)
        return;
    switch (visit.step) {
    case 1:
        sendKey(SDL_SCANCODE_RETURN, false);
        if (textBoxWindow && settled()) {
            typeText("Ace");
            sendKey(SDL_SCANCODE_RETURN, true);
            visit.step = 2;
        }
        break;
    case 2:
        sendKey(SDL_SCANCODE_RETURN, false);
        if (pilotSelectState == PILOT_FACE_CHOICE && settled() && shownFor(30)) {
            visit.facePanel = shownFrame();
            sendKey(SDL_SCANCODE_RIGHT, true);
            visit.step = 3;
        }
        break;
    case 3:
        sendKey(SDL_SCANCODE_RIGHT, false);
        sendKey(SDL_SCANCODE_O, true);
        visit.step = 4;
        visit.waited = 0;
        break;
    case 4:
        sendKey(SDL_SCANCODE_O, false);
        if (pilotSelectState == PILOT_LIST && settled() && shownFor(60)) {
            visit.pilotList = shownFrame();
            sendKey(SDL_SCANCODE_I, true);
            visit.step = 5;
        }
        break;
    default: break;
    }
}


bool isCyanText(const unsigned char* p) { return p[0] < 60 && p[1] > 150 && p[2] > 150; }
bool isWhiteText(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }

// The face choice: the nine faces' picture with face 1's skin at its centre
// and the title in cyan. The list: the new pilot's name in the first row and
// its face in the pilot panel.
std::string judgePictures()
{
    if (visit.facePanel.empty() || visit.pilotList.empty())
        return "not shown";
    keepFrames({{&visit.facePanel, "face.png"}, {&visit.pilotList, "list.png"}, {&visit.mainMenu, "menu.png"},
                {&visit.replayList, "replays.png"}});
    const unsigned char* face = framePixel(visit.facePanel, 62 + 86 + 42, 96 + 40);
    bool faces = face[0] > 150 && face[1] > 120 && anyFramePixel(visit.facePanel, 62, 36, 300, 52, isCyanText);
    const unsigned char* portrait = framePixel(visit.pilotList, 60 + 420 + 32, 60 + 36 + 30);
    bool list = portrait[0] > 150 && anyFramePixel(visit.pilotList, 100, 96, 160, 112, isCyanText);
    std::string verdict = std::string("faces ") + (faces ? "shown" : "missing") + ", list " + (list ? "shown" : "missing");
    if (visit.mainMenu.empty() || visit.replayList.empty())
        return verdict + "; menu not shown";
    // The main menu: the hovered item's text in white below the panels. The
    // replay list: the one recording's name in its first row.
    bool hoverText = anyFramePixel(visit.mainMenu, 240, 444, 400, 460, isWhiteText);
    bool replays = anyFramePixel(visit.replayList, 120, 94, 240, 110, isCyanText);
    return verdict + "; hover text " + (hoverText ? "shown" : "missing") + ", replays " +
           (replays ? "shown" : "missing");
}

void observeVisit(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        playVisit();
    } else if (message == WM_DESTROY) {
        const UserIndexEntry& first = userIndexEntries[0];
        fprintf(stderr, "menu %s; pilots %d, %s face %d, profile %s; %s\n", visit.reachedMenu ? "reached" : "missed",
                userIndexCount, first.name, first.face, dataFileExists("save/Ace.vsg") ? "written" : "missing",
                judgePictures().c_str());
    }
}

void runVisit()
{
    messageObserver = observeVisit;
    WinMain(1);
}

TEST(PilotSelectFlow, ANewPilotIsNamedGivenAFaceAndTakenToTheMainMenuAndItsReplayList)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    dir.write("AutoPlay/first game.dat", "x"); // the list names what it finds; nothing is played
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runVisit(), ::testing::ExitedWithCode(0),
                "menu reached; pilots 1, Ace face 1, profile written; faces shown, list shown; hover text shown, "
                "replays shown");
}

} // namespace
