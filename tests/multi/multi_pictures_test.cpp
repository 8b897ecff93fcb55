/*
 * Plays the whole program in a death-test child, keeps one frame of each of three multiplayer
 * panels and judges them by counting coloured pixels. A timer message runs one driver pass at a
 * time. The steps move the pointer, press keys and store frames in the shared pictures, and the
 * last step asks for the exit. The judging happens when the window is destroyed. Its verdict goes
 * to stderr, where the parent process matches it.
 */
#include "network/lobby_client.h"
#include "screens/multi/room_list.h"
#include "shell/menu_regions.h"
#include "screens/menus/wall_menu.h"
#include "tests/multi/program_driver.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The multiplayer screen as a player sees it: the menu with panel 1 under
// the cursor, the create panel, and the join panel with three listed rooms
// (the second on a map the list does not have).
struct Pictures {
    ProgramDriver driver;
    std::vector<unsigned char> menu, create, join;
    // Counts the calls of shownFor since the last reset, so the step before a wait has to set it
    // back to 0.
    int waited = 0;
} pictures;

// Each call counts as one pass, which holds because the driver asks only the current step, once a
// pass. After a reset shownFor(10) refuses ten times and agrees from the eleventh on.
bool shownFor(int frames)
{
    return ++pictures.waited > frames;
}

// The region is measured from the screen's centre with y upward, the mouse from the top left with
// y downward. A panel centred on (-100, 50) therefore puts the pointer at (220, 190).
void pointAtPanel(int k)
{
    const MenuRegion& r = multiMenuRegions[k];
    mouseX = 320 + (r.x[0] + r.x[2]) / 2;
    mouseY = 240 - (r.y[0] + r.y[2]) / 2;
}

// Writes the rows straight into the list, so the picture needs neither a server nor a ping. The
// counts and flags have to agree with the three rows, as if a server list had just been filled.
void listRooms()
{
    static const char* const names[3] = {"Night fight", "Far away", "Sunday league"};
    for (int k = 0; k < 3; k++) {
        RoomListEntry& entry = roomList[k];
        entry = RoomListEntry();
        snprintf(entry.name, sizeof(entry.name), "%s", names[k]);
        entry.map = (int8_t)(k == 1 ? 90 : k);
        entry.maxPlayers = 8;
        entry.playerCount = (int8_t)(k + 1);
        entry.ping = 12 + k;
        snprintf(entry.address, sizeof(entry.address), "127.0.0.1");
    }
    roomListCount = roomCount = roomsShownCount = 3;
    serverListShown = serverListMode = 1;
    // The first row is the selected one, and judgePictures looks for its text in white.
    selectedRoom = 0;
}

// Appends to the steps that reach the multiplayer menu. Their order is the script: a step is asked
// only after the one before it was taken, and its action runs before its key goes down.
void planVisit()
{
    ProgramDriver& d = pictures.driver;
    d.steps = stepsToMultiScreen("Ace");
    d.steps.push_back({"hover", [] { return true; }, SDL_SCANCODE_UNKNOWN, [] {
                           pointAtPanel(1);
                           pictures.waited = 0;
                       }});
    // The hovered panel pulses; it is taken near its brightest.
    d.steps.push_back({"create", [] { return shownFor(30) && menuHoverGlow < 10; }, SDL_SCANCODE_C, [] {
                           // The frame is kept before the pointer leaves the panel for the lower
                           // right corner, and before C goes down.
                           pictures.menu = shownFrame();
                           mouseX = 620;
                           mouseY = 470;
                       }});
    d.steps.push_back({"created", [] { return multiPanelOpen(MULTI_CREATE); }, SDL_SCANCODE_UNKNOWN,
                       [] { pictures.waited = 0; }});
    d.steps.push_back({"back", [] { return shownFor(10); }, SDL_SCANCODE_C, [] { pictures.create = shownFrame(); }});
    // The C of the step before leads back to the menu, so J has to wait until the menu has settled
    // again.
    d.steps.push_back({"join", [] { return interfaceMode == 400 && multiSubScreen == MULTI_MENU && interfaceSettled(); },
                       SDL_SCANCODE_J});
    // The rooms go in only once the join panel is open and at rest. The next step then leaves ten
    // passes for them to be drawn.
    d.steps.push_back({"rooms", [] { return multiPanelOpen(MULTI_JOIN); }, SDL_SCANCODE_UNKNOWN, [] {
                           listRooms();
                           pictures.waited = 0;
                       }});
    d.steps.push_back({"shown", [] { return shownFor(10); }, SDL_SCANCODE_UNKNOWN, [] {
                           pictures.join = shownFrame();
                           requestExit(0);
                       }});
}

