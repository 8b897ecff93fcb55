/*
 * Shows the logged-in account's figures and takes the four entries of an account change.
 * `openInfoPage` lays the page out and empties the entries; `runInfoPage` then collects a box that
 * has ended and draws, while the mouse and key handlers open boxes, send the change or leave. The
 * fields point straight at the shared account buffers, so text taken from a box is at once what
 * `sendAccountChange` finds there. Leaving is done by setting `lobbyPanelState` to 0.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/hit_test.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"

#include <cstdio>
#include <cstring>

// Field numbers are also the indices of their rectangles, with the buttons after them, so a hit
// below INFO_FIELDS can index `infoFields` directly.
enum { OLD_PASSWORD_FIELD, NEW_PASSWORD_FIELD, CONFIRM_FIELD, EXTRA_FIELD, INFO_FIELDS };
enum { CHANGE_BUTTON = INFO_FIELDS, BACK_BUTTON, INFO_RECTS };
enum { INFO_LABELS = 11 };

static ScreenRect infoRects[INFO_RECTS];
static LobbyField infoFields[INFO_FIELDS];

static void setInfoRects()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_INFO);
    int L = f.left, T = f.top, R = f.right, B = f.bottom;
    char* texts[INFO_FIELDS] = {currentPasswordEntry, loginPassword, passwordConfirm, accountExtraText};
    for (int k = 0; k < INFO_FIELDS; k++) {
        setRect(L + 132, T + 82 + 28 * k, R - 48, T + 104 + 28 * k, &infoRects[k]);
        bool extra = k == EXTRA_FIELD;
        int size = extra ? (int)ACCOUNT_EXTRA_TEXT_SIZE : (int)LOGIN_PASSWORD_SIZE;
        // The extra text is the one unmasked entry and has the longer box. Rows are 28 apart:
        // field 1 has its text at T + 108.
        infoFields[k] = {texts[k], size, extra ? 49 : 12, !extra, L + 152, T + 80 + 28 * k};
    }
    for (int k = 0; k < 2; k++)
        setRect(L + 125 + 160 * k, B - 48, L + 245 + 160 * k, B - 16, &infoRects[CHANGE_BUTTON + k]);
}

void openInfoPage()
{
    // Must come before the clearing loop, which uses the text pointers and sizes set here.
    setInfoRects();
    lobbyPage = LOBBY_PAGE_INFO;
    lobbyPanelState = 1;
    // This wipes `loginPassword` as well, the buffer the login page fills, as it holds the new
    // password here.
    for (LobbyField& field : infoFields)
        memset(field.text, 0, (size_t)field.size);
}

static void boxEnded(int field, int step)
{
    // Step 20 goes on to the next field and 10 back to the one before. There is no wrap: past
    // either end the box just stays closed.
    if (step == 20 && field < EXTRA_FIELD)
        openLobbyField(infoFields[field + 1]);
    else if (step == 10 && field > OLD_PASSWORD_FIELD)
        openLobbyField(infoFields[field - 1]);
}

static void runInfoSteps()
{
    for (int k = 0; k < INFO_FIELDS; k++) {
        int step = endedLobbyField(infoFields[k]);
        if (step >= 0) {
            boxEnded(k, step);
            // One ended box a frame: `boxEnded` may have just opened the next field, which the
            // loop would otherwise go on to examine.
            return;
        }
    }
}

static void drawAccountValues(int x, int top)
{
    char value[32];
    const int32_t counts[4] = {onlineAccount.kills, onlineAccount.deaths, onlineAccount.games, onlineAccount.score};
    snprintf(value, sizeof(value), "%d", onlineAccount.level);
    // The values sit level with their labels, drawn at top + 52 + 28 * k: label 5 is at 192, label
    // 10 at 332, where the last count (248 + 28 * 3) goes.
    drawText(x, top + 192, value);
    snprintf(value, sizeof(value), "%.1f", onlineAccount.rating);
    drawText(x, top + 220, value);
    for (int k = 0; k < 4; k++) {
        snprintf(value, sizeof(value), "%d", counts[k]);
        drawText(x, top + 248 + 28 * k, value);
    }
}

static void drawInfoPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_INFO);
    int L = f.left, T = f.top, R = f.right;
    drawLobbyPageBox(f);
    drawLobbyTitle(L + 32, T + 16, 361);
    drawLobbyLine(L + 32, T + 40, R - 32, lobbyHighlightColor);
    setLobbyTextColor(lobbyHighlightColor);
    for (int k = 0; k < INFO_LABELS; k++)
        drawText(L + 32, T + 52 + 28 * k, messageLine(362 + k));
    const RealColor fill = {0.1f, 0.1f, 0.1f, 1}, outline = {0, 1, 0, 1};
    for (int k = 0; k < INFO_FIELDS; k++)
        drawLobbyFieldBox(ScreenRect{L + 142, T + 78 + 28 * k, R - 32, T + 100 + 28 * k}, fill, outline);
    setTextColor(1, 1, 1, 1);
    drawText(L + 152, T + 56, loginId);
    for (int k = 0; k < INFO_FIELDS; k++)
        drawLobbyFieldValue(infoFields[k], L + 152, T + 80 + 28 * k);
    drawAccountValues(L + 152, T);
    drawLobbyButton(infoRects[CHANGE_BUTTON], 115);
    drawLobbyButton(infoRects[BACK_BUTTON], 116);
    drawLobbyLine(L + 32, f.bottom - 64, R - 32, lobbyHighlightColor);
}

void runInfoPage()
{
    runInfoSteps();
    drawInfoPage();
}

static void changeAccount()
{
    playInterfaceSound(0);
    // A refused change leaves the page open with its entries, so the player can correct them.
    if (!sendAccountChange()) {
        showStatusMessage(5);
        return;
    }
    lobbyPanelState = 0;
}

static bool boxOpen()
{
    for (const LobbyField& field : infoFields)
        if (field.editing)
            return true;
    return false;
}

void handleInfoMouse()
{
    // While a box is open the mouse does nothing here, so the box has to end before a button or
    // another field can be clicked.
    if (boxOpen() || lobbyPanelState != 2 || panelAnimating)
        return;
    if (rightClicked) {
        lobbyPanelState = 0;
        return;
    }
    if (!leftClicked)
        return;
    int rect = hitTestRects(infoRects, INFO_RECTS, mouseX, mouseY);
    if (rect >= OLD_PASSWORD_FIELD && rect < INFO_FIELDS)
        openLobbyField(infoFields[rect]);
    else if (rect == CHANGE_BUTTON)
        changeAccount();
    else if (rect == BACK_BUTTON)
        lobbyPanelState = 0;
}

// A back request during the flight in turns it round.
void handleInfoKeys()
{
    if (panelAnimating)
        return;
    if (isKeyPressed(keyO) && lobbyPanelState == 2)
        changeAccount();
    else if (isKeyPressed(keyC) || isKeyPressed(keyEscape))
        lobbyPanelState = 0;
}
