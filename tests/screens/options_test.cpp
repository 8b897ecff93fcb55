/*
 * Tests the options pages through their key and mouse handlers. Each page edits a working copy of
 * the settings; OK carries the copy into the live settings and the configuration file, and cancel
 * leaves them as they were. A few controls act at once as a preview, so cancel must also undo that
 * effect. The tests open pages without their flight, because input is refused until a page has
 * arrived, and they reload the configuration file to prove what was saved.
 */
#include "foundation/platform/cd_audio.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "screens/input/input_dispatch.h"
#include "screens/options/key_assignment.h"
#include "screens/options/options_screen.h"
#include "screens/screen_modes.h"
#include "shell/config_file.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/startup.h"
#include "shell/tunnel.h"
#include "tests/screens/key_taps.h"
#include "tests/shelldata/shell_fixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Starts each test on the options screen with loaded settings and no input pending. The helpers
// aim at the screen's own rectangles, so they follow its layout.
class Options : public ::testing::Test {
protected:
    ShellDataDir dir;

    void SetUp() override
    {
        // Makes the initdata folder exist, which the configuration file is saved into.
        dir.write("initdata/.keep", "");
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        // Settings are loaded before any page opens, since a page works on a copy of them.
        loadConfigFile();
        enterOptionsScreen();
        transitionState = TRANSITION_IDLE;
        tunnelDepth = 1;
        nextInterfaceMode = 600;
        panelAnimating = 0;
        frameFactor = 1;
        leftClicked = rightClicked = leftHeld = 0;
        exitReason = 0;
        // The active flag starts equal to the saved setting, so the cancel test can compare both
        // with one value.
        hardwareTnLActive = graphicSettings.hardwareTnL;
    }
    void TearDown() override
    {
        // Messages that a test leaves in the queue must not reach the next one.
        clearMessageQueue();
        shutdownInput();
    }

    void open(int page)
    {
        openOptionsPage(page);
        optionsPageState = PAGE_OPEN; // as the flight in leaves it
    }
    void press(SDL_Scancode scancode) { tapKey(scancode, handleOptionsKeys); }
    // A negative dx means the middle of the rectangle, other values count from its left edge. For
    // a rectangle from 100 to 300, -1 gives 200 and 10 gives 110.
    void pointAt(const ScreenRect& r, int dx = -1)
    {
        mouseX = dx < 0 ? (r.left + r.right) / 2 : r.left + dx;
        mouseY = (r.top + r.bottom) / 2;
    }
    void click(const ScreenRect& r, int dx = -1, bool right = false)
    {
        // The flag is set for a single handler call and cleared afterwards, so one click() is one
        // click, even on a control that repeats while held.
        pointAt(r, dx);
        (right ? rightClicked : leftClicked) = 1;
        handleOptionsMouse();
        leftClicked = rightClicked = 0;
    }
    void hover(int row)
    {
        // The handler runs without a button down, so only the selection can follow the cursor.
        pointAt(keyRects[KEY_FIRST_ROW_RECT + row]);
        handleOptionsMouse();
    }
    // Each action owns two neighbouring places in the key array: action 3 has places 6 and 7.
    // Index 0 of the result is its first key, index 1 its second.
    int32_t* slots(int action) { return &workingKeys.keys[action * 2]; }
};

// An empty name gives 0, the code of a slot without a key, so the tables below can write "" for
// unbound.
int code(const char* name)
{
    return *name ? findKeyCodeBy(name) : 0;
}

