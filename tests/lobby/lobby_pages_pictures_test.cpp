#include "foundation/platform/message_queue.h"
#include "network/lobby_client.h"
#include "network/ping_service.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/lobby_ranking_page.h"
#include "screens/lobby/lobby_room_list_page.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "tests/support/main_menu_road.h"
#include "tests/support/program_driver.h"
#include "tests/support/test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// The lobby's pages drawn by the whole program's interface, with the data
// set's fonts, skin and texts: the ranking with three places, and the room
// list with two rooms. Each page is drawn into the back buffer between two
// frames, as the lobby screen draws it once its camera has arrived.
struct Pictures {
    MainMenuRoad road;
    std::vector<unsigned char> ranking, rooms;
} pictures;

std::vector<unsigned char> drawnFrame(void (*run)())
{
    clearInterfaceFrame();
    run();
    glFinish();
    std::vector<unsigned char> rgba(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void showRanking()
{
    openRankingPage();
    lobbyPanelState = PANEL_AT_REST;
    panelAnimating = 0;
    updateRankingPage(); // the first frame asks; no server, nothing goes out
    clearRankingList();
    static const char* const names[3] = {"Ace", "Baron", "Comet"};
    for (int n = 0; n < 3; n++) {
        RankingRecord& r = rankingTable[n];
        snprintf(r.name, sizeof(r.name), "%s", names[n]);
        r.rating = 9.5f - n;
        for (int k = 0; k < 4; k++)
            r.values[k] = 1000 - 100 * n + k;
        r.rankClass = n == 0 ? 19 : 2 + n;
    }
    rankingCount = 3;
    rankingListDone = 1;
    pictures.ranking = drawnFrame(runRankingPage);
}

void showRooms()
{
    openRoomListPage();
    lobbyPanelState = PANEL_AT_REST;
    panelAnimating = 0;
    requestRoomList();
    clearPingTables();
    static const char* const names[2] = {"Night fight", "Dawn raid"};
    for (int k = 0; k < 2; k++) {
        OnlineRoomRecord& room = onlineRoomTable[k];
        room = OnlineRoomRecord();
        snprintf(room.name, sizeof(room.name), "%s", names[k]);
        snprintf(room.address, sizeof(room.address), "127.0.0.1");
        room.settings.map = (uint8_t)k;
        room.settings.maxPlayers = 8;
        room.settings.currentPlayers = 1;
        pingResults[k] = 30 + k;
    }
    onlineRoomCount = 2;
    onlineRoomListArrived = 1;
    listEndKind = 1;
    frameFactor = 40;
    for (int i = 0; i < 4; i++)
        updateRoomListPage();
    pictures.rooms = drawnFrame(runRoomListPage);
}

// Once the main menu has settled, with the cursor out of the way.
void visitStep()
{
    if (!pictures.ranking.empty() || !pictures.road.step())
        return;
    mouseX = 620;
    mouseY = 470;
    showRanking();
    showRooms();
    requestExit(0);
}

bool isWhite(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }
bool isCyan(const unsigned char* p) { return p[0] < 90 && p[1] > 150 && p[2] > 150; }
bool isYellow(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; }

// The ranking (frame 16, 30, 616, 440): the names in white in rows 22
// apart from y 150, an emblem beside each listed name and none on an empty
// row, the rating column in yellow while it is the chosen kind, the back
// button's label. The room list (frame 20, 40, 620, 440): its title, the
// selected room's name in white, the other in cyan, and the pings.
std::string judgePictures()
{
    if (pictures.ranking.empty() || pictures.rooms.empty())
        return "not shown";
    keepFrames({{&pictures.ranking, "lobby_ranking.png"}, {&pictures.rooms, "lobby_rooms.png"}});
    const std::vector<unsigned char>& r = pictures.ranking;
    int firstName = countFramePixels(r, 88, 150, 160, 166, isWhite);
    int thirdName = countFramePixels(r, 88, 194, 160, 210, isWhite);
    int emblem = countFramePixels(r, 226, 150, 250, 166, isWhite);
    int noEmblem = countFramePixels(r, 226, 216, 250, 232, isWhite);
    int rating = countFramePixels(r, 260, 150, 300, 166, isYellow);
    int score = countFramePixels(r, 320, 150, 360, 166, isYellow);
    int back = countFramePixels(r, 380, 398, 460, 414, isCyan);
    std::string verdict = firstName > 10 && thirdName > 10 && emblem > 20 && noEmblem == 0 && rating > 5 &&
                                  score == 0 && back > 5
                              ? "ranking shown"
                              : "ranking missing";
    const std::vector<unsigned char>& j = pictures.rooms;
    int selected = countFramePixels(j, 36, 136, 160, 152, isWhite);
    int second = countFramePixels(j, 36, 160, 160, 176, isCyan);
    int ping = countFramePixels(j, 544, 136, 580, 176, isCyan) + countFramePixels(j, 544, 136, 580, 176, isWhite);
    int title = countFramePixels(j, 100, 56, 260, 74, isCyan);
    verdict += selected > 10 && second > 10 && ping > 6 && title > 10 ? "; rooms shown" : "; rooms missing";
    char counts[160];
    snprintf(counts, sizeof(counts), " (%d %d %d %d %d %d %d, %d %d %d %d)", firstName, thirdName, emblem, noEmblem,
             rating, score, back, selected, second, ping, title);
    return verdict + (verdict.find("missing") != std::string::npos ? counts : "");
}

void observe(uint32_t message, uintptr_t wParam, intptr_t)
{
    if (message == WM_CREATE)
        setTimer(999, 0);
    else if (message == WM_TIMER && wParam == 999)
        visitStep();
    else if (message == WM_DESTROY)
        fprintf(stderr, "%s\n", judgePictures().c_str());
}

void runVisit()
{
    messageObserver = observe;
    WinMain(1);
}

TEST(LobbyPagePictures, TheRankingAndTheRoomListAsShown)
{
    TempDataDir dir;
    ASSERT_TRUE(buildSampleData(dir.path()));
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(runVisit(), ::testing::ExitedWithCode(0), "ranking shown; rooms shown\n");
}

} // namespace
