/*
 * Draws the lobby's menu of six wall panels and turns clicks and keys into the opening of a page.
 * The item numbers tie it together: `hoveredItem` finds one from the mouse, the help line is
 * chosen by it, and both input handlers end in `chooseItem`. `lobbySlideOffset` sets the panels'
 * depth for the menu and the backdrop alike, so the two line up.
 */
#include "screens/lobby/lobby_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/menu_region.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_pages.h"
#include "screens/menus/wall_menu.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/interface_sound.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

enum { LOBBY_MENU_ITEMS = 6 };
enum { ITEM_INFO, ITEM_ROOMS, ITEM_CREATE, ITEM_DESIGN, ITEM_RANKING, ITEM_LOG_OUT };

// The main menu's six panels in the lobby's own colours.
WallMenuLayout lobbyMenuLayout(float depth)
{
    // "iftex/laddermenu02" lit, "iftex/laddermenu01" labels
    WallMenuLayout layout = sixPanelMenuLayout(menuPictures[7], menuPictures[3], depth);
    layout.baseColor = {0.7f, 0, 0.7f, 1};
    layout.scrollColor = {1, 0.1f, 0.1f, 0.7f};
    layout.litColor = {1, 0.1f, 1, 1};
    layout.labelAlpha = 0.7f;
    return layout;
}

static int hoveredItem()
{
    // The first region containing the mouse wins; outside them all the result is -1, which
    // `chooseItem` ignores.
    for (int k = 0; k < LOBBY_MENU_ITEMS; k++)
        if (isPointInPolygon(mouseX, mouseY, &lobbyMenuRegions[k]))
            return k;
    return -1;
}

void drawLobbyMenu()
{
    int hovered = -1;
    // During the slide no item counts as hovered, and the menu's hover state is left as it was.
    if (!lobbySlideActive) {
        hovered = hoveredItem();
        setMenuHover(hovered);
    }
    drawWallPanels(lobbyMenuLayout(lobbySlideOffset), hovered, false, 0);
    stepWallMenuAnimation();
    if (hovered >= 0 && lobbyPanelState == 2) {
        setProjection(PROJECTION_ORTHO);
        glLoadIdentity();
        setTextColor(1, 1, 1, 1);
        drawTextLinesCentred(0, 444, 640, messageLine(91 + hovered));
    }
}

void drawLobbyBackdrop()
{
    drawWallPanels(lobbyMenuLayout(lobbySlideOffset), -1, true, 0.7f);
    stepWallMenuAnimation();
}

static void openDesign()
{
    playInterfaceSound(0);
    // Set before the call, so that the arm screen is entered with this mode in place.
    armEntryMode = 3;
    enterArmScreen();
    // Comes after `enterArmScreen`, so that 0 stands whatever that call leaves here.
    centreNextTransition = 0;
}

static void chooseItem(int item)
{
    switch (item) {
    case ITEM_INFO: openInfoPage(); break;
    case ITEM_ROOMS: openRoomListPage(); break;
    case ITEM_CREATE: openCreateRoomPage(); break;
    case ITEM_DESIGN: openDesign(); break;
    case ITEM_RANKING: openRankingPage(); break;
    case ITEM_LOG_OUT: logOutLobby(); break;
    default: break;
    }
}

void handleLobbyMenuMouse()
{
    if (lobbyPanelState != 2 || panelAnimating)
        return;
    if (leftClicked)
        chooseItem(hoveredItem());
    else if (rightClicked && tunnelDepth > 0)
        logOutLobby();
}

// Keys in the order they are tested.
struct LobbyMenuKey {
    // A pointer, since the key codes are variables: the code is read when the key is tested.
    int* key;
    int item;
};

void handleLobbyMenuKeys()
{
    const LobbyMenuKey keys[] = {{&keyEscape, ITEM_LOG_OUT}, {&keyX, ITEM_LOG_OUT}, {&keyP, ITEM_INFO},
                                 {&keyJ, ITEM_ROOMS},        {&keyC, ITEM_CREATE},  {&keyR, ITEM_RANKING},
                                 {&keyA, ITEM_DESIGN}};
    for (const LobbyMenuKey& k : keys) {
        // The first pressed key in the table acts and ends the search, so two keys at once choose
        // one item.
        if (isKeyPressed(*k.key)) {
            chooseItem(k.item);
            return;
        }
    }
}
