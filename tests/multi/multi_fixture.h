/*
 * Puts the multiplayer screen into a known state and lets tests drive it without a window or a
 * real network. SetUp fills the global tables and settings, then enters the screen; tests call
 * press and click, which each run one pass of the screen's own key or mouse handler. TearDown
 * stops the join timer and closes both kinds of connection, because that state is global and would
 * reach the next test.
 */
#pragma once

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/peer_transport.h"
#include "foundation/platform/platform_events.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/peer_link.h"
#include "screens/input/input_dispatch.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/multi/room_list.h"
#include "screens/screen_modes.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"
#include "tests/support/fake_peer_link.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <cstring>

// No provider at all: every connection fails to open.
inline int noProviders(PeerProvider*, int)
{
    return 0;
}

// The multiplayer screen entered with four maps, a named player, the
// message lines the failures show, and a scripted peer transport.
class MultiScreen : public ::testing::Test {
protected:
    ShellDataDir dir;
    FakeNetwork network;

    void SetUp() override
    {
        dir.write("initdata/.keep", "");
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        static const char* const maps[4] = {"Arena", "Canyon", "Harbor", "Fortress"};
        mapCount = 4;
        // Must match mapCount, since the map fields wrap at that number.
        for (int i = 0; i < 4; i++) {
            snprintf(mapNames[i], MAP_NAME_SIZE, "%s", maps[i]);
            snprintf(mapDescriptions[i], MAP_DESCRIPTION_SIZE, "%s ground", maps[i]);
        }
        for (int line : {53, 54, 61, 62, 63, 64, 66, 67, 68})
            snprintf(messageTable[line], MESSAGE_LINE_SIZE, "line %d", line);
        memset(&playerSettings, 0, sizeof(playerSettings));
        snprintf(playerSettings.name, sizeof(playerSettings.name), "Kim");
        memset(&serverSetting, 0, sizeof(serverSetting));
        snprintf(serverSetting.name, sizeof(serverSetting.name), "Night fight");
        serverSetting.numOfPlayer = 2;
        serverSetting.map = 1;
        lobbyFarewellPauseMs = 0;
        frameFactor = 1;
        gameStartPending = 0;
        sessionRole = 0;
        transitionState = TRANSITION_IDLE;
        tunnelDepth = 1;
        messageBoxShown = 0;
        statusLine[0] = 0;
        textEntryActive = 0;
        // Comes after the tables and settings, so the screen is entered with them already filled.
        enterMultiScreen();
        leftClicked = rightClicked = leftHeld = 0;
        // Parks the cursor in the lower right corner of the 640 by 480 screen.
        mouseX = 630;
        mouseY = 470;
    }
    void TearDown() override
    {
        killTimer(JOIN_TIMER);
        pnCloseConnection();
        disconnectLobbyServer();
        shutdownInput();
    }

    // The panel as it is once the camera has arrived and it has opened.
    void openAtRest(void (*open)())
    {
        // Has to run first: opening starts the camera flight, and the two lines below then
        // overrule it.
        open();
        panelState = PANEL_AT_REST;
        panelAnimating = 0;
    }
    void press(SDL_Scancode scancode) { tapKey(scancode, handleMultiKeys); }
    void click(const ScreenRect& r, bool right = false)
    {
        // Aims at the middle of the rectangle, so the click does not depend on how its edges are
        // counted.
        mouseX = (r.left + r.right) / 2;
        mouseY = (r.top + r.bottom) / 2;
        (right ? rightClicked : leftClicked) = 1;
        handleMultiMouse();
        // The handler sees the click for one pass, and a later pass does not repeat it.
        leftClicked = rightClicked = 0;
    }
    // An empty rectangle at the parking place, for tests where the button matters and not the
    // position.
    void rightClick() { click(ScreenRect{630, 470, 630, 470}, true); }
};
