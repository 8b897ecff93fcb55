/*
 * Plays a scripted visit to the options inside the whole program and judges it by what it prints
 * to stderr. An observer of the window messages starts a timer, and each tick first walks the road
 * to the main menu and then runs one step of playOptions. A step waits until the screen is ready
 * before it sends the next input. When the window is destroyed, the observer prints the exit
 * reason, two lines of the saved configuration and the verdict on the pictures; the launch hook
 * then prints the restart.
 */
#include "foundation/platform/data_path.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/launcher.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "screens/input/input_dispatch.h"
#include "screens/options/options_screen.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/menu_regions.h"
#include "shell/panel_opening.h"
#include "shell/settings.h"
#include "shell/tunnel.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// From the main menu into the options: the key page binds K to forward with
// a click, shows the crosshair on its mouse tab, and OK; the graphic page moves to the next video mode and OK asks
// for the restart. The menu and the capturing key page are read back.
struct OptionsVisit {
    // The steps begin only once the road reports that it has arrived.
    MainMenuRoad road;
    VisitSteps steps;
    bool crosshair = false;
    std::vector<unsigned char> menu, capturing;
} visit;

// Screen rectangles are in cursor coordinates, so their centre needs no conversion, unlike the
// menu regions in playOptions.
void clickAt(const ScreenRect& r)
{
    mouseX = (r.left + r.right) / 2;
    mouseY = (r.top + r.bottom) / 2;
    visit.steps.pressButton();
}

// Flight and opening animation must both be over, because a page takes no input before that.
bool pageOpen(int page)
{
    return optionsPage == page && optionsPageState == PAGE_OPEN && !panelAnimating;
}

void playOptions()
{
    // Whatever the previous tick pressed is let go first, so a key or button is down for one tick
    // and the next press counts as new.
    visit.steps.release();
    // A case whose condition does not hold yet does nothing, and the next tick tries it again.
    // Only next() moves the script on, so inputs cannot overtake the screen.
    switch (visit.steps.step) {
    case 0:
        visit.steps.press(SDL_SCANCODE_S);
        visit.steps.next();
        break;
    case 1: // the menu slid in, item 0 under the cursor
        if (interfaceMode == 600 && pageOpen(OPTIONS_MENU) && !menuSlideOn && interfaceSettled()) {
            // Corners 0 and 2 lie opposite each other, so their average is the middle of the item.
            // Regions count from the screen's centre with y upwards, hence 320 plus x and 240
            // minus y.
            const MenuRegion& item = optionMenuRegions[0];
            mouseX = 320 + (item.x[0] + item.x[2]) / 2;
            mouseY = 240 - (item.y[0] + item.y[2]) / 2;
            if (visit.steps.shownFor(40)) {
                visit.menu = shownFrame();
                visit.steps.press(SDL_SCANCODE_C);
                visit.steps.next();
            }
        }
        break;
    case 2:
        if (pageOpen(OPTIONS_KEYS) && visit.steps.shownFor(5)) {
            clickAt(keyRects[KEY_FIRST_ROW_RECT]);
            visit.steps.next();
        }
        break;
    case 3:
        if (keyPageCapturing && visit.steps.shownFor(5)) {
            // The picture has to be taken before K is pressed, since K ends the capture and its
            // colour.
            visit.capturing = shownFrame();
            visit.steps.press(SDL_SCANCODE_K);
            visit.steps.next();
        }
        break;
    case 4: // the mouse tab shows the crosshair of the settings
        if (!keyPageCapturing && visit.steps.shownFor(3)) {
            visit.steps.press(SDL_SCANCODE_U);
            visit.steps.next();
        }
        break;
    case 5:
        if (keyPageTab == MOUSE_TAB && crosshairLoaded == 0 && visit.steps.shownFor(3)) {
            // A negative texture number counts as no crosshair.
            visit.crosshair = crosshairTexture >= 0;
            visit.steps.press(SDL_SCANCODE_A);
            visit.steps.next();
        }
        break;
    case 6:
        if (pageOpen(OPTIONS_MENU) && visit.steps.shownFor(5)) {
            visit.steps.press(SDL_SCANCODE_G);
            visit.steps.next();
        }
        break;
    case 7:
        if (pageOpen(OPTIONS_GRAPHIC) && visit.steps.shownFor(5)) {
            clickAt(graphicRects[0]);
            visit.steps.next();
        }
        break;
    case 8:
        // Waits until the click has moved the page to mode 1, so that OK saves the new mode and
        // not the old one.
        if (workingGraphic.videoMode == 1) {
            visit.steps.press(SDL_SCANCODE_A);
            visit.steps.next();
        }
        break;
    default: break;
    }
}

