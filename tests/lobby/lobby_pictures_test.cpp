#include "foundation/platform/message_queue.h"
#include "foundation/platform/network_settings.h"
#include "foundation/platform/timer.h"
#include "screens/input/input_dispatch.h"
#include "foundation/text2d/menu_region.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/menus/wall_menu.h"
#include "shell/menu_regions.h"
#include "shell/registry_setting.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// The online lobby as a player sees it: the log-in page with three
// characters in the password box, then the menu with item 1 under the
// cursor.
enum { TO_MAIN_MENU, ENTER_LOBBY, TYPE_PASSWORD, SHOW_LOGIN, LOG_IN, POINT_AT_ITEM, SHOW_MENU, DONE };

struct Pictures {
    MainMenuRoad road;
    VisitSteps visit;
    std::vector<unsigned char> login, menu;
    int port = 0;
} pictures;

void pointAtItem(int k)
{
    const MenuRegion& r = lobbyMenuRegions[k];
    mouseX = 320 + (r.x[0] + r.x[2]) / 2;
    mouseY = 240 - (r.y[0] + r.y[2]) / 2;
}

// No menu leads to the lobby: the connection is made and the screen entered
// from the main menu, as a launcher of it would.
void enterLobby()
{
    snprintf(registryName, sizeof(registryName), "pilot");
    snprintf(networkSettings.onlineServerAddress, sizeof(networkSettings.onlineServerAddress), "127.0.0.1");
    networkSettings.lobbyPort = pictures.port;
    if (connectLobbyServerBy(LOBBY_ONLINE_CHANNEL) != 1 || selectLobbySocketBy(LOBBY_ONLINE_CHANNEL) != 1)
        requestExit(2);
    setTransition(TRANSITION_START_FORWARD);
    nextInterfaceMode = 800;
}

bool onLoginPage()
{
    return interfaceMode == 800 && enteredInterfaceMode == 800 && textBoxWindow && interfaceSettled();
}

void visitStep()
{
    VisitSteps& v = pictures.visit;
    v.release();
    switch (v.step) {
    case TO_MAIN_MENU:
        if (pictures.road.step()) {
            enterLobby();
            v.next();
        }
        break;
    case ENTER_LOBBY:
        if (onLoginPage()) {
            mouseX = 600; // the cursor stays clear of the fields
            mouseY = 40;
            typeText("abc");
            v.next();
        }
        break;
    case TYPE_PASSWORD:
        if (v.shownFor(10)) {
            pictures.login = shownFrame();
            v.press(SDL_SCANCODE_RETURN); // the box ends; the cursor glides to the log-in button
            v.next();
        }
        break;
    case SHOW_LOGIN:
        if (!textBoxWindow && interfaceSettled() && cursorGlideTime < 0) {
            v.press(SDL_SCANCODE_I);
            v.next();
        }
        break;
    case LOG_IN:
        if (lobbyPage == LOBBY_PAGE_MENU && !lobbySlideActive && interfaceSettled()) {
            pointAtItem(1);
            v.next();
        }
        break;
    case POINT_AT_ITEM:
        // The hovered item pulses; it is taken near its brightest.
        if (v.shownFor(30) && menuHoverGlow < 10) {
            pictures.menu = shownFrame();
            v.next();
            requestExit(0);
        }
        break;
    default: break;
    }
}

bool isWhite(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool isCyan(const unsigned char* p) { return p[0] < 90 && p[1] > 150 && p[2] > 150; }
bool isGreen(const unsigned char* p) { return p[0] < 90 && p[1] > 150 && p[2] < 90; }
bool isLit(const unsigned char* p) { return p[0] + p[1] + p[2] > 150; }
bool isMagenta(const unsigned char* p) { return p[0] > 120 && p[1] < 90 && p[2] > 120; }

// The log-in page (frame 50, 110, 590, 370): the title and the field boxes'
// outlines in the highlighted colour, the stored account name in white, and
// the open password box's line in green: three equal '*' and the cursor
// behind them, nothing beyond. The menu: every one of the six panels shows its
// label, the hovered one lit in magenta, its line under the panels.
std::string judgePictures()
{
    if (pictures.login.empty() || pictures.menu.empty())
        return "not shown";
    keepFrames({{&pictures.login, "lobby_login.png"}, {&pictures.menu, "lobby_menu.png"}});
    std::string verdict;
    const std::vector<unsigned char>& l = pictures.login;
    int title = countFramePixels(l, 114, 126, 300, 146, isCyan);
    int outline = countFramePixels(l, 240, 189, 470, 192, isCyan);
    int account = countFramePixels(l, 250, 198, 300, 214, isWhite);
    int stars = countFramePixels(l, 250, 246, 274, 262, isGreen);
    bool sameGlyphs = true; // "abc" would show three different ones
    for (int y = 244; y < 264; y++)
        for (int x = 0; x < 8; x++)
            for (int k = 1; k < 3; k++)
                sameGlyphs &= isGreen(framePixel(l, 250 + x, y)) == isGreen(framePixel(l, 250 + 8 * k + x, y));
    int beyond = countFramePixels(l, 284, 240, 470, 266, isGreen);
    verdict += title > 20 && outline > 150 && account > 20 && stars > 6 && sameGlyphs && beyond == 0 ? "log-in shown"
                                                                                        : "log-in missing";
    const std::vector<unsigned char>& m = pictures.menu;
    int panelsLit = 0;
    for (int k = 0; k < 6; k++) {
        const MenuRegion& r = lobbyMenuRegions[k];
        int cx = 320 + (r.x[0] + r.x[2]) / 2, cy = 240 - (r.y[0] + r.y[2]) / 2;
        panelsLit += countFramePixels(m, cx - 20, cy - 8, cx + 20, cy + 8, isLit) > 40;
    }
    const MenuRegion& h = lobbyMenuRegions[1];
    int hx = 320 + (h.x[0] + h.x[2]) / 2, hy = 240 - (h.y[0] + h.y[2]) / 2;
    int hovered = countFramePixels(m, hx - 60, hy - 20, hx + 60, hy + 20, isMagenta);
    int hint = countFramePixels(m, 200, 444, 440, 462, isWhite);
    verdict += panelsLit == 6 && hovered > 50 && hint > 20 ? "; menu shown" : "; menu missing";
    char counts[160];
    snprintf(counts, sizeof(counts), " (%d %d %d %d %d %d, %d %d %d)", title, outline, account, stars, sameGlyphs, beyond,
             panelsLit, hovered, hint);
    return verdict + (verdict.find("missing") != std::string::npos ? counts : "");
}

void observe(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        visitStep();
    else if (message == WM_DESTROY)
        fprintf(stderr, "reached %d; %s\n", pictures.visit.step, judgePictures().c_str());
}

void runVisit(int port)
{
    pictures.port = port;
    messageObserver = observe;
    WinMain(1);
}

TEST(LobbyPictures, TheLogInPageAndTheMenuAsShown)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    AccountReply accepted;
    accepted.result = 33;
    snprintf(accepted.account, sizeof(accepted.account), "pilot");
    writeText("script.txt", "read 267\n" + accountAnswer(accepted) + "record\n");
    LobbyServer server({"--script", dir.path() + "/script.txt"});
    ASSERT_GT(server.port, 0);
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runVisit(server.port), ::testing::ExitedWithCode(0),
                "reached 6; log-in shown; menu shown\n");
}

} // namespace