bool isWhite(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool isCyan(const unsigned char* p) { return p[0] < 90 && p[1] > 150 && p[2] > 150; }
bool isYellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }
// The sum reaches 765 at most, so this asks for an average above 200 per channel, whatever the
// hue; isLit asks for one above 50.
bool isBright(const unsigned char* p) { return p[0] + p[1] + p[2] > 600; }
bool isLit(const unsigned char* p) { return p[0] + p[1] + p[2] > 150; }



// The menu: the hovered panel's line in white under the panels, the hovered
// panel brighter than the one across the screen. The create panel: the map
// preview in its yellow frame. The join panel: the selected room's name in
// white, the others in cyan, no map name on the row whose map is unknown,
// and the ping column.
std::string judgePictures()
{
    // A run that ended before all three frames were taken gives a text the expected pattern does
    // not match.
    if (pictures.menu.empty() || pictures.create.empty() || pictures.join.empty())
        return "not shown";
    keepFrames({{&pictures.menu, "multi_menu.png"}, {&pictures.create, "multi_create.png"}, {&pictures.join, "multi_join.png"}});
    std::string verdict;
    const std::vector<unsigned char>& m = pictures.menu;
    int hoverText = countFramePixels(m, 200, 444, 440, 462, isWhite);
    // The two rectangles mirror each other about x = 320, from 50 to 245 and from 395 to 590, so
    // their counts compare directly.
    int hoveredPanel = countFramePixels(m, 320 - 270, 240 + 63, 320 - 75, 240 + 112, isBright);
    int otherPanel = countFramePixels(m, 320 + 75, 240 + 63, 320 + 270, 240 + 112, isBright);
    verdict += hoverText > 20 && hoveredPanel > 2 * otherPanel ? "menu hover shown" : "menu hover missing";
    const std::vector<unsigned char>& c = pictures.create;
    // The area is about 110 by 100 pixels, so the 5000 asked for below is a little under half of
    // it.
    int preview = countFramePixels(c, 460, 150, 570, 250, isLit);
    int frame = countFramePixels(c, 450, 140, 579, 142, isYellow);
    int title = countFramePixels(c, 120, 76, 300, 92, isCyan);
    verdict += preview > 5000 && frame > 60 && title > 10 ? "; preview shown" : "; preview missing";
    const std::vector<unsigned char>& j = pictures.join;
    // The rows lie 24 pixels apart: 140 for the selected room, 164 for the one with the unknown
    // map, 188 for the third, whose ping is counted.
    int selected = countFramePixels(j, 36, 140, 200, 156, isWhite);
    int second = countFramePixels(j, 36, 164, 200, 180, isCyan);
    int knownMap = countFramePixels(j, 276, 140, 356, 156, isWhite);
    int unknownMap = countFramePixels(j, 276, 164, 356, 180, isCyan);
    int ping = countFramePixels(j, 528, 188, 560, 204, isCyan);
    verdict += selected > 10 && second > 10 && knownMap > 10 && unknownMap == 0 && ping > 3 ? "; rooms shown"
                                                                                              : "; rooms missing";
    char counts[160];
    snprintf(counts, sizeof(counts), " (%d %d %d, %d %d %d, %d %d %d %d %d)", hoverText, hoveredPanel, otherPanel,
             preview, frame, title, selected, second, knownMap, unknownMap, ping);
    // The counts are added only to a failed verdict, since a passing one has to match the expected
    // text exactly.
    return verdict + (verdict.find("missing") != std::string::npos ? counts : "");
}

void observe(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        pictures.driver.pass();
    else if (message == WM_DESTROY)
        fprintf(stderr, "steps %s; %s\n", pictures.driver.log.c_str(), judgePictures().c_str());
}

// The observer has to be in place before WinMain, because the timer that drives the steps is set
// on WM_CREATE.
void runVisit()
{
    planVisit();
    messageObserver = observe;
    WinMain(1);
}

TEST(MultiPictures, TheMenuTheCreatePanelAndTheRoomListAsShown)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // The log puts a space after each step name, hence the one before the first semicolon. The
    // child must also exit with the 0 that the last step requests.
    EXPECT_EXIT(runVisit(), ::testing::ExitedWithCode(0),
                "steps title name face pilot menu multi hover create created back join rooms shown ; menu hover "
                "shown; preview shown; rooms shown\n");
}

} // namespace