TEST_F(Options, KeysMoveBetweenActionsAndCompactIntoTheFirstSlot)
{
    enum Step { UNBIND, COMPACT, ASSIGN };
    struct Binding {
        int action;
        const char *first, *second;
    };
    // The entries in before are laid over the page's default keys, and after lists just the
    // actions worth checking. Unbinding Q from "S, Q" moves S into slot 2 and leaves a gap in slot
    // 1, which compaction closes. Assigning Q elsewhere ends with S back in slot 1, so assignment
    // includes that compaction.
    struct Case {
        const char* name;
        std::vector<Binding> before;
        int tab, row;
        Step step;
        const char* key;
        std::vector<Binding> after;
    } cases[] = {
        {"taken from a slot 2: that action's slot 1 moves there",
         {{ACTION_BACKWARD, "S", "Q"}}, 0, 0, UNBIND, "Q", {{ACTION_BACKWARD, "", "S"}, {ACTION_FORWARD, "W", ""}}},
        {"compaction brings it back", {{ACTION_BACKWARD, "", "S"}}, 0, 0, COMPACT, "", {{ACTION_BACKWARD, "S", ""}}},
        {"taken from a slot 2 and bound as the second key",
         {{ACTION_BACKWARD, "S", "Q"}}, 0, 0, ASSIGN, "Q", {{ACTION_BACKWARD, "S", ""}, {ACTION_FORWARD, "W", "Q"}}},
        {"the slot-1 key again leaves only it", {{ACTION_FORWARD, "W", "Q"}}, 0, 0, ASSIGN, "W",
         {{ACTION_FORWARD, "W", ""}}},
        {"a new key over two keys replaces both", {{ACTION_FORWARD, "W", "Q"}}, 0, 0, ASSIGN, "E",
         {{ACTION_FORWARD, "E", ""}, {ACTION_NEXT_WEAPON, "", ""}}},
        {"taken from another action's slot 1", {}, 0, 0, ASSIGN, "S",
         {{ACTION_FORWARD, "W", "S"}, {ACTION_BACKWARD, "", ""}}},
        {"a mouse button on a weapons row", {}, 1, 0, ASSIGN, "RIGHT-BUTTON",
         {{ACTION_FIRE, "LEFT-BUTTON", "RIGHT-BUTTON"}, {ACTION_FIXED_ALTITUDE, "", ""}}},
        {"alt-shoot, the last weapons row", {}, 1, 10, ASSIGN, "K", {{ACTION_ALT_SHOOT, "LEFT-CONTROL", "K"}}},
        {"the help key is refused", {}, 0, 0, ASSIGN, "F1", {{ACTION_FORWARD, "W", ""}, {ACTION_HELP, "F1", ""}}},
    };
    for (const Case& c : cases) {
        // Every case starts from the defaults, so a key moved by one case is back in place for the
        // next.
        setDefaultKeysForOptions();
        for (const Binding& b : c.before) {
            slots(b.action)[0] = code(b.first);
            slots(b.action)[1] = code(b.second);
        }
        // Tab and row choose the action that receives the key: tab 0 row 0 is forward, tab 1 row 0
        // is fire and tab 1 row 10 is the alternate shot. Unbinding and compaction are given the
        // same position.
        keyPageTab = c.tab;
        keyPageRow = c.row;
        if (c.step == UNBIND)
            unbindKeyElsewhere(code(c.key));
        else if (c.step == COMPACT)
            compactKeyBindings();
        else
            assignCapturedKey(code(c.key));
        // With one slot free the new key goes into the second. With both taken it replaces both,
        // so E over "W, Q" leaves E alone. In either case the action that held the key before
        // loses it.
        for (const Binding& b : c.after) {
            EXPECT_EQ(slots(b.action)[0], code(b.first)) << c.name << ", action " << b.action;
            EXPECT_EQ(slots(b.action)[1], code(b.second)) << c.name << ", action " << b.action;
        }
    }
}

TEST_F(Options, TheDefaultsOfThePageTakeTheLeftControlForTheAlternateShot)
{
    open(OPTIONS_KEYS);
    // Moved away from 50, so that the check below shows that D resets the sensitivity along with
    // the keys.
    workingKeys.sensitivity = 3;
    press(SDL_SCANCODE_D);
    EXPECT_EQ(slots(ACTION_ALT_SHOOT)[0], keyLeftControl);
    EXPECT_EQ(slots(ACTION_FORWARD)[0], keyW);
    EXPECT_EQ(slots(ACTION_HELP)[0], keyF1);
    EXPECT_EQ(workingKeys.sensitivity, 50);
    // The live bindings keep the right control for this action, which shows that the defaults went
    // into the working copy and that the page's default differs from the loaded one.
    EXPECT_EQ(keyBindings.keys[ACTION_ALT_SHOOT * 2], keyRightControl) << "the page's copy only";
}

