/*
 * Runs the online lobby as a state machine over two variables: lobbyPage says which page is
 * current, and lobbyPanelState whether the camera flies to a page (1), flies back to the menu (0)
 * or rests (2). drawLobbyScreen, handleLobbyKeys and handleLobbyMouse pass the frame and the input
 * on to the current page. enterLobbyScreen starts at the log-in page and takes the camera's place
 * at that moment as the menu's home. The flights advance inside drawFlightPage, while one of the
 * four flight pages is current, and the flight back ends by making the menu current.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/text2d/virtual_screen.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_join.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/camera_goals.h"
#include "screens/menus/wall_menu.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "screens/screen_modes.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/startup.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>

// Goal k belongs to page k; goal 3 stands across from the information page
// and no page flies to it.
void setLobbyCameraGoals()
{
    float z = interfaceCameraTarget[2];
    static const float eye[MENU_CAMERA_GOALS][2] = {{20, -10}, {20, 0}, {20, 10}, {-20, -10}, {-20, 0}};
    static const float target[MENU_CAMERA_GOALS][2] = {{-70, 55}, {-70, 0}, {-70, -55}, {70, 55}, {70, 0}};
    for (int k = 0; k < MENU_CAMERA_GOALS; k++) {
        setPoint(cameraEyeGoal[k], eye[k][0], eye[k][1], z);
        setPoint(cameraTargetGoal[k], target[k][0], target[k][1], z);
    }
    // The camera's present place becomes the home, so this has to be called while it stands at the
    // menu. The flight back ends when the target's x is within 0.1 of 0, so the home's target x
    // must lie that close to 0 too.
    copyPoint(cameraEyeHome, interfaceCameraEye);
    copyPoint(cameraTargetHome, interfaceCameraTarget);
}

void resetLobbyCamera()
{
    setLobbyCameraGoals();
}

// What the last log-in left of the account goes: a new log-in fills it.
static void clearStoredAccount()
{
    memset(accountPassword, 0, sizeof(accountPassword));
    memset(onlineAccount.text, 0, sizeof(onlineAccount.text));
    memset(onlineAccount.design.parts, 0, sizeof(onlineAccount.design.parts));
}

void enterLobbyScreen()
{
    gameKind = 2;
    clearRoomListEntries();
    lobbySlideOffset = -1400;
    lobbySlideActive = 1;
    lobbySlideSpeed = 0;
    lobbyPanelState = 2;
    lobbyPage = LOBBY_PAGE_LOGIN;
    roomReplyPolling = 0;
    serverReplyResult = 2;
    menuLastHover = 999;
    setColor(&lobbyHighlightColor, 0, 1, 1, 1);
    setColor(&lobbyNormalColor, 0.3f, 0.7f, 0.7f, 1);
    setLobbyCameraGoals();
    clearStoredAccount();
    openLoginPage();
    clearLobbyWaits();
    hostInProgress = 0;
    onlineLoggedIn = 0;
}

// --- the camera

static void arriveAtPage()
{
    // Copying the goal closes the rest of the way, as only the target's x was tested for arrival.
    // lobbyPage indexes the goals, so it must be 0, 1, 2 or 4 here.
    copyPoint(interfaceCameraEye, cameraEyeGoal[lobbyPage]);
    copyPoint(interfaceCameraTarget, cameraTargetGoal[lobbyPage]);
    lobbyPanelState = 2;
    panelAnimating = 1;
}

static void arriveAtMenu()
{
    copyPoint(interfaceCameraEye, cameraEyeHome);
    copyPoint(interfaceCameraTarget, cameraTargetHome);
    lobbyPanelState = 2;
    lobbyPage = LOBBY_PAGE_MENU;
    if (gameStartPending)
        startFadeLevel = 0;
    else
        aspectRatio = (float)screenWidth / (float)screenHeight;
}

void updateLobbyCamera()
{
    // A factor above 5, as after a stall, counts as 1: 6 becomes 1 while 5 stays 5. The shared
    // frameFactor itself is changed, so whatever reads it later in the frame gets the 1 too.
    if (frameFactor > 5)
        frameFactor = 1;
    if (lobbyPanelState == 1) {
        const float* eye = cameraEyeGoal[lobbyPage];
        const float* target = cameraTargetGoal[lobbyPage];
        for (int i = 0; i < 3; i++)
            approach(interfaceCameraEye[i], eye[i], 0.1f);
        // The target's z needs no step, since the goals were built on the target's own depth.
        approach(interfaceCameraTarget[0], target[0], 0.1f);
        approach(interfaceCameraTarget[1], target[1], 0.1f);
        // The goals' target x is 70 or -70, so this holds within 0.1 of the goal on either side.
        if (fabsf(interfaceCameraTarget[0]) > 69.9f)
            arriveAtPage();
    } else if (lobbyPanelState == 0) {
        if (fabsf(interfaceCameraTarget[0]) < 0.1f) {
            arriveAtMenu();
            return;
        }
        for (int i = 0; i < 3; i++) {
            approach(interfaceCameraEye[i], cameraEyeHome[i], 0.1f);
            approach(interfaceCameraTarget[i], cameraTargetHome[i], 0.1f);
        }
    }
}

// --- the frame

static bool isFlightPage(int page)
{
    return page == LOBBY_PAGE_INFO || page == LOBBY_PAGE_ROOMS || page == LOBBY_PAGE_CREATE ||
           page == LOBBY_PAGE_RANKING;
}

static void runOpenPage()
{
    switch (lobbyPage) {
    case LOBBY_PAGE_INFO: runInfoPage(); break;
    case LOBBY_PAGE_ROOMS: runRoomListPage(); break;
    case LOBBY_PAGE_CREATE: runCreateRoomPage(); break;
    case LOBBY_PAGE_RANKING: runRankingPage(); break;
    default: break;
    }
}

static void drawFlightPage()
{
    drawInterfaceBackground();
    updateLobbyCamera();
    drawLobbyBackdrop();
    // updateLobbyCamera may just have ended the flight back and made the menu current. The state
    // is then 2 with no page to draw, and lobbyPageFrame would answer with the log-in frame.
    if (lobbyPanelState != 2 || lobbyPage == LOBBY_PAGE_MENU)
        return;
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    // arriveAtPage raises panelAnimating, so the page's run function, which for the room list also
    // advances its logic, waits until the opening is over.
    if (panelAnimating) {
        const ScreenRect& f = lobbyPageFrame(lobbyPage);
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
    } else {
        runOpenPage();
    }
}

static void drawMenuPage()
{
    stepMenuSlide(lobbySlideOffset, lobbySlideSpeed, lobbySlideActive);
    if (gameStartPending) {
        setTransition(TRANSITION_FORWARD);
        nextInterfaceMode = 9999;
    }
    drawInterfaceBackground();
    if (gameStartPending == 1 && lobbyPanelState == 2)
        drawStartFade();
    else
        drawLobbyMenu();
}

static void drawLogInPage()
{
    switch (lobbyPage) {
    case LOBBY_PAGE_LOGIN: runLoginPage(); break;
    case LOBBY_PAGE_NEW_ACCOUNT: runNewAccountPage(); break;
    case LOBBY_PAGE_CONFIRM: runConfirmPage(); break;
    default: break;
    }
}

void drawLobbyScreen()
{
    runCursorGlide(0.25f);
    if (isFlightPage(lobbyPage))
        drawFlightPage();
    else if (lobbyPage == LOBBY_PAGE_MENU)
        drawMenuPage();
    else
        drawLogInPage();
}

// --- input

void handleLobbyKeys()
{
    // The slide is set active at entry and stepped in drawMenuPage, which comes after the log-in.
    // The log-in pages are therefore let through, or they would ignore their input.
    if (lobbySlideActive && (isFlightPage(lobbyPage) || lobbyPage == LOBBY_PAGE_MENU))
        return;
    switch (lobbyPage) {
    case LOBBY_PAGE_MENU: handleLobbyMenuKeys(); break;
    case LOBBY_PAGE_LOGIN: handleLoginKeys(); break;
    case LOBBY_PAGE_NEW_ACCOUNT: handleNewAccountKeys(); break;
    case LOBBY_PAGE_INFO: handleInfoKeys(); break;
    case LOBBY_PAGE_ROOMS: handleRoomListKeys(); break;
    case LOBBY_PAGE_CREATE: handleCreateRoomKeys(); break;
    case LOBBY_PAGE_RANKING: handleRankingKeys(); break;
    default: break;
    }
}

void handleLobbyMouse()
{
    if (lobbySlideActive && (isFlightPage(lobbyPage) || lobbyPage == LOBBY_PAGE_MENU))
        return;
    switch (lobbyPage) {
    case LOBBY_PAGE_MENU: handleLobbyMenuMouse(); break;
    case LOBBY_PAGE_LOGIN: handleLoginMouse(); break;
    case LOBBY_PAGE_NEW_ACCOUNT: handleNewAccountMouse(); break;
    case LOBBY_PAGE_CONFIRM: handleConfirmMouse(); break;
    case LOBBY_PAGE_INFO: handleInfoMouse(); break;
    case LOBBY_PAGE_ROOMS: handleRoomListMouse(); break;
    case LOBBY_PAGE_CREATE: handleCreateRoomMouse(); break;
    case LOBBY_PAGE_RANKING: handleRankingMouse(); break;
    default: break;
    }
}
