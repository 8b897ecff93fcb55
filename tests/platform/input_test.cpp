/*
 * Feeds made-up SDL events through handlePlatformEvent and checks what the key queries then
 * answer. Two kinds of state are under test: whether a key is down, which also stays true for the
 * rest of a frame in which it was tapped, and a latch that lets one press be reported once.
 * beginInputFrame marks the frame boundary, so where a test places it between events decides the
 * result. The last tests walk the key name table and compare its codes and names with SDL's.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>

namespace {

// Goes through the same entry point as a real event, with only the type and scancode filled in and
// the rest zero.
void pushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    handlePlatformEvent(&event);
}

class KeyTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State from an earlier test is cleared first, and initKeyCodes must run before the tests
        // use keyA and the other key variables, which get their codes there.
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        // These are globals that the mouse test writes directly, so a value left behind would
        // reach the next test.
        leftHeld = rightHeld = leftClicked = rightClicked = 0;
    }
    void TearDown() override { shutdownInput(); }
};

TEST_F(KeyTests, PressIsReportedOncePerPress)
{
    pushKey(SDL_SCANCODE_A, true);
    std::vector<int> frames;
    // No frame starts inside this loop: asking is what uses up the press, not the passing of a
    // frame. The key stays held throughout.
    for (int frame = 0; frame < 10; frame++)
        frames.push_back(isKeyPressed(keyA));
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(isKeyHeld(keyA));

    // The release needs a new frame. A key that goes down and up within one frame still reads as
    // held until that frame ends.
    beginInputFrame();
    pushKey(SDL_SCANCODE_A, false);
    EXPECT_EQ(isKeyPressed(keyA), 0);
    EXPECT_FALSE(isKeyHeld(keyA));
    beginInputFrame();
    pushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(isKeyPressed(keyA), 1);
    EXPECT_EQ(isKeyPressed(keyA), 0);
}

// A page that tests a key only now and then: a press made while nothing
// tested the key counts, one already reported does not count again.
TEST_F(KeyTests, APressMadeWhileNothingTestedTheKeyIsStillANewPress)
{
    pushKey(SDL_SCANCODE_O, true);
    EXPECT_EQ(isKeyPressed(keyO), 1); // one page takes the press
    beginInputFrame();
    pushKey(SDL_SCANCODE_O, false);
    beginInputFrame();
    pushKey(SDL_SCANCODE_O, true); // up and down again with no test between
    EXPECT_EQ(isKeyPressed(keyO), 1) << "the next page's press was swallowed";
    EXPECT_EQ(isKeyPressed(keyO), 0) << "and is reported once";
}

TEST_F(KeyTests, RecreatingTheKeyboardClearsTheLatches)
{
    pushKey(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(isKeyPressed(keyEnter), 1);
    EXPECT_EQ(isKeyPressed(keyEnter), 0);
    // No key-up event is sent, so the key was down when the device went away. Creating the device
    // again drops the latch, and the same unbroken hold is then reported as a new press.
    releaseKeyboardDevice();
    EXPECT_EQ(isKeyHeld(keyEnter), 0); // a released keyboard reads up
    ASSERT_TRUE(createKeyboardDevice());
    EXPECT_EQ(isKeyPressed(keyEnter), 1);
}

TEST_F(KeyTests, MouseCodesComeFromThePollFlags)
{
    // Codes 250 and 251 answer from these flags rather than from button events, so the test sets
    // them by hand.
    leftHeld = 0x80;
    leftClicked = 1;
    EXPECT_EQ(isKeyHeld(250), 0x80);
    EXPECT_EQ(isKeyPressed(250), 1);
    EXPECT_EQ(isKeyPressed(250), 1); // every caller within the frame sees the click
    rightHeld = 0x80;
    EXPECT_EQ(isKeyHeld(251), 0x80);
    // The right button is held but its click flag is still 0, so holding alone gives no press.
    EXPECT_EQ(isKeyPressed(251), 0);

    // Even with a third button down and wheel motion in the device state, codes 252 to 254 read as
    // idle.
    platformMouse.buttons[2] = 0x80;
    platformMouse.dz = 120;
    for (int code = 252; code <= 254; code++) {
        EXPECT_EQ(isKeyHeld(code), 0) << code;
        EXPECT_EQ(isKeyPressed(code), 0) << code;
    }
    EXPECT_EQ(isKeyHeld(keyNone), 0);
    EXPECT_EQ(isKeyPressed(0), 0);
}

TEST_F(KeyTests, VirtualKeysLatchLikeScanCodes)
{
    // 0x1B is the Windows virtual key code for Escape. The press latch behaves as it does for scan
    // codes: one report, then 0 until a new press.
    pushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(isVirtualKeyDown(0x1B));
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 1);
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 0);
    beginInputFrame();
    pushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 0);
    EXPECT_FALSE(isVirtualKeyDown(0x1B));
}

void pushButton(int button, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = (Uint8)button;
    handlePlatformEvent(&event);
}

// One input event, or the start of the next frame.
struct InputStep {
    enum { KEY, BUTTON, FRAME } kind;
    int id; // SDL scancode or SDL button
    bool down;
};

// The id and down values are placeholders, because a FRAME step uses neither.
const InputStep nextFrame = {InputStep::FRAME, 0, false};

InputStep key(SDL_Scancode scancode, bool down)
{
    return {InputStep::KEY, scancode, down};
}

InputStep button(int sdlButton, bool down)
{
    return {InputStep::BUTTON, sdlButton, down};
}

// Plays short event scripts and checks one virtual key at the end of each. A virtual key can stand
// for two physical keys: 0x10 is either Shift, so with both down and the left one released it must
// still read down, and it reads up only once both are released. The scripts start a new frame
// before a release, since a release in the frame of its press would count as a tap and still read
// down.
TEST_F(KeyTests, VirtualKeysOfButtonsTwinKeysAndTaps)
{
    struct Case {
        const char* name;
        std::vector<InputStep> steps;
        int virtualKey;
        bool down;
    } cases[] = {
        {"left button", {button(SDL_BUTTON_LEFT, true)}, 0x01, true},
        {"right button", {button(SDL_BUTTON_RIGHT, true)}, 0x02, true},
        {"middle button", {button(SDL_BUTTON_MIDDLE, true)}, 0x04, true},
        {"left button released", {button(SDL_BUTTON_LEFT, true), nextFrame, button(SDL_BUTTON_LEFT, false)}, 0x01,
         false},
        {"one Shift of two released",
         {key(SDL_SCANCODE_LSHIFT, true), key(SDL_SCANCODE_RSHIFT, true), nextFrame, key(SDL_SCANCODE_LSHIFT, false)},
         0x10, true},
        {"both Shifts released",
         {key(SDL_SCANCODE_LSHIFT, true), key(SDL_SCANCODE_RSHIFT, true), nextFrame, key(SDL_SCANCODE_LSHIFT, false),
          key(SDL_SCANCODE_RSHIFT, false)},
         0x10, false},
        {"one Ctrl of two released",
         {key(SDL_SCANCODE_RCTRL, true), key(SDL_SCANCODE_LCTRL, true), nextFrame, key(SDL_SCANCODE_RCTRL, false)},
         0x11, true},
        {"one Alt of two released",
         {key(SDL_SCANCODE_LALT, true), key(SDL_SCANCODE_RALT, true), nextFrame, key(SDL_SCANCODE_RALT, false)}, 0x12,
         true},
        {"keypad Enter released under Return",
         {key(SDL_SCANCODE_RETURN, true), key(SDL_SCANCODE_KP_ENTER, true), nextFrame,
          key(SDL_SCANCODE_KP_ENTER, false)},
         0x0D, true},
        {"key tapped inside the frame", {key(SDL_SCANCODE_A, true), key(SDL_SCANCODE_A, false)}, 'A', true},
        {"tapped key in the next frame", {key(SDL_SCANCODE_A, true), key(SDL_SCANCODE_A, false), nextFrame}, 'A',
         false},
        {"click inside the frame", {button(SDL_BUTTON_LEFT, true), button(SDL_BUTTON_LEFT, false)}, 0x01, true},
        {"clicked button in the next frame",
         {button(SDL_BUTTON_RIGHT, true), button(SDL_BUTTON_RIGHT, false), nextFrame}, 0x02, false},
    };
    for (const Case& c : cases) {
        // Keys left down by one script would otherwise leak into the next.
        clearPlatformInput();
        for (const InputStep& step : c.steps) {
            if (step.kind == InputStep::KEY)
                pushKey((SDL_Scancode)step.id, step.down);
            else if (step.kind == InputStep::BUTTON)
                pushButton(step.id, step.down);
            else
                beginInputFrame();
        }
        // The query returns an int whose nonzero value is not fixed, so it is reduced to true or
        // false before comparing.
        EXPECT_EQ(isVirtualKeyDown(c.virtualKey) != 0, c.down) << c.name;
    }
}

TEST_F(KeyTests, ATapInsideOneFrameIsOnePress)
{
    // Both events arrive before anything asks, so the state must remember the press although the
    // key is already up again.
    pushKey(SDL_SCANCODE_RETURN, true);
    pushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(isKeyHeld(keyEnter)) << "held for the frame it was tapped in";
    EXPECT_EQ(isKeyPressed(keyEnter), 1);
    EXPECT_EQ(isKeyPressed(keyEnter), 0);
    beginInputFrame();
    EXPECT_FALSE(isKeyHeld(keyEnter));
    EXPECT_EQ(isKeyPressed(keyEnter), 0);
    pushKey(SDL_SCANCODE_RETURN, true);
    pushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(isKeyPressed(keyEnter), 1) << "the next tap is a new press";

    // Twin keys keep their own scan codes.
    clearPlatformInput();
    // Return is scan code 28 and keypad Enter is 156. Releasing one must not affect the other
    // here, although virtual key 0x0D joins them.
    pushKey(SDL_SCANCODE_RETURN, true);
    pushKey(SDL_SCANCODE_KP_ENTER, true);
    beginInputFrame();
    pushKey(SDL_SCANCODE_KP_ENTER, false);
    EXPECT_TRUE(isKeyHeld(28));
    EXPECT_FALSE(isKeyHeld(156));
}

TEST(KeyNames, EveryNamedKeyHasAnSdlKeyAndBack)
{
    int named = 0;
    for (int code = 0; code < KEY_CODE_COUNT; code++) {
        // A single space marks a code that has no name.
        if (!strcmp(keyNameTable[code], " "))
            continue;
        named++;
        // A name with a space inside would be caught here. The round trip on the next line also
        // proves names unique, since a repeated name could not lead back to both codes.
        EXPECT_EQ(strchr(keyNameTable[code], ' '), nullptr) << code;
        EXPECT_EQ(findKeyCodeBy(keyNameTable[code]), code);
        // Codes from 250 up belong to the mouse and have no SDL scancode to map to.
        if (code >= 250)
            continue;
        int sdl = sdlScancodeFromScanCode(code);
        // 0 is SDL_SCANCODE_UNKNOWN, which would mean the code has no mapping.
        EXPECT_NE(sdl, 0) << keyNameTable[code];
        EXPECT_EQ(scanCodeFromSdl(sdl), code) << keyNameTable[code];
    }
    // Pins the size of the table, so that a name lost or added by accident fails even if the
    // mappings still agree.
    EXPECT_EQ(named, 109);
    initKeyCodes();
    EXPECT_EQ(keyEscape, 1);
    EXPECT_EQ(keyEnter, 28);
    EXPECT_EQ(keySpacebar, 57);
    EXPECT_EQ(keyLeft, 203);
    EXPECT_EQ(keyRight, 205);
    EXPECT_EQ(keyUp, 200);
    EXPECT_EQ(keyDown, 208);
    EXPECT_EQ(keyLeftButton, 250);
    EXPECT_EQ(keyRightButton, 251);
    EXPECT_EQ(keyDelete2, 211);
}

// The names the configuration stores must name the keys SDL reads: each
// equals SDL's own name without regard to case, or is one of these.
TEST(KeyNames, EachNameIsTheKeySdlCallsSo)
{
    static const struct {
        const char* ours;
        const char* sdl;
    } renamed[] = {
        {"ENTER", "Return"},          {"LEFT-CONTROL", "Left Ctrl"},  {"RIGHT-CONTROL", "Right Ctrl"},
        {"LEFT-SHIFT", "Left Shift"}, {"RIGHT-SHIFT", "Right Shift"}, {"LEFT-ALT", "Left Alt"},
        {"RIGHT-ALT", "Right Alt"},   {"SPACEBAR", "Space"},          {"CAPS-LOCK", "CapsLock"},
        {"NUM-LOCK", "Numlock"},      {"SCROLL-LOCK", "ScrollLock"},  {"*", "Keypad *"},
        {"NUM-MINUS", "Keypad -"},    {"NUM-ADD", "Keypad +"},        {"NUM-DECIMAL", "Keypad ."},
        {"NUM-ENTER", "Keypad Enter"}, {"NUM-COMMA", "Keypad ,"},     {"NUM-DIVIDE", "Keypad /"},
        {"SYSRQ", "PrintScreen"},     {"PGUP", "PageUp"},             {"PGDN", "PageDown"},
        {"LEFT-WIN", "Left GUI"},     {"RIGHT-WIN", "Right GUI"},     {"APPS", "Application"},
    };
    int checked = 0;
    for (int code = 0; code < 250; code++) {
        const char* name = keyNameTable[code];
        if (!strcmp(name, " "))
            continue;
        std::string expected = name;
        for (const auto& r : renamed)
            if (!strcmp(r.ours, name))
                expected = r.sdl;
        // Digit keys follow one pattern and need no row above: NUM-7 becomes "Keypad 7". The digit
        // test keeps NUM-LOCK and NUM-ADD out, so they retain the names found in the table.
        if (!strncmp(name, "NUM-", 4) && name[4] >= '0' && name[4] <= '9')
            expected = std::string("Keypad ") + name[4];
        const char* sdl = SDL_GetScancodeName((SDL_Scancode)sdlScancodeFromScanCode(code));
        EXPECT_EQ(strcasecmp(sdl, expected.c_str()), 0) << name << " reads SDL's " << sdl;
        checked++;
    }
    EXPECT_EQ(checked, 104); // the 109 names but the five mouse codes
}

} // namespace
