/*
 * Shows the chosen id once more and sends the new account when the player confirms. Opening the
 * page places its two buttons and starts the panel animation; after that each frame reads the
 * reply and draws, while clicks are handled separately. The page has no step for success: the
 * account code switches lobbyPage when the reply accepts the account. The return button leads back
 * to the entry page.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/menus/hit_test.h"
#include "shell/interface_resources.h"
#include "shell/interface_sound.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

// The values index confirmRects and come back from the hit test; CONFIRM_RECTS must stay last, as
// it is the count.
enum { SEND_BUTTON, RETURN_BUTTON, CONFIRM_RECTS };

static ScreenRect confirmRects[CONFIRM_RECTS];

void openConfirmPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_CONFIRM);
    // Buttons are 120 wide with 60 between them: the first spans left + 100 to 220, the second 280
    // to 400.
    for (int k = 0; k < CONFIRM_RECTS; k++)
        setRect(f.left + 100 + 180 * k, f.bottom - 64, f.left + 220 + 180 * k, f.bottom - 32, &confirmRects[k]);
    panelAnimating = 1;
    lobbyPage = LOBBY_PAGE_CONFIRM;
}

static void drawConfirmPage()
{
    const ScreenRect& f = lobbyPageFrame(LOBBY_PAGE_CONFIRM);
    int L = f.left, T = f.top, R = f.right;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    drawTexturedQuadFlipped(L, T, R, f.bottom, boxScreenTexture);
    drawLobbyTitle(L + 32, T + 16, 351);
    drawLobbyLine(L + 32, T + 44, R - 32, lobbyHighlightColor);
    const RealColor clear = {0, 0, 0, 0};
    drawLobbyFieldBox(ScreenRect{L + 40, T + 60, R - 40, T + 100}, clear, lobbyNormalColor);
    setTextColor(1, 1, 0, 1);
    drawTextCentred(L, T + 72, R, loginId);
    setTextColor(1, 1, 1, 1);
    drawTextCentred(L, T + 140, R, messageLine(352));
    drawLobbyButton(confirmRects[SEND_BUTTON], 354);
    drawLobbyButton(confirmRects[RETURN_BUTTON], 355);
    // Drawn last, so that the opening effect lies over the finished page.
    if (panelAnimating)
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
}

void runConfirmPage()
{
    // The reply may change lobbyPage here, yet this page is still drawn for the rest of the call.
    pollNewAccountReply();
    drawInterfaceBackground();
    setProjection(PROJECTION_ORTHO);
    glLoadIdentity();
    drawConfirmPage();
}

void handleConfirmMouse()
{
    if (panelAnimating || !leftClicked)
        return;
    switch (hitTestRects(confirmRects, CONFIRM_RECTS, mouseX, mouseY)) {
    case SEND_BUTTON:
        // While an answer is awaited a further click only plays a sound, so one account isn't
        // requested twice.
        if (newAccountAwaited) {
            playInterfaceSound(6);
            break;
        }
        playInterfaceSound(0);
        sendNewAccount();
        break;
    case RETURN_BUTTON:
        lobbyPage = LOBBY_PAGE_NEW_ACCOUNT;
        // The page returned to plays the opening animation too.
        panelAnimating = 1;
        break;
    default: break;
    }
}