TEST_F(Options, DownStopsAtEachTabsLimitAndHoveringSkipsTheFixedRows)
{
    open(OPTIONS_KEYS);
    // Row -1 means that nothing is selected. On the mouse tab DOWN never selects a row, so its
    // limit stays at -1.
    const int lastByKeys[KEY_TAB_COUNT] = {7, 9, 8, -1};
    const SDL_Scancode tabKeys[KEY_TAB_COUNT] = {SDL_SCANCODE_M, SDL_SCANCODE_S, SDL_SCANCODE_I, SDL_SCANCODE_U};
    for (int tab = 0; tab < KEY_TAB_COUNT; tab++) {
        press(tabKeys[tab]);
        ASSERT_EQ(keyPageTab, tab);
        // More presses than a tab has rows, so both ends are passed and the selection must hold
        // there. UP goes past row 0 to no selection.
        for (int i = 0; i < 15; i++)
            press(SDL_SCANCODE_DOWN);
        EXPECT_EQ(keyPageRow, lastByKeys[tab]) << "tab " << tab;
        for (int i = 0; i < 15; i++)
            press(SDL_SCANCODE_UP);
        EXPECT_EQ(keyPageRow, -1) << "tab " << tab;
    }
    // The cursor and the keys reach different rows. On tab 1 the keys stop at 9, but hovering
    // selects 10; on tab 2 the keys pass row 4, which hovering refuses.
    struct Hover {
        int tab, row, selected;
    } hovers[] = {{0, 9, 9}, {0, 10, -1}, {1, 10, 10}, {2, 3, 3}, {2, 4, -1}, {2, 9, -1},
                  {3, 0, 0}, {3, 1, 1},  {3, 2, -1},  {3, 3, -1}, {3, 4, -1}};
    for (const Hover& h : hovers) {
        keyPageTab = h.tab;
        // Row 5 is a start that no case expects, so a result of -1 has to come from the hover.
        keyPageRow = 5;
        hover(h.row);
        EXPECT_EQ(keyPageRow, h.selected) << "tab " << h.tab << " row " << h.row;
    }
}

TEST_F(Options, CaptureTakesTheFirstKeyRefusesF1AndEndsOnEscape)
{
    open(OPTIONS_KEYS);
    press(SDL_SCANCODE_I);
    // The selection starts at -1, so five presses reach row 4.
    for (int i = 0; i < 5; i++)
        press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(keyPageRow, 4) << "call-menu, which the cursor never picks";
    press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(keyPageCapturing, 1);
    press(SDL_SCANCODE_F1);
    EXPECT_EQ(keyPageCapturing, 1) << "F1 is refused and the capture goes on";
    EXPECT_EQ(slots(ACTION_CALL_MENU)[0], keyEscape);
    // ESCAPE is already this action's key. Pressing it must end the capture without changing the
    // binding and without closing the page.
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(keyPageCapturing, 0);
    EXPECT_EQ(slots(ACTION_CALL_MENU)[0], keyEscape);
    EXPECT_EQ(optionsPageState, PAGE_OPEN) << "ESCAPE ended the capture, not the page";
    // A second capture shows that an ordinary key goes into the free second slot and ends the
    // capture by itself.
    press(SDL_SCANCODE_RETURN);
    press(SDL_SCANCODE_P);
    EXPECT_EQ(keyPageCapturing, 0);
    EXPECT_EQ(slots(ACTION_CALL_MENU)[1], keyP);

    // The alternate shot: picked by the cursor, bound by ENTER or a click.
    press(SDL_SCANCODE_S);
    // Row 10 lies beyond the limit of the DOWN key on this tab, so it has to be picked by
    // hovering.
    hover(10);
    press(SDL_SCANCODE_RETURN);
    press(SDL_SCANCODE_J);
    EXPECT_EQ(slots(ACTION_ALT_SHOOT)[1], keyJ);
    click(keyRects[KEY_FIRST_ROW_RECT + 10]);
    ASSERT_EQ(keyPageCapturing, 1);
    // Outside a capture a right click leaves the page, as the cancel test shows. During one it is
    // taken as the key to bind.
    click(keyRects[KEY_FIRST_ROW_RECT + 10], -1, true);
    EXPECT_EQ(keyPageCapturing, 0);
    EXPECT_EQ(slots(ACTION_ALT_SHOOT)[0], keyRightButton) << "over two keys it replaces both";
    EXPECT_EQ(slots(ACTION_ALT_SHOOT)[1], 0);
    // The right button belonged to this action, and a key serves one action at a time, so binding
    // it to the alternate shot leaves nothing here.
    EXPECT_EQ(slots(ACTION_FIXED_ALTITUDE)[0], 0);
    EXPECT_EQ(optionsPageState, PAGE_OPEN) << "the right click was the key";

    // On the mouse tab ENTER flips the selected switch as a click does.
    press(SDL_SCANCODE_U);
    hover(0);
    // Only the flip is checked, so the test does not depend on which way the switch was loaded.
    int convert = workingKeys.convertMouse;
    press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(keyPageCapturing, 0);
    EXPECT_EQ(workingKeys.convertMouse, !convert);
    click(keyRects[KEY_FIRST_ROW_RECT + 1]);
    EXPECT_EQ(workingKeys.smoothMouse, 1);
}

