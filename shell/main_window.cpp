/*
 * Runs the window from start-up to exit. WinMain takes at most one message per pass and then runs
 * a frame, which dispatchFrame gives to the menus, to a mode change or to the game. mainWndProc
 * hands messages to the handlers above it. Leaving goes in steps: requestExit stores a reason and
 * posts WM_CLOSE, onClose ends the connections, releases resources and destroys the window, and
 * onDestroy carries out the stored reason and ends the process. The lobby and timer handlers leave
 * their results in the globals defined here.
 */
#include "shell/main_window.h"

#include "control/console.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/instance_lock.h"
#include "foundation/platform/launcher.h"
#include "foundation/platform/message_box.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_join.h"
#include "shell/display_mode.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"
#include "shell/text_entry.h"

#include <cstdlib>
#include <unistd.h>

int appRunning;
int exitReason;
int mainWindow;
int mainDC;
void* mainGLContext;
int serverReplyResult, roomListArrived, onlineRoomListArrived, listEndKind, rankingListDone;
int joinPollCount, joinGivenUp, joinFound;
SessionRecord* joinFoundSession;
char supportPageOpener[256] = "/usr/bin/xdg-open";
char supportPageHost[128] = "localhost";

enum { FD_CLOSE = 32 };

int WinMain(int showCommand)
{
    // A restart (exit reason 1) launches the new copy before the old one has exited. The wait
    // gives the old one time to go, or the instance check below could turn the new one away.
    sleep(2);
    if (isAnotherInstanceRunning()) {
        showMessageBox("This application is already run!!", "Warning");
        return 0;
    }
    if (!initApplication(showCommand)) {
        showMessageBox("Windows Init Faild", "ERROR");
        terminateProgram(1);
    }
    appRunning = 1;
    while (appRunning) {
        WindowMessage message;
        // One message at most is handled per pass, so a long queue cannot hold back the frame.
        if (peekMessage() && getMessage(&message)) {
            if (textEntryActive)
                translateMessage(&message);
            dispatchMessage(&message);
        }
        pollTextBox();
        runFrame();
    }
    return 1;
}

void runFrame()
{
    if (inputCooldown > 0)
        inputCooldown -= frameFactor;
    dispatchFrame();
}

void dispatchFrame()
{
    // 9999 means no interface mode. While a menu mode is set, its frame is the whole frame, and
    // mouse polling and the console below are not reached.
    if (interfaceMode != 9999) {
        runInterfaceFrame();
        return;
    }
    if (enteredInterfaceMode != 9999) {
        enterInterfaceMode();
        // A refused start has gone back to the menus: no game frame runs.
        if (interfaceMode != 9999)
            return;
    }
    if (!textEntryActive) {
        pollMouse();
        reacquireKeyboard();
    }
    if (consolePtr && !consolePtr->processFrame())
        endGame();
}

// Returns before anything is closed: the reason is kept in exitReason until WM_CLOSE has been
// handled and onDestroy reads it.
int requestExit(int reason)
{
    exitReason = reason;
    return postMessage(WM_CLOSE, 0, 0);
}

static void openSupportPage()
{
    char address[512];
    snprintf(address, sizeof(address), "http://%s/html/support.html", supportPageHost);
    const char* arguments[] = {address, nullptr};
    launchProgram(supportPageOpener, arguments);
}

// Launches take no name from a search path: our own executable, or a program
// beside it.
static void runExitAction()
{
    switch (exitReason) {
    case 0:
        appRunning = 0;
        break;
    case 1: {
        const char* none[] = {nullptr};
        launchProgram(executablePath(), none);
        break;
    }
    case 2:
        openSupportPage();
        break;
    case 3: {
        const char* arguments[] = {"1", nullptr};
        launchProgram(executableFolder() + "HostServer", arguments);
        break;
    }
    default:
        break;
    }
}

static intptr_t onCreate()
{
    mainDC = 1;
    if (!setMainPixelFormat()) {
        postQuitMessage(0);
        return -1;
    }
    mainGLContext = createGLContext();
    if (!mainGLContext || !makeGLContextCurrent(mainGLContext)) {
        postQuitMessage(0);
        return -1;
    }
    int width, height;
    getClientSize(&width, &height);
    initMainGLState(width, height);
    CursorPosition cursor = getCursorPosition();
    mouseX = cursor.x;
    mouseY = cursor.y;
    mouseWheel = 0;
    return 1;
}

