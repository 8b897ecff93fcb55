/*
 * Sends taps and clicks to the main menu's handlers and checks what they leave in the shell's
 * global state: the next interface mode, the transition, the message box, the pilot's saved
 * profile, the replay list and its hint. The fixture sets that state afresh for each test, because
 * globals would otherwise carry over from the test before. No frame loop runs here, so a test
 * calls a handler or the drawing function itself once per frame it needs.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"
#include "screens/input/input_dispatch.h"
#include "screens/main_menu/main_menu.h"
#include "screens/main_menu/replay_list.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/pilot_profiles.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"
#include "tools/writers/offscreen_gl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Item k's region: a 20-point square around (100 + 80k, 100) on the screen.
void setItemRegions()
{
    // Regions count from the centre of a 640 by 480 screen with y upwards. Item 0 at screen (100,
    // 100) therefore has its centre at (-220, 140) and spans x -230 to -210 and y 130 to 150. The
    // fifth point repeats the first and closes the outline.
    for (int k = 0; k < MAIN_MENU_ITEMS; k++) {
        int cx = 100 + 80 * k - 320, cy = 240 - 100;
        MenuRegion& r = mainMenuRegions[k];
        r.count = 5;
        const int xs[5] = {cx - 10, cx + 10, cx + 10, cx - 10, cx - 10};
        const int ys[5] = {cy + 10, cy + 10, cy - 10, cy - 10, cy + 10};
        memcpy(r.x, xs, sizeof(xs));
        memcpy(r.y, ys, sizeof(ys));
    }
}

// Starts each test from a main menu at rest, with no transition, box, panel or click pending. The
// helpers act as the user does, one handler call per tap or click.
class MainMenu : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        // An empty file is enough to make the initdata folder exist.
        dir.write("initdata/.keep", "");
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        setItemRegions();
        enterMainMenuScreen();
        // These values are set after entering the screen, so they hold whatever entering it did to
        // them.
        autoPlayRequested = 0;
        transitionState = TRANSITION_IDLE;
        transitionEnded = 0;
        tunnelDepth = 1;
        // Tests read an unchanged 300 as "no screen was chosen".
        nextInterfaceMode = 300;
        messageBoxShown = 0;
        panelAnimating = 0;
        frameFactor = 1;
        leftClicked = rightClicked = leftHeld = 0;
        mouseX = 600;
        mouseY = 400; // over no item
        // Message 1 is the text expected in the status line for items without a screen.
        snprintf(messageTable[1], MESSAGE_LINE_SIZE, "Not open yet");
    }
    void TearDown() override { shutdownInput(); }

    void press(SDL_Scancode scancode) { tapKey(scancode, handleMainMenuKeys); }

    void clickItem(int item, bool right = false)
    {
        // The centre of the item's square from setItemRegions. The cursor stays there after the
        // click; only the button flags are cleared, so a later handler call sees no second click.
        mouseX = 100 + 80 * item;
        mouseY = 100;
        (right ? rightClicked : leftClicked) = 1;
        handleMainMenuMouse();
        leftClicked = rightClicked = 0;
    }

    // One pilot whose profile on disk is older than the one in memory.
    std::string makePilot()
    {
        // Emptying the index first lets a loop call this again and still have a single pilot, in
        // row 0.
        memset(userIndexEntries, 0, sizeof(userIndexEntries));
        userIndexCount = 0;
        selectedUser = pilotListTop = pilotCursorRow = 0;
        snprintf(textEntryBuffer, sizeof(textEntryBuffer), "Kim");
        chosenFace = 0;
        createPilot();
        loadProfile();
        // Changed in memory only. The returned bytes are the file without this change, so a later
        // difference on disk means that a leaving path wrote the profile.
        currentProfile.progress = 7;
        return dir.read("save/Kim.vsg");
    }
};

TEST_F(MainMenu, OnlyTheLeavingPathsThatMeanItSaveTheProfile)
{
    // All four ways lead back to mode 210 and differ only in saving: ESCAPE drops the changed
    // progress, the others write it. The right click is made over item 0 and must leave the menu,
    // not open that item.
    struct Case {
        const char* name;
        SDL_Scancode key; // SDL_SCANCODE_UNKNOWN: the mouse
        int item;
        bool right, saved;
    } cases[] = {
        {"ESCAPE", SDL_SCANCODE_ESCAPE, -1, false, false},
        {"X", SDL_SCANCODE_X, -1, false, true},
        {"item 5", SDL_SCANCODE_UNKNOWN, 5, false, true},
        {"right click", SDL_SCANCODE_UNKNOWN, 0, true, true},
    };
    for (const Case& c : cases) {
        // Each case gets its pilot anew. Once a case has saved progress 7, another save could
        // write the same bytes and go unnoticed.
        std::string before = makePilot();
        transitionState = TRANSITION_IDLE;
        nextInterfaceMode = 300;
        if (c.key != SDL_SCANCODE_UNKNOWN)
            press(c.key);
        else
            clickItem(c.item, c.right);
        EXPECT_EQ(nextInterfaceMode, 210) << c.name;
        EXPECT_EQ(transitionState, TRANSITION_START_BACKWARD) << c.name;
        EXPECT_EQ(centreNextTransition, 1) << c.name;
        EXPECT_EQ(dir.read("save/Kim.vsg") != before, c.saved) << c.name;
    }
}

TEST_F(MainMenu, ItemsLeadToTheirScreensOrSayTheyAreNotThere)
{
    // Items 0 and 2 raise the message box and stay in mode 300; items 1, 3 and 4 lead to 400, 600
    // and 700 without a box. Key and click must agree for each item.
    struct Case {
        SDL_Scancode key;
        int item, wantMode, wantBox;
    } cases[] = {
        {SDL_SCANCODE_K, 0, 300, 1}, {SDL_SCANCODE_M, 1, 400, 0}, {SDL_SCANCODE_L, 2, 300, 1},
        {SDL_SCANCODE_S, 3, 600, 0}, {SDL_SCANCODE_A, 4, 700, 0},
    };
    for (const Case& c : cases) {
        for (bool byKey : {true, false}) {
            nextInterfaceMode = 300;
            messageBoxShown = 0;
            // Cleared so that the text of an earlier pass cannot satisfy the comparison below.
            statusLine[0] = 0;
            byKey ? press(c.key) : clickItem(c.item);
            EXPECT_EQ(nextInterfaceMode, c.wantMode) << c.item << byKey;
            EXPECT_EQ(messageBoxShown, c.wantBox) << c.item << byKey;
            if (c.wantBox) {
                EXPECT_STREQ(statusLine, "Not open yet") << c.item;
            }
        }
    }
}

TEST_F(MainMenu, NothingAnswersWhileTheReplayZoomRuns)
{
    // While the flag is set, F2, X and a click on item 3, which otherwise open the list, leave the
    // menu and lead to mode 600, must change nothing. Once it is cleared the keys answer again,
    // and F1 sets the flag itself.
    autoPlayRequested = 1;
    press(SDL_SCANCODE_F2);
    press(SDL_SCANCODE_X);
    clickItem(3);
    EXPECT_EQ(autoPlayListOpen, 0);
    EXPECT_EQ(nextInterfaceMode, 300);
    autoPlayRequested = 0;
    press(SDL_SCANCODE_F1);
    EXPECT_EQ(autoPlayRequested, 1);
}

TEST_F(MainMenu, TheReplayListTakesRecordingsSortedCutAndCapped)
{
    // With its extension this name has 89 characters, and the list must cut it to the first 79.
    // The other case shows that the extension matches in any letter case, that it must end the
    // name, and that A.DAT sorts first.
    std::string longName(85, 'r');
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int count;
        std::string first, last;
    } cases[] = {
        {"no folder", {}, 0, "", ""},
        {"three among others", {"b.dat", "A.DAT", "notes.txt", "c.dat.bak", "c.Dat"}, 3, "A.DAT", "c.Dat"},
        {"a long name", {longName + ".dat"}, 1, std::string(79, 'r'), std::string(79, 'r')},
    };
    for (const Case& c : cases) {
        // A directory for each case keeps the recordings of earlier cases out of the count.
        ShellDataDir fresh;
        for (const std::string& f : c.files)
            fresh.write("AutoPlay/" + f, "x");
        openAutoPlayList();
        EXPECT_EQ(autoPlayCount, c.count) << c.name;
        if (c.count) {
            EXPECT_EQ(autoPlayNames[0], c.first) << c.name;
            EXPECT_EQ(autoPlayNames[c.count - 1], c.last) << c.name;
        }
    }
    // 130 recordings are more than the list takes. The zero-padded numbers make name order equal
    // number order, so entry 127 must be game127.dat.
    ShellDataDir many;
    for (int i = 0; i < 130; i++) {
        char name[32];
        snprintf(name, sizeof(name), "AutoPlay/game%03d.dat", i);
        many.write(name, "x");
    }
    openAutoPlayList();
    EXPECT_EQ(autoPlayCount, AUTOPLAY_NAME_CAPACITY);
    EXPECT_STREQ(autoPlayNames[127], "game127.dat");
}

TEST_F(MainMenu, TheReplayListStepsWithinItsNamesAndClosesByKey)
{
    // The folder is written in lower case here and as AutoPlay in the test above; the list must
    // find both.
    for (int i = 0; i < 3; i++)
        dir.write("autoplay/r" + std::to_string(i) + ".dat", "x");
    press(SDL_SCANCODE_F2);
    ASSERT_EQ(autoPlayListOpen, 1);
    ASSERT_EQ(autoPlayCount, 3);
    // With three names the selection runs from 0 to 2: one step down gives 1, five more stop at 2,
    // one up gives 1 and four more stop at 0.
    struct Step {
        bool down;
        int times, selected;
    } steps[] = {{true, 1, 1}, {true, 5, 2}, {false, 1, 1}, {false, 4, 0}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; i++)
            s.down ? stepAutoPlayDown() : stepAutoPlayUp();
        EXPECT_EQ(autoPlaySelected, s.selected);
    }
    panelAnimating = 0;
    press(SDL_SCANCODE_C);
    EXPECT_EQ(autoPlayListOpen, 0);
}

// The hint waits 120 units without a hovered item, fades in, holds at full
// strength, fades out and waits again.
TEST_F(MainMenu, TheReplayHintWaitsFadesInHoldsAndFadesOut)
{
    // Drawing the menu needs a current GL context, even though only the hint's numbers are
    // checked.
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    // Each mark takes the first frame that fits and, after the second, waits for the one before
    // it. With frameFactor 1 a draw is one unit, so the marks fall near frames 120, 180, 200 and
    // 321, well within the 600 drawn.
    int firstShown = -1, fadingOut = -1, gone = -1, shownAgain = -1;
    for (int frame = 0; frame < 600; frame++) {
        float before = autoPlayHintAlpha;
        drawMainMenu();
        if (firstShown < 0 && autoPlayHintAlpha > 0)
            firstShown = frame;
        if (fadingOut < 0 && autoPlayHintStep < 0)
            fadingOut = frame;
        if (fadingOut >= 0 && gone < 0 && autoPlayHintAlpha == 0 && before > 0)
            gone = frame;
        if (gone >= 0 && shownAgain < 0 && autoPlayHintAlpha > 0)
            shownAgain = frame;
    }
    EXPECT_EQ(firstShown, 120);
    EXPECT_NEAR(fadingOut - firstShown, 60, 1);  // alpha 0 to 3 at 0.05: 1 and above is full strength
    EXPECT_NEAR(gone - fadingOut, 20, 1);        // 1 down to 0
    EXPECT_NEAR(shownAgain - gone, 121, 1);
    // This is the centre of item 0. Hovering also sets the idle time back to 0, so the wait starts
    // over.
    mouseX = 100;
    mouseY = 100; // a hovered item hides it at once
    drawMainMenu();
    EXPECT_EQ(autoPlayHintAlpha, 0);
    EXPECT_EQ(autoPlayIdleTime, 0);
}

} // namespace
