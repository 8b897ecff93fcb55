/*
 * Runs the login page: two text fields, three buttons and the exchange with the server.
 * `openLoginPage` sets the layout and flags; from then on each `runLoginPage` does one step of
 * `runLoginSteps` and draws. The input handlers do not send the login themselves: `askForLogin`
 * raises `loginRequested`, and the next step takes the open box's text and calls `sendLogin`.
 * Frames with no such step and no ended box poll for the reply. `focusItem` holds the focused
 * button, or 0 when a field has the focus.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "network/lobby_client.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/menus/hit_test.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/cursors.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cstring>

// The first two values index both `loginRects` and `loginFields`. The buttons follow in screen
// order, which the layout and drawing loops rely on.
enum { ACCOUNT_FIELD, PASSWORD_FIELD, LOGIN_BUTTON, BACK_BUTTON, NEW_ACCOUNT_BUTTON, LOGIN_RECTS };
enum { LOGIN_FIELDS = 2 };
// focusItem of the three buttons
enum { FOCUS_LOGIN = 1, FOCUS_BACK = 2, FOCUS_NEW_ACCOUNT = 3 };

static ScreenRect loginRects[LOGIN_RECTS];
static LobbyField loginFields[LOGIN_FIELDS];
// `loginFirstFrame` puts off the loading of the fields to the first step; `loginRequested` lasts
// from the key or click to the step that sends the login.
static int loginFirstFrame, loginRequested;

void openLoginPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_LOGIN);
    int L = f.left, T = f.top, B = f.bottom;
    setRect(L + 184, T + 80, L + 424, T + 112, &loginRects[ACCOUNT_FIELD]);
    setRect(L + 184, T + 128, L + 424, T + 160, &loginRects[PASSWORD_FIELD]);
    // Three buttons 120 wide, 160 apart: the third spans L + 368 to L + 488.
    for (int k = 0; k < 3; k++)
        setRect(L + 48 + 160 * k, B - 64, L + 168 + 160 * k, B - 24, &loginRects[LOGIN_BUTTON + k]);
    loginFields[ACCOUNT_FIELD] = {loginId, LOGIN_ID_SIZE, 16, 0, L + 200, T + 88};
    loginFields[PASSWORD_FIELD] = {loginPassword, LOGIN_PASSWORD_SIZE, 12, 1, L + 200, T + 136};
    lobbyPage = LOBBY_PAGE_LOGIN;
    loginFirstFrame = 1;
    loginRequested = 0;
}

// --- the ring: account, password, the three buttons and round again

static void glideToButton(int item)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_LOGIN);
    // The glide must end inside the button, as Return presses what lies under the cursor. Item 3
    // gives left + 418, within the third button's 368 to 488.
    focusButton(item, f.left + 98 + 160 * (item - FOCUS_LOGIN), f.bottom - 48);
}

static void focusField(int field)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_LOGIN);
    // No button has the focus while a field does; a later Tab with 0 here enters the ring at a
    // field.
    focusItem = 0;
    startCursorGlide(f.left + 384, f.top + 88 + 48 * field);
    openLobbyField(loginFields[field]);
}

static void tabFromButton(int direction)
{
    // Forward from the last button, or from no button, leads to the account field; backward from
    // the first, or from none, to the password.
    if (direction > 0) {
        if (focusItem >= FOCUS_LOGIN && focusItem < FOCUS_NEW_ACCOUNT)
            glideToButton(focusItem + 1);
        else
            focusField(ACCOUNT_FIELD);
    } else {
        if (focusItem > FOCUS_LOGIN)
            glideToButton(focusItem - 1);
        else
            focusField(PASSWORD_FIELD);
    }
}

// --- the frame's steps

static bool loginUnderWay()
{
    // Either flag blocks a second request, so repeated clicks or keys send one login.
    return loginRequested || loginAwaited;
}

static void askForLogin()
{
    if (loginUnderWay())
        return;
    playInterfaceSound(0);
    loginRequested = 1;
}

static void firstFrame()
{
    loadLobbyFields();
    // Cleared after the load, so the password starts empty whatever the load put there, and before
    // the box opens on it.
    memset(loginPassword, 0, sizeof(loginPassword));
    openLobbyField(loginFields[PASSWORD_FIELD]);
    loginFirstFrame = 0;
}

static void runLoginSteps()
{
    if (loginFirstFrame) {
        firstFrame();
        return;
    }
    if (loginRequested) {
        // The text of a box still open is not yet in its field, so it has to be taken before the
        // login is sent.
        takeOpenLobbyField(loginFields, LOGIN_FIELDS);
        loginRequested = 0;
        sendLogin();
        return;
    }
    int step = endedLobbyField(loginFields[ACCOUNT_FIELD]);
    if (step >= 0) {
        // Step 10 goes backward round the ring and 20 forward. With another step the box closes
        // and the focus stays where it was.
        if (step == 10)
            glideToButton(FOCUS_NEW_ACCOUNT);
        else if (step == 20)
            openLobbyField(loginFields[PASSWORD_FIELD]);
        return;
    }
    step = endedLobbyField(loginFields[PASSWORD_FIELD]);
    if (step >= 0) {
        if (step == 10)
            openLobbyField(loginFields[ACCOUNT_FIELD]);
        else if (step == 20)
            glideToButton(FOCUS_LOGIN);
        return;
    }
    // Reached when nothing else happened in this frame, so a reply may wait a frame while a box is
    // being handled.
    pollLoginReply();
}

// --- drawing

static void drawLoginPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_LOGIN);
    int L = f.left, T = f.top;
    drawLobbyPageBox(f);
    drawLobbyTitle(L + 64, T + 16, 331);
    drawLobbyLine(L + 64, T + 44, f.right - 64, lobbyHighlightColor);
    const RealColor shade = {0, 0, 0, 0.5f};
    for (int k = 0; k < LOGIN_FIELDS; k++) {
        setLobbyTextColor(lobbyHighlightColor);
        drawText(L + 64, T + 88 + 48 * k, messageLine(332 + k));
        drawLobbyFieldBox(loginRects[k], shade, lobbyHighlightColor);
        setTextColor(1, 1, 1, 1);
        drawLobbyFieldValue(loginFields[k], L + 200, T + 88 + 48 * k);
    }
    for (int k = 0; k < 3; k++)
        drawLobbyButton(loginRects[LOGIN_BUTTON + k], 334 + k);
    if (panelAnimating)
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
}

void runLoginPage()
{
    runLoginSteps();
    drawInterfaceBackground();
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    drawLoginPage();
}

// --- input

// The connection goes with the screen: nothing else would use it.
static void backToMainMenu()
{
    // The boxes are closed without taking their text, as the page is being left.
    closeLobbyFields(loginFields, LOGIN_FIELDS);
    setTransition(TRANSITION_START_BACKWARD);
    lobbyPage = LOBBY_PAGE_MENU;
    nextInterfaceMode = 300;
    disconnectLobbyServer();
}

static void toNewAccount()
{
    closeLobbyFields(loginFields, LOGIN_FIELDS);
    openNewAccountPage();
}

static void pressButton(int rect)
{
    switch (rect) {
    case LOGIN_BUTTON: askForLogin(); break;
    case BACK_BUTTON: backToMainMenu(); break;
    case NEW_ACCOUNT_BUTTON: toNewAccount(); break;
    default: break;
    }
}

void handleLoginMouse()
{
    if (panelAnimating || !leftClicked)
        return;
    int rect = hitTestRects(loginRects, LOGIN_RECTS, mouseX, mouseY);
    if (rect == ACCOUNT_FIELD || rect == PASSWORD_FIELD) {
        // Keeps what was typed in the field being left; opening the next box first would put the
        // shared buffer to another use.
        takeOpenLobbyField(loginFields, LOGIN_FIELDS);
        openLobbyField(loginFields[rect]);
    } else {
        pressButton(rect);
    }
}

void handleLoginKeys()
{
    if (panelAnimating)
        return;
    if (isKeyPressed(keyReturn)) {
        int rect = hitTestRects(loginRects, LOGIN_RECTS, mouseX, mouseY);
        // Fields are left out, so Return over one of them presses nothing. A button stops the
        // cursor's glide before it acts.
        if (rect >= LOGIN_BUTTON) {
            cursorGlideOn = 0;
            pressButton(rect);
        }
    } else if (isKeyPressed(keyI)) {
        askForLogin();
    } else if (isKeyPressed(keyC)) {
        backToMainMenu();
    } else if (isKeyPressed(keyN)) {
        toNewAccount();
    } else if (int direction = tabDirection()) {
        tabFromButton(direction);
    }
}