static intptr_t onSystemCommand(uintptr_t command)
{
    // The low four bits of a system command are not part of its number, so 0xF063 has to be
    // compared as 0xF060.
    switch (command & 0xFFF0) {
    case SC_TASKLIST:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_MONITORPOWER:
    case SC_CLOSE:
    case SC_MAXIMIZE:
    case SC_RESTORE:
    case SC_MINIMIZE:
        return 0;
    default:
        return 1;
    }
}

static intptr_t onClose()
{
    mainDC = 0;
    lobbyReportOff = 1;
    pnCloseConnection();
    disconnectLobbyServer();
    // The timers stop before the resources go, as their handler would otherwise go on sending
    // lobby requests after the disconnect.
    killTimer(666);
    killTimer(4444);
    lobbyReportOff = 1;
    releaseResources();
    destroyMainWindow();
    return 1;
}

static intptr_t onDestroy()
{
    if (mainGLContext) {
        deleteGLContext(mainGLContext);
        mainGLContext = nullptr;
    }
    textBoxWindow = 0;
    showCursor(true);
    postQuitMessage(0);
    // A launch has to come before exit(0), which does not return; the loop in WinMain is not
    // resumed after this.
    runExitAction();
    fflush(stdout);
    fflush(stderr);
    exit(0);
}

static intptr_t onTimer(uintptr_t id)
{
    switch (id) {
    case 666:
        if (netGameOrigin == 2)
            sendLobbyRequestBy(23, 100);
        break;
    case 4444:
        if (onlineLoggedIn)
            sendLobbyRequestBy(24, 101);
        break;
    case 888:
        pnEnumSessions();
        joinPollCount++;
        // Counting from 0, polls 1 to 30 look for a session and poll 31 gives up. An empty poll
        // returns early and leaves the timer running; finding a session or giving up stops it and
        // finishes the join.
        if (joinPollCount > 30) {
            joinGivenUp = 1;
        } else {
            joinFoundSession = pnGetSessionBy(0);
            if (!joinFoundSession)
                return 1;
            joinFound = 1;
        }
        killTimer(888);
        if (interfaceMode == 800)
            finishLobbyJoin();
        else
            finishMultiJoin();
        break;
    default:
        break;
    }
    return 1;
}

static int replyResultOf(int reply)
{
    return reply == 102 ? 1 : reply == 103 ? 3 : 0;
}

// State 202 gives kind 1 and 203 gives kind 3. In any other state both results keep their old
// values, so an unfinished list does not erase an earlier end.
static void noteListEnd(int state, int* arrived)
{
    if (state == 202) {
        *arrived = 1;
        listEndKind = 1;
    } else if (state == 203) {
        *arrived = 1;
        listEndKind = 3;
    }
}

static intptr_t onLobbyNotice(uint32_t message, intptr_t lParam)
{
    // The low 16 bits carry the socket event. A close is handled before any read, and the
    // server-closed screen is raised just in a menu mode.
    if ((lParam & 0xFFFF) == FD_CLOSE) {
        abortLobbyConnection();
        if (interfaceMode != 9999)
            onServerClosed();
        return 0;
    }
    receiveLobbyReply();
    if (!lobbyReplyArrived)
        return 1; // a part of a reply, or bytes nobody awaited
    lobbyReplyArrived = 0;
    if (message == WM_LOBBY_ROOM) {
        serverReplyResult = replyResultOf(roomReplyResult);
        noteListEnd(roomListState, &roomListArrived);
    } else {
        serverReplyResult = replyResultOf(onlineReplyResult);
        noteListEnd(onlineRoomListState, &onlineRoomListArrived);
        if (rankingListEnded)
            rankingListDone = 1;
    }
    return 1;
}

intptr_t mainWndProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate();
    case WM_SIZE:
        // Width is in the low 16 bits and height in the next 16: 0x02580320 gives 800 by 600.
        resizeMainViewport((int)(lParam & 0xFFFF), (int)((lParam >> 16) & 0xFFFF));
        return 1;
    case WM_PAINT:
    case WM_ACTIVATEAPP:
        return 1;
    case WM_SYSCOMMAND:
        return onSystemCommand(wParam);
    case WM_CLOSE:
        return onClose();
    case WM_DESTROY:
        return onDestroy();
    case WM_TIMER:
        return onTimer(wParam);
    case WM_LOBBY_ROOM:
    case WM_LOBBY_ONLINE:
        return onLobbyNotice(message, lParam);
    default:
        return 0;
    }
}
