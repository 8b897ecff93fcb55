#pragma once

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/lobby/lobby_account.h"
#include "screens/lobby/lobby_screen.h"
#include "screens/screen_modes.h"
#include "shell/cursors.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/registry_setting.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/offscreen_gl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <cstring>

// The lobby screen entered for the stored account "pilot", driven frame by
// frame through the message loop and the front end's key dispatch.
class LobbyScreen : public ::testing::Test {
protected:
    ShellDataDir dir;
    OffscreenGL gl;

    void SetUp() override
    {
        ASSERT_TRUE(gl.ready());
        // No textures are loaded: the pages draw untextured.
        cornerTexture = boxScreenTexture = optionTexture = menu34Texture = -1;
        for (TextureId& picture : menuPictures)
            picture = -1;
        clearMessageQueue();
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        clearTextHistory();
        for (int line : {5, 31, 32, 33, 34, 35, 36, 37})
            snprintf(messageTable[line], MESSAGE_LINE_SIZE, "line %d", line);
        snprintf(registryName, sizeof(registryName), "pilot");
        interfaceMode = enteredInterfaceMode = nextInterfaceMode = 800;
        frameFactor = 1;
        tunnelDepth = 1;
        transitionState = TRANSITION_IDLE;
        messageBoxShown = 0;
        statusLine[0] = 0;
        textEntryActive = 0;
        inputCooldown = 0;
        const float eye[3] = {0, 0, -1550}, target[3] = {0, 0, -1650};
        memcpy(interfaceCameraEye, eye, sizeof(eye));
        memcpy(interfaceCameraTarget, target, sizeof(target));
        enterLobbyScreen();
        panelAnimating = 0;
        leftClicked = rightClicked = 0;
        mouseX = 630;
        mouseY = 470;
    }
    void TearDown() override
    {
        destroyTextBox();
        textEntryActive = 0;
        passwordMode = 0;
        disconnectLobbyServer();
        shutdownInput();
    }

    static void sendKey(SDL_Scancode scancode, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        handlePlatformEvent(&event);
    }
    static void drain()
    {
        WindowMessage message;
        while (peekMessage() && getMessage(&message))
            dispatchMessage(&message);
        pollTextBox();
    }
    void type(const char* text)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        snprintf(event.text.text, sizeof(event.text.text), "%s", text);
        handlePlatformEvent(&event);
        drain();
    }
    // One key as a frame sees it: down (an open box takes it), the key
    // dispatch, up. The cooldown after a box is waited out after the key.
    void press(SDL_Scancode scancode, bool shift = false)
    {
        inputCooldown = 0;
        if (shift)
            sendKey(SDL_SCANCODE_LSHIFT, true);
        sendKey(scancode, true);
        drain();
        processInterfaceKeys(); // a box that ended on this key starts a cooldown
        sendKey(scancode, false);
        if (shift)
            sendKey(SDL_SCANCODE_LSHIFT, false);
        drain();
        beginInputFrame();
        clearKeyLatches();
        inputCooldown = 0;
    }
    void frame()
    {
        drain();
        drawLobbyScreen();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; i++)
            frame();
    }
    void click(int x, int y)
    {
        mouseX = x;
        mouseY = y;
        leftClicked = 1;
        handleLobbyMouse();
        leftClicked = 0;
    }
    // The opening animation of a 2D page played to its end.
    void openingPlayed()
    {
        for (int i = 0; i < 200 && panelAnimating; i++)
            frame();
    }
};