bool isWhite(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
// Strong red and blue with little green: (160, 40, 160) passes, while white and grey fail on the
// green or on the other two.
bool isMagenta(const unsigned char* p) { return p[0] > 100 && p[1] < 90 && p[2] > 100; }

// The menu: the hovered item's text in white under the panels. The key
// page: row 0 in the capturing colour behind its label.
std::string judgePictures()
{
    keepFrames({{&visit.menu, "options_menu.png"}, {&visit.capturing, "options_capturing.png"}});
    // A picture stays empty when the script never reached its step. The text returned then cannot
    // match the expected output.
    if (visit.menu.empty() || visit.capturing.empty())
        return "pictures missing";
    bool hover = anyFramePixel(visit.menu, 240, 444, 400, 460, isWhite);
    const ScreenRect& row = keyRects[KEY_FIRST_ROW_RECT];
    // Starting 200 to the right skips the row's label, and the small insets skip its edges.
    bool capturing = anyFramePixel(visit.capturing, row.left + 200, row.top + 2, row.right - 8, row.bottom - 2, isMagenta);
    return std::string("hover text ") + (hover ? "shown" : "missing") + ", capture " + (capturing ? "shown" : "missing") +
           ", crosshair " + (visit.crosshair ? "shown" : "missing");
}

// The restart is the program starting itself again.
bool recordLaunch(const std::string& path, const char* const* arguments)
{
    // Prints the launch instead of carrying it out and reports success, so the test starts no
    // second program. It says "itself" only for the path of the running executable.
    fprintf(stderr, "launch %s%s\n", path == executablePath() ? "itself" : path.c_str(), arguments[0] ? " with arguments" : "");
    return true;
}

std::string configLine(const std::string& config, const char* key)
{
    // When the last line has no line break, find returns npos and the length becomes huge; substr
    // then stops at the end of the text.
    size_t at = config.find(key);
    return at == std::string::npos ? "none" : config.substr(at, config.find('\n', at) - at);
}

void observeOptions(uint32_t message, uintptr_t wParam, intptr_t)
{
    // The timer can only be set once the window exists. Its number, 999, tells its ticks from
    // other timer messages.
    if (message == WM_CREATE) {
        setTimer(999, 0);
    } else if (message == WM_TIMER && wParam == 999) {
        if (visit.road.step())
            playOptions();
    } else if (message == WM_DESTROY) {
        // Read at the very end, so the file shows what the options page saved and not what the
        // visit started with.
        std::vector<unsigned char> bytes;
        readWholeFile("initdata/vemo.cfg", bytes);
        std::string config(bytes.begin(), bytes.end());
        fprintf(stderr, "exit reason %d; %s; %s; %s\n", exitReason, configLine(config, "set_graphic videomode").c_str(),
                configLine(config, "set_key forward2").c_str(), judgePictures().c_str());
    }
}

void runOptions()
{
    // Both hooks must be in place before WinMain, which creates the window and so sends the
    // message that starts the script.
    launchFunction = recordLaunch;
    messageObserver = observeOptions;
    WinMain(1);
}

TEST(OptionsFlow, ANewVideoModeIsSavedAndRestartsTheProgram)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // The program runs in a child process, so its globals and its exit leave the test process
    // alone. It must end itself with code 0, since a return from runOptions would fail the check.
    // The expected text also fixes the order: the summary comes before the launch.
    EXPECT_EXIT(runOptions(), ::testing::ExitedWithCode(0),
                "exit reason 1; set_graphic videomode 800x600; set_key forward2 K; hover text shown, capture shown, "
                "crosshair shown\n"
                "launch itself\n");
}

} // namespace
