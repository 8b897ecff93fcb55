/*
 * Holds the lobby screen's shared state with its starting values, and the fixed frames of its
 * pages.
 */
#include "screens/lobby/lobby_screen.h"

#include "screens/lobby/lobby_account.h"

int lobbyPanelState = 2;
float lobbySlideOffset = -1400.0f;
float lobbySlideSpeed = 0.0f;
int lobbySlideActive = 0;
int focusItem = 0;
RealColor lobbyHighlightColor = {0.0f, 1.0f, 1.0f, 1.0f};
RealColor lobbyNormalColor = {0.3f, 0.7f, 0.7f, 1.0f};

// The frames are static, so a returned reference stays valid for the whole run. A page without a
// case of its own, the menu included, gets the log-in frame. The room list's frame is 600 wide and
// 400 high.
const ScreenRect& lobbyPageFrame(int page) {
    static const ScreenRect login = {50, 110, 590, 370};
    static const ScreenRect newAccount = {30, 50, 610, 430};
    static const ScreenRect confirm = {80, 120, 560, 360};
    static const ScreenRect info = {60, 30, 580, 450};
    static const ScreenRect rooms = {20, 40, 620, 440};
    static const ScreenRect create = {40, 60, 600, 420};
    static const ScreenRect ranking = {16, 30, 616, 440};
    switch (page) {
    case LOBBY_PAGE_NEW_ACCOUNT: return newAccount;
    case LOBBY_PAGE_CONFIRM: return confirm;
    case LOBBY_PAGE_INFO: return info;
    case LOBBY_PAGE_ROOMS: return rooms;
    case LOBBY_PAGE_CREATE: return create;
    case LOBBY_PAGE_RANKING: return ranking;
    default: return login;
    }
}
