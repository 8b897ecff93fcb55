/*
 * Prepares the state in which tests can drive the arm screen directly. The data directory and the
 * GL harness are made once for the suite, while the game object, the input state and the pilot are
 * renewed for each test. A test then picks an entry with enterFrom(), which flies in until the
 * panel takes input, and afterwards compares globals and saved files. Since the screen works on
 * globals, a test starts from known values only where SetUp() or makePilot() sets them.
 */
#pragma once

#include "control/console.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/arm/arm_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_resources.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tunnel.h"
#include "tests/support/test_support.h"
#include "tools/writers/world_harness.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

// One sample data directory and GL context for the test program; a fresh
// game object and the pilot "Kim" with a known design for every test.
class ArmScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDataDir;
        ASSERT_TRUE(buildSampleData(dir->path()));
        harness = new WorldHarness;
        ASSERT_TRUE(harness->ready());
        glWindowWidth = harness->gl.width;
        glWindowHeight = harness->gl.height;
    }
    static void TearDownTestSuite()
    {
        // Released in the reverse order of creation. The null pointers make the check in SetUp()
        // fail instead of reaching a deleted harness.
        delete harness;
        harness = nullptr;
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // A failed assertion in SetUpTestSuite() leaves only that function, so harness can still
        // be null here and is tested before ready() is called.
        ASSERT_TRUE(harness && harness->ready());
        console.reset(new Console);
        consolePtr = console.get();
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        makePilot();
        snprintf(playerSettings.name, sizeof(playerSettings.name), "Kim");
        frameFactor = 1;
        panelAnimating = 0;
        leftClicked = rightClicked = 0;
    }
    void TearDown() override
    {
        shutdownInput();
        // Cleared before the object goes, so that the global does not point at a destroyed
        // Console.
        consolePtr = nullptr;
        console.reset();
    }
    // The pilot's files exist only once something has been saved.
    void makePilot()
    {
        userIndexCount = 1;
        userIndexEntries[0] = UserIndexEntry{0, "Kim", 1};
        selectedUser = 0;
        createProfile();
        static const int parts[5] = {1, 2, 3, 4, 5};
        // Entries 0 and 1 are the shoulders, 2 to 5 the hands; -1 is an empty slot.
        static const int weapons[6] = {13, -1, 1, 3, -1, -1};
        memcpy(currentProfile.parts, parts, sizeof(parts));
        memcpy(currentProfile.weapons, weapons, sizeof(weapons));
        // No two cells are equal, so a misplaced colour shows: row 3, column 4 holds 34.
        for (int i = 0; i < 6; i++)
            for (int j = 0; j < 6; j++)
                currentProfile.colors[i][j] = i * 10 + j;
        currentProfile.progress = 2;
        // A file left by an earlier test or pass would look like a save made by the current one.
        removeDataFile("save/Kim.vsg");
        removeDataFile("vemouser.dat");
    }
    static bool fileExists(const char* name)
    {
        FILE* file = fopen(name, "rb");
        if (file)
            fclose(file);
        return file != nullptr;
    }
    // Frames of the flight in until the panel is open.
    void flyIn()
    {
        // The limit ends the loop even if the flight does not arrive; the caller's checks then
        // fail instead of the test hanging.
        for (int i = 0; i < 400 && armPhase != ARM_OPEN; i++)
            drawArmScreen();
        // Skips the panel's opening, during which handleArmMouse() ignores clicks.
        panelAnimating = 0;
    }
    // The pictures of the floor and the corridors from the harness's pools,
    // and the GL state start-up leaves for the interface's frames.
    static void useInterfacePictures()
    {
        static const char* const spirals[TUNNEL_FRAMES] = {"iftex/spiral1", "iftex/spiral2", "iftex/spiral3",
                                                           "iftex/spiral4", "iftex/spiral5", "iftex/spiral6"};
        for (int i = 0; i < TUNNEL_FRAMES; i++)
            spiralTextures[i] = textureManagerPtr->getIdBy(spirals[i], 0, nullptr);
        static const char* const menus[8] = {"iftex/mainmenu01", "iftex/arenamenu01", "iftex/ctrlmenu01",
                                             "iftex/laddermenu01", "iftex/mainmenu02", "iftex/arenamenu02",
                                             "iftex/ctrlmenu02", "iftex/laddermenu02"};
        for (int i = 0; i < 8; i++)
            menuPictures[i] = textureManagerPtr->getIdBy(menus[i], 0, nullptr);
        menu34Texture = textureManagerPtr->getIdBy("iftex/menu34", 0, nullptr);
        screenWidth = harness->gl.width;
        screenHeight = harness->gl.height;
        glViewport(0, 0, screenWidth, screenHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // The cast comes before the division: 640 by 480 gives 1.33, where whole numbers would
        // give 1.
        aspectRatio = (float)screenWidth / screenHeight;
        projectionMode = PROJECTION_PERSPECTIVE;
        setProjection(PROJECTION_ORTHO);
    }
    void enterFrom(int entry)
    {
        // Set first, because enterArmScreen() chooses the design and the candidate lists by it: 1
        // and 2 are the menus, 3 is the lobby.
        armEntryMode = entry;
        enterArmScreen();
        flyIn();
    }

    static TempDataDir* dir;
    static WorldHarness* harness;
    std::unique_ptr<Console> console;
};
