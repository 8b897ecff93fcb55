/*
 * Fetches the interface's textures by name and fills its tables while the loading screen is up.
 * Every stage ends in step(), which raises the shared loadSteps and redraws the bar, so the number
 * of calls here decides how long the bar grows. runLoadingScreen sets the counter to zero first,
 * then loads the textures and after them the tables.
 */
#include "shell/interface_resources.h"

#include "foundation/platform/timer.h"
#include "shell/loading_screen.h"
#include "shell/menu_regions.h"
#include "foundation/text2d/text_color_table.h"
#include "network/peer_session.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

// Negative means no picture yet; the loading screen draws it only from 0 up.
TextureId titlePicture = -1;
TextureId titleQuadrants[8];
TextureId cornerTexture, boxScreenTexture;
TextureId menuPictures[8];
TextureId gameConnectTexture, optionTexture, interfaceMouseTexture, menu34Texture, characterTexture;

int loadSteps;

static void step()
{
    // The bar is drawn at once because all the loading happens inside a single interface frame.
    loadSteps++;
    drawLoadingBar();
}

static TextureId named(const char* name)
{
    return textureManagerPtr->getIdBy(name, 0, nullptr);
}

void loadInterfaceTextures()
{
    static const char* const quadrants[8] = {"iftex/m_intro1",  "iftex/m_intro2",  "iftex/m_intro3",  "iftex/m_intro4",
                                             "iftex/m2_intro1", "iftex/m2_intro2", "iftex/m2_intro3", "iftex/m2_intro4"};
    static const char* const menus[8] = {"iftex/mainmenu01", "iftex/arenamenu01", "iftex/ctrlmenu01", "iftex/laddermenu01",
                                         "iftex/mainmenu02", "iftex/arenamenu02", "iftex/ctrlmenu02", "iftex/laddermenu02"};
    static const char* const spirals[TUNNEL_FRAMES] = {"iftex/spiral1", "iftex/spiral2", "iftex/spiral3",
                                                       "iftex/spiral4", "iftex/spiral5", "iftex/spiral6"};
    // With six tunnel frames this function makes 28 steps and loadInterfaceTables 6. The 4 of
    // runLoadingScreen bring the total to 38, or 608 columns of the bar, from x 20 to 628. More
    // steps would push it towards the right edge of a 640-wide screen.
    step();
    for (int i = 0; i < 8; i++) {
        titleQuadrants[i] = named(quadrants[i]);
        step();
    }
    cornerTexture = named("iftex/corner");
    step();
    boxScreenTexture = named("iftex/boxscreen");
    step();
    // Two pictures share one step, so the eight menus add four.
    for (int i = 0; i < 8; i += 2) {
        menuPictures[i] = named(menus[i]);
        menuPictures[i + 1] = named(menus[i + 1]);
        step();
    }
    for (int i = 0; i < TUNNEL_FRAMES; i++) {
        spiralTextures[i] = named(spirals[i]);
        step();
    }
    // The two lists are matched by position, and the 7 in the loop is their common length: all
    // three change together.
    TextureId* last[] = {&gameConnectTexture, &optionTexture, &interfaceMouseTexture, &cylinderTexture,
                         &cylinderMenuTexture, &menu34Texture, &characterTexture};
    const char* lastNames[] = {"iftex/gameconnect", "iftex/option", "iftex/mouse", "iftex/cylinder",
                               "iftex/cylinder_menu", "iftex/menu34", "iftex/character"};
    for (int i = 0; i < 7; i++) {
        *last[i] = named(lastNames[i]);
        step();
    }
}

void clearSessionSlots()
{
    // Only the active mark is cleared; a slot's playerId stays, unlike on the return to the menus.
    for (PlayerSlot& slot : peerSlots)
        slot.active = 0;
}

void loadInterfaceTables()
{
    // Keeping the functions in a list gives each the same short wait and its own step on the bar.
    void (*const tables[])() = {initMainMenuRegions, initLanLobbyRegions, initOnlineLobbyRegions,
                                initOptionMenuRegions, clearSessionSlots};
    clearTextHistory();
    initTextColorTable();
    step();
    for (auto fill : tables) {
        waitTicks(2);
        fill();
        step();
    }
}