TEST_F(Options, BarsRunFromOneAtTheLeftEdgeToAHundredAndTheMinusReachesZero)
{
    open(OPTIONS_SOUND);
    // On a bar the left edge gives 1, offset 128 gives 51 and the far end 100. Zero is reached
    // with the minus button instead: three clicks from 2 stop at 0. The plus button stops at 100
    // in the same way, here after two clicks from 99.
    struct Case {
        const ScreenRect* rect;
        int offset; // from the left edge; -1 the centre
        int clicks;
        int32_t* value;
        int start, want;
    } cases[] = {
        {&soundRects[2], 0, 1, &workingSound.effectVolume, 50, 1},
        {&soundRects[2], 256, 1, &workingSound.effectVolume, 50, 100},
        {&soundRects[2], 128, 1, &workingSound.effectVolume, 0, 51},
        {&soundRects[0], -1, 3, &workingSound.effectVolume, 2, 0},
        {&soundRects[1], -1, 2, &workingSound.effectVolume, 99, 100},
        {&soundRects[5], 255, 1, &workingSound.musicVolume, 0, 100},
        {&soundRects[3], -1, 1, &workingSound.musicVolume, 1, 0},
    };
    for (const Case& c : cases) {
        *c.value = c.start;
        for (int i = 0; i < c.clicks; i++)
            click(*c.rect, c.offset);
        EXPECT_EQ(*c.value, c.want) << "rect at " << c.rect->left << ", offset " << c.offset;
    }
    // The held button repeats the control under the cursor each time the
    // ticks pass one frame.
    workingSound.effectVolume = 10;
    // The cursor rests on the plus button for the effect volume, so each repeat adds 1.
    pointAt(soundRects[1]);
    leftHeld = 0x80;
    // Half a frame is too little and leaves 10. At 1.5 the control acts once, giving 11, and the
    // ticks go back to 0, so the extra half is not carried over.
    interfaceTicks = 0.5f;
    handleOptionsMouse();
    EXPECT_EQ(workingSound.effectVolume, 10);
    interfaceTicks = 1.5f;
    handleOptionsMouse();
    EXPECT_EQ(workingSound.effectVolume, 11);
    EXPECT_EQ(interfaceTicks, 0);
    leftHeld = 0;

    open(OPTIONS_KEYS);
    press(SDL_SCANCODE_U);
    // This bar is about 200 wide, not 256: offset 100 gives 51 and offset 199 already 100.
    const struct {
        int offset, want;
    } sensitivity[] = {{1, 1}, {199, 100}, {100, 51}}; // the bar's edges are the buttons'
    for (const auto& s : sensitivity) {
        click(mouseRects[2], s.offset);
        EXPECT_EQ(workingKeys.sensitivity, s.want) << s.offset;
    }
    // The last bar click left the sensitivity at 51, so one step down must give 50.
    click(keyRects[KEY_FIRST_ROW_RECT + 2], 162); // the minus button within row 2
    EXPECT_EQ(workingKeys.sensitivity, 50);
    workingKeys.crosshairs = 6;
    click(keyRects[KEY_FIRST_ROW_RECT + 3]);
    click(keyRects[KEY_FIRST_ROW_RECT + 4]);
    EXPECT_EQ(workingKeys.crosshairs, 0);
}

TEST_F(Options, OnlyDisplayAndTextureSettingsRestartTheProgram)
{
    // Indexed by control. A true entry must set the exit reason and leave the page open, since the
    // program is about to end; a false one only sends the page flying back.
    const bool restarts[7] = {true, true, false, true, true, false, false};
    for (int k = 0; k < 7; k++) {
        exitReason = 0;
        // Exit reason and queue are cleared so that the restart asked for by one control is not
        // counted for the next.
        clearMessageQueue();
        open(OPTIONS_GRAPHIC);
        GraphicSettings before = graphicSettings;
        click(graphicRects[k]);
        // Rectangle 7 is OK; 0 to 6 are the settings themselves.
        click(graphicRects[7]);
        EXPECT_EQ(exitReason, restarts[k] ? 1 : 0) << "control " << k;
        EXPECT_EQ(optionsPageState, restarts[k] ? PAGE_OPEN : PAGE_FLYING_BACK) << "control " << k;
        // Proves that the click changed something. Without this, a control that does nothing would
        // pass as one that needs no restart.
        EXPECT_NE(memcmp(&before, &graphicSettings, sizeof(before)), 0) << "control " << k;
        GraphicSettings changed = graphicSettings;
        // The live settings are wiped before the reload, so they can only match again if OK wrote
        // the new values to the file.
        memset(&graphicSettings, 0, sizeof(graphicSettings));
        loadConfigFile();
        EXPECT_EQ(memcmp(&changed, &graphicSettings, sizeof(changed)), 0) << "saved, control " << k;
    }
}

