/*
 * Carries the program from the menus into a game and back. Screens fill the set-up globals,
 * startGame turns them into a console, a player name, a zone and music, and endGame or
 * onServerClosed leads back through one of the two return functions. Those close the peer
 * connection, empty the slots, set the interface mode and restart the menu camera. gameKind
 * selects the route, so endGame tests it before a return function overwrites it.
 */
#include "shell/game_start.h"

#include "control/console.h"
#include "foundation/platform/bounded_text.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/music_stream.h"
#include "foundation/text2d/virtual_screen.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/peer_session.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/pilot_stats.h"
#include "shell/data_tables.h"
#include "shell/display_mode.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/pilot_profiles.h"
#include "shell/registry_setting.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"

#include <cstdio>
#include <cstring>

int gameKind;
int sessionRole;
int netGameOrigin;
int selectedMap;
int playType;
int fragLimit;
int timeLimit;
char roomTitle[32];
int nextZoneFlag;
int gameStartPending;
int autoPlayStarting;
char playerName[32];

static void copyName(const char* name)
{
    copyBoundedText(playerName, sizeof(playerName), name);
}

// `selectedMap` comes from the configuration, the registry or a room entry:
// one outside the map list starts no game.
bool selectedMapIsValid()
{
    return selectedMap >= 0 && selectedMap < mapCount;
}

void startGame()
{
    clearTunnel();
    // Every start but a replay names its zone and music by `selectedMap`.
    if (!autoPlayStarting && !selectedMapIsValid()) {
        returnToMainMenu();
        return;
    }
    // This also undoes the narrowing by the replay zoom, which can take the ratio down to 0.01.
    aspectRatio = (float)screenWidth / (float)screenHeight;
    glWindowInit("Vemo Console", screenWidth, screenHeight, graphicSettings.colorDepth, 16, 0, mainWindow);
    eraseMusic();
    // A replay leaves here because selectedMap was not checked for it and must not index mapNames
    // below.
    if (autoPlayStarting) {
        consolePtr->initGameBy(0, 3);
        return;
    }
    switch (gameKind) {
    case 1:
        copyName(playerSettings.name);
        // Role 1 passes 0 and any other role passes 1. The cases differ mainly in where the
        // player's name comes from, and kind 3 passes 0 for both arguments.
        consolePtr->initGameBy(sessionRole != 1, 1);
        break;
    case 2:
        copyName(registryName);
        consolePtr->initGameBy(sessionRole != 1, 1);
        break;
    case 3:
        copyName(currentProfile.name);
        consolePtr->initGameBy(0, 0);
        break;
    default:
        break;
    }
    consolePtr->setZoneNameBy(mapNames[selectedMap]);
    char music[300];
    // A map name has at most 31 characters, so the longest path is 41 and fits easily.
    snprintf(music, sizeof(music), "music/%s.mp3", mapNames[selectedMap]);
    playMusic(music);
}

// Back in the menus no slot is held: the next session starts from none.
static void clearSlotsForMenus()
{
    for (PlayerSlot& slot : peerSlots) {
        slot.active = 0;
        slot.playerId = 0;
    }
}


static void closeTextBoxForInput()
{
    // The keyboard device is created again only if a text box was open; otherwise the input is
    // left alone.
    if (!textEntryActive)
        return;
    destroyTextBox();
    textEntryActive = 0;
    clearKeyLatches();
    createKeyboardDevice();
}

// The interface comes back flying forward from the given camera.
static void startMenuFlight(float eyeZ, float targetZ, int centre)
{
    // Both callers look 100 units towards negative z: from 500 to 400 for the main menu, from -450
    // to -550 for the lobby. The same values become the home position.
    interfaceCameraEye[0] = interfaceCameraEye[1] = 0;
    interfaceCameraEye[2] = eyeZ;
    interfaceCameraTarget[0] = interfaceCameraTarget[1] = 0;
    interfaceCameraTarget[2] = targetZ;
    for (int i = 0; i < 3; i++) {
        homeEye[i] = interfaceCameraEye[i];
        homeTarget[i] = interfaceCameraTarget[i];
    }
    transitionState = TRANSITION_START_FORWARD;
    centreNextTransition = centre;
    autoPlayStarting = 0;
    interfaceTicks = 0;
    // At 100 or more, runInterfaceFrame would go on drawing the connect screen over the menus.
    launchZoomProgress = 0;
    closeTextBoxForInput();
}

void returnToMainMenu()
{
    gameStartPending = 0;
    gameKind = 0;
    pnCloseConnection();
    disconnectLobbyServer();
    netGameOrigin = 0;
    clearSlotsForMenus();
    // enteredInterfaceMode is not touched, so the next frame sees the change, when the last
    // entered mode was another, and runs the menu's enter step.
    interfaceMode = nextInterfaceMode = 300;
    resetTunnel();
    startMenuFlight(500, 400, 1);
}

void returnToLobby()
{
    gameStartPending = 0;
    gameKind = 2;
    pnCloseConnection();
    netGameOrigin = 0;
    clearSlotsForMenus();
    // Here the entered mode is set as well, so enterLobbyScreen does not run again; the page is
    // chosen directly and the lobby server stays connected.
    interfaceMode = nextInterfaceMode = enteredInterfaceMode = 800;
    lobbyPage = LOBBY_PAGE_MENU;
    resetTunnel();
    pushTunnelRing();
    startMenuFlight(-450, -550, 0);
    clearLobbyWaits();
}

// The room this player created leaves the online server's list.
static void sendOnlineFarewell()
{
    // Starting from an empty record means that only the name, address and creator carry over from
    // the room.
    onlineFarewellRecord = OnlineRoomRecord();
    memcpy(onlineFarewellRecord.name, onlineRoomRecord.name, sizeof(onlineFarewellRecord.name));
    memcpy(onlineFarewellRecord.address, onlineRoomRecord.address, sizeof(onlineFarewellRecord.address));
    memcpy(onlineFarewellRecord.creator, onlineRoomRecord.creator, sizeof(onlineFarewellRecord.creator));
    sendLobbyRequestBy(22, LOBBY_ONLINE_CHANNEL);
}

void endGame()
{
    // The closing message has to go out before the return functions close the connection.
    if (gameKind == 1 || gameKind == 2)
        pnSendSessionClosed();
    if (gameKind == 2) {
        if (!onlineReportOff)
            sendOnlineFarewell();
        // The online lobby is possible only while its socket is open; without it, a game of kind 2
        // ends in the main menu. The pilot's results are sent before the lobby state is reset.
        if (onlineServerSocket >= 0) {
            sendPilotInfoAfterGame();
            returnToLobby();
            playMusic("music/if_main.mp3");
            return;
        }
    }
    if (gameKind == 3)
        saveProfile();
    returnToMainMenu();
    interfaceMode = 300;
    playMusic("music/if_main.mp3");
}

void onServerClosed()
{
    clearTunnel();
    returnToMainMenu();
    interfaceMode = 300;
}
