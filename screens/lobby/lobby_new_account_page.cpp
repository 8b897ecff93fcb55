/*
 * Collects the entries for a new account and checks them before the confirm page opens.
 * `openNewAccountPage` empties the shared buffers and ties the four fields to them; each frame
 * `runNewAccountPage` handles at most one ended box, then draws. Tab and the boxes' exit steps
 * move round one ring of fields and buttons. `checkNewAccount` leads on to `openConfirmPage`, with
 * the entries left in the shared buffers, while `cancelNewAccount` restores the login name and
 * returns to the login page.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/menus/hit_test.h"
#include "shell/cursors.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/registry_setting.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

#include <GL/gl.h>
#include <cstring>

// These numbers index the fields, their rectangles and their label lines from 342 on, so the order
// must stay the same in all of them.
enum { ACCOUNT_FIELD, PASSWORD_FIELD, CONFIRM_FIELD, EXTRA_FIELD, NEW_ACCOUNT_FIELDS };
enum { CHECK_BUTTON = NEW_ACCOUNT_FIELDS, CANCEL_BUTTON, NEW_ACCOUNT_RECTS };
enum { FOCUS_CHECK = 1, FOCUS_CANCEL = 2 };

static ScreenRect newAccountRects[NEW_ACCOUNT_RECTS];
static LobbyField newAccountFields[NEW_ACCOUNT_FIELDS];
// Puts off the opening of the first box to the page's first step.
static int newAccountFirstFrame;

void openNewAccountPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    int L = f.left, T = f.top, B = f.bottom;
    char* texts[NEW_ACCOUNT_FIELDS] = {loginId, loginPassword, passwordConfirm, accountExtraText};
    static const int sizes[NEW_ACCOUNT_FIELDS] = {LOGIN_ID_SIZE, LOGIN_PASSWORD_SIZE, LOGIN_PASSWORD_SIZE,
                                                  ACCOUNT_EXTRA_TEXT_SIZE};
    // The length given to the text box, apart from `sizes`, which bounds the copy into the buffer.
    static const int boxLengths[NEW_ACCOUNT_FIELDS] = {30, 12, 12, 40};
    for (int k = 0; k < NEW_ACCOUNT_FIELDS; k++) {
        setRect(L + 48, T + 48 + 48 * k, L + 528, T + 88 + 48 * k, &newAccountRects[k]);
        int masked = k == PASSWORD_FIELD || k == CONFIRM_FIELD;
        // Rows are 48 apart: the confirmation, k = 2, has its text at T + 156 inside a rectangle
        // from T + 144 to T + 184.
        newAccountFields[k] = {texts[k], sizes[k], boxLengths[k], masked, L + 148, T + 60 + 48 * k};
        // The page starts blank, and this includes the login name; `cancelNewAccount` therefore
        // has to bring the name back.
        memset(texts[k], 0, (size_t)sizes[k]);
    }
    for (int k = 0; k < 2; k++)
        setRect(L + 90 + 200 * k, B - 64, L + 250 + 200 * k, B - 32, &newAccountRects[CHECK_BUTTON + k]);
    // Any box state left by the page before is dropped, so that the first step can open a box
    // afresh.
    textEntryActive = 0;
    passwordMode = 0;
    // Starts the frame's opening; both input handlers ignore the player until it has ended.
    panelAnimating = 1;
    lobbyPage = LOBBY_PAGE_NEW_ACCOUNT;
    newAccountFirstFrame = 1;
}

// --- the ring: the four fields, check, cancel and round again

static void focusField(int field)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    // No button is focused while a field is.
    focusItem = 0;
    startCursorGlide(f.left + 348, f.top + 68 + 48 * field);
    openLobbyField(newAccountFields[field]);
}

// The glide points differ by the way the focus comes.
static void focusCheck(int bottomOffset)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    // Left + 170 is the middle of the button (90 to 250). Both offsets in use, 44 and 48, fall
    // within its height of 64 to 32 above the bottom, so Return finds it under the cursor.
    focusButton(FOCUS_CHECK, f.left + 170, f.bottom - bottomOffset);
}

static void focusCancel(int bottomOffset)
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    // The second button spans left + 290 to left + 450, so this is its middle.
    focusButton(FOCUS_CANCEL, f.left + 370, f.bottom - bottomOffset);
}

static void tabFromButton(int direction)
{
    // Forward from cancel closes the ring at the first field; backward from check closes it at the
    // last.
    if (direction > 0) {
        if (focusItem == FOCUS_CHECK)
            focusCancel(48);
        else
            focusField(ACCOUNT_FIELD);
    } else {
        if (focusItem == FOCUS_CANCEL)
            focusCheck(48);
        else
            focusField(EXTRA_FIELD);
    }
}

static void boxEnded(int field, int step)
{
    // Step 20 goes forward and 10 backward. The fields at the two ends pass the focus to a button,
    // so that the index never leaves the array.
    if (step == 20) {
        if (field == EXTRA_FIELD)
            focusCheck(44);
        else
            openLobbyField(newAccountFields[field + 1]);
    } else if (step == 10) {
        if (field == ACCOUNT_FIELD)
            focusCancel(44);
        else
            openLobbyField(newAccountFields[field - 1]);
    }
}

// --- the buttons

static void reopenWith(int line, int field)
{
    showStatusMessage(line);
    openLobbyField(newAccountFields[field]);
}

static void checkNewAccount()
{
    // Comes first, or the checks would miss what is still in the open box, such as the end of the
    // confirmation.
    takeOpenLobbyField(newAccountFields, NEW_ACCOUNT_FIELDS);
    // The first failed test decides the message and the field that reopens, so an empty name is
    // reported before an empty password. With both present, the two passwords must match exactly,
    // case included.
    if (!loginId[0])
        reopenWith(36, ACCOUNT_FIELD);
    else if (!loginPassword[0])
        reopenWith(37, PASSWORD_FIELD);
    else if (strcmp(loginPassword, passwordConfirm) != 0)
        reopenWith(33, PASSWORD_FIELD);
    else
        openConfirmPage();
}

static void cancelNewAccount()
{
    // The open box is dropped before the buffers change, so its text cannot be taken into them
    // later.
    closeLobbyFields(newAccountFields, NEW_ACCOUNT_FIELDS);
    // Back to the name kept in the registry setting, in place of the one typed for the new
    // account.
    takeFieldText(loginId, sizeof(loginId), registryName);
    memset(loginPassword, 0, sizeof(loginPassword));
    memset(passwordConfirm, 0, sizeof(passwordConfirm));
    openLoginPage();
}

// --- the frame

static void runNewAccountSteps()
{
    if (newAccountFirstFrame) {
        newAccountFirstFrame = 0;
        openLobbyField(newAccountFields[ACCOUNT_FIELD]);
        return;
    }
    for (int k = 0; k < NEW_ACCOUNT_FIELDS; k++) {
        int step = endedLobbyField(newAccountFields[k]);
        if (step >= 0) {
            boxEnded(k, step);
            // `boxEnded` may have opened the next field, so the loop stops instead of examining it
            // in the same frame.
            return;
        }
    }
}

static void drawNewAccountPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_NEW_ACCOUNT);
    int L = f.left, T = f.top;
    drawLobbyPageBox(f);
    drawLobbyTitle(L + 48, T + 16, 341);
    for (int k = 0; k < NEW_ACCOUNT_FIELDS; k++) {
        int y = T + 60 + 48 * k;
        setLobbyTextColor(lobbyHighlightColor);
        drawText(L + 48, y, messageLine(342 + k));
        drawLobbyLine(L + 132, T + 80 + 48 * k, L + 512, lobbyNormalColor);
        setTextColor(1, 1, 1, 1);
        drawLobbyFieldValue(newAccountFields[k], L + 148, y);
    }
    drawLobbyButton(newAccountRects[CHECK_BUTTON], 115);
    drawLobbyButton(newAccountRects[CANCEL_BUTTON], 116);
    if (panelAnimating)
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
}

void runNewAccountPage()
{
    runNewAccountSteps();
    drawInterfaceBackground();
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    drawNewAccountPage();
}

// --- input

void handleNewAccountMouse()
{
    if (panelAnimating)
        return;
    // A right click cancels at any place on the page, even with a box open.
    if (rightClicked) {
        cancelNewAccount();
        return;
    }
    if (!leftClicked)
        return;
    int rect = hitTestRects(newAccountRects, NEW_ACCOUNT_RECTS, mouseX, mouseY);
    if (rect >= ACCOUNT_FIELD && rect < NEW_ACCOUNT_FIELDS) {
        // Saves the text of the field being left before the shared buffer goes to the clicked one.
        takeOpenLobbyField(newAccountFields, NEW_ACCOUNT_FIELDS);
        openLobbyField(newAccountFields[rect]);
    } else if (rect == CHECK_BUTTON) {
        checkNewAccount();
    } else if (rect == CANCEL_BUTTON) {
        cancelNewAccount();
    }
}

void handleNewAccountKeys()
{
    if (panelAnimating)
        return;
    if (isKeyPressed(keyReturn)) {
        int rect = hitTestRects(newAccountRects, NEW_ACCOUNT_RECTS, mouseX, mouseY);
        // Return stops the glide even when no button is under the cursor.
        cursorGlideOn = 0;
        if (rect == CHECK_BUTTON)
            checkNewAccount();
        else if (rect == CANCEL_BUTTON)
            cancelNewAccount();
    } else if (isKeyPressed(keyO)) {
        checkNewAccount();
    } else if (isKeyPressed(keyC)) {
        cancelNewAccount();
    } else if (int direction = tabDirection()) {
        tabFromButton(direction);
    }
}