TEST_F(Options, OkSavesTheSoundAndSetsTheInterfaceVolume)
{
    // The three pairs lie on one line, 20 * volume - 2000: 0 gives -2000, 50 gives -1000 and 100
    // gives 0.
    const struct {
        int volume, want;
    } cases[] = {{0, -2000}, {100, 0}, {50, -1000}};
    for (const auto& c : cases) {
        open(OPTIONS_SOUND);
        workingSound.effectVolume = c.volume;
        press(SDL_SCANCODE_A);
        EXPECT_EQ(interfaceSoundVolume, c.want);
        EXPECT_EQ(optionsPageState, PAGE_FLYING_BACK);
        // No case uses -1, so the value found after loading has to come from the saved file.
        soundSettings.effectVolume = -1;
        loadConfigFile();
        EXPECT_EQ(soundSettings.effectVolume, c.volume);
    }
}

TEST_F(Options, CancelPutsBackTheHardwareTnLAndTheMusicVolume)
{
    enum Way { BUTTON, KEY_C, KEY_ESCAPE, RIGHT_CLICK };
    // Button, C, ESCAPE and right click must all undo the same things, so each goes through both
    // pages.
    for (Way way : {BUTTON, KEY_C, KEY_ESCAPE, RIGHT_CLICK}) {
        open(OPTIONS_GRAPHIC);
        int tnl = hardwareTnLActive;
        // This switch changes the active state before OK is pressed, so cancel has to restore it
        // and not merely drop the working copy.
        click(graphicRects[6]);
        ASSERT_EQ(hardwareTnLActive, !tnl) << "flipped at once";
        switch (way) {
        case BUTTON: click(graphicRects[8]); break;
        case KEY_C: press(SDL_SCANCODE_C); break;
        case KEY_ESCAPE: press(SDL_SCANCODE_ESCAPE); break;
        // The right click is made over the first control and must count as cancel, not as a use of
        // that control.
        case RIGHT_CLICK: click(graphicRects[0], -1, true); break;
        }
        EXPECT_EQ(optionsPageState, PAGE_FLYING_BACK) << way;
        EXPECT_EQ(hardwareTnLActive, tnl) << way;
        EXPECT_EQ(graphicSettings.hardwareTnL, tnl) << way;

        open(OPTIONS_SOUND);
        // The line is first set from the saved volume, so that the level noted next is the one
        // cancel must return to.
        setCDLineVolumeBy(soundSettings.musicVolume);
        int saved = cdLineLevel;
        // A click near the left end of the music bar gives a low volume, far enough from the saved
        // 60 to change the line level at once.
        click(soundRects[5], 10);
        ASSERT_NE(cdLineLevel, saved) << "previewed";
        switch (way) {
        case BUTTON: click(soundRects[9]); break;
        case KEY_C: press(SDL_SCANCODE_C); break;
        case KEY_ESCAPE: press(SDL_SCANCODE_ESCAPE); break;
        case RIGHT_CLICK: click(soundRects[0], -1, true); break;
        }
        EXPECT_EQ(cdLineLevel, saved) << way;
        EXPECT_EQ(soundSettings.musicVolume, 60) << way;
    }
}

TEST_F(Options, TheMenuOpensPagesByLetterAndLeavesBackwards)
{
    const struct {
        SDL_Scancode key;
        int page;
    } cases[] = {{SDL_SCANCODE_S, OPTIONS_SOUND}, {SDL_SCANCODE_G, OPTIONS_GRAPHIC}, {SDL_SCANCODE_C, OPTIONS_KEYS}};
    for (const auto& c : cases) {
        // Each letter opens a page, so the menu is put back as an open page before the next one is
        // tried.
        optionsPage = OPTIONS_MENU;
        optionsPageState = PAGE_OPEN;
        press(c.key);
        EXPECT_EQ(optionsPage, c.page);
        EXPECT_EQ(optionsPageState, PAGE_FLYING_IN);
        EXPECT_FLOAT_EQ(optionsMenuDepth, -1650);
        // Input waits for the flight and the panel's opening.
        press(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(optionsPageState, PAGE_FLYING_IN);
    }
    optionsPage = OPTIONS_MENU;
    for (SDL_Scancode key : {SDL_SCANCODE_X, SDL_SCANCODE_ESCAPE}) {
        // Mode and transition are put back before each key, so X and ESCAPE each have to cause the
        // backward move to 300 themselves.
        nextInterfaceMode = 600;
        transitionState = TRANSITION_IDLE;
        press(key);
        EXPECT_EQ(nextInterfaceMode, 300);
        EXPECT_EQ(transitionState, TRANSITION_START_BACKWARD);
    }
}

} // namespace
