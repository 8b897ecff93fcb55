#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/platform_events.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>

namespace {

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
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        leftHeld = rightHeld = leftClicked = rightClicked = 0;
    }
    void TearDown() override { shutdownInput(); }
};

TEST_F(KeyTests, PressIsReportedOncePerPress)
{
    pushKey(SDL_SCANCODE_A, true);
    std::vector<int> frames;
    for (int frame = 0; frame < 10; frame++)
        frames.push_back(isKeyPressed(keyA));
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(isKeyHeld(keyA));

    pushKey(SDL_SCANCODE_A, false);
    EXPECT_EQ(isKeyPressed(keyA), 0);
    EXPECT_FALSE(isKeyHeld(keyA));
    pushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(isKeyPressed(keyA), 1);
    EXPECT_EQ(isKeyPressed(keyA), 0);
}

TEST_F(KeyTests, RecreatingTheKeyboardClearsTheLatches)
{
    pushKey(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(isKeyPressed(keyEnter), 1);
    EXPECT_EQ(isKeyPressed(keyEnter), 0);
    releaseKeyboardDevice();
    EXPECT_EQ(isKeyHeld(keyEnter), 0); // a released keyboard reads up
    ASSERT_TRUE(createKeyboardDevice());
    EXPECT_EQ(isKeyPressed(keyEnter), 1);
}

TEST_F(KeyTests, MouseCodesComeFromThePollFlags)
{
    leftHeld = 0x80;
    leftClicked = 1;
    EXPECT_EQ(isKeyHeld(250), 0x80);
    EXPECT_EQ(isKeyPressed(250), 1);
    EXPECT_EQ(isKeyPressed(250), 1); // every caller within the frame sees the click
    rightHeld = 0x80;
    EXPECT_EQ(isKeyHeld(251), 0x80);
    EXPECT_EQ(isKeyPressed(251), 0);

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
    pushKey(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(isVirtualKeyDown(0x1B));
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 1);
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 0);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(isVirtualKeyPressed(0x1B), 0);
    EXPECT_FALSE(isVirtualKeyDown(0x1B));
}

TEST(KeyNames, EveryNamedKeyHasAnSdlKeyAndBack)
{
    int named = 0;
    for (int code = 0; code < KEY_CODE_COUNT; code++) {
        if (!strcmp(keyNameTable[code], " "))
            continue;
        named++;
        EXPECT_EQ(strchr(keyNameTable[code], ' '), nullptr) << code;
        EXPECT_EQ(findKeyCodeBy(keyNameTable[code]), code);
        if (code >= 250)
            continue;
        int sdl = sdlScancodeFromScanCode(code);
        EXPECT_NE(sdl, 0) << keyNameTable[code];
        EXPECT_EQ(scanCodeFromSdl(sdl), code) << keyNameTable[code];
    }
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
        if (!strncmp(name, "NUM-", 4) && name[4] >= '0' && name[4] <= '9')
            expected = std::string("Keypad ") + name[4];
        const char* sdl = SDL_GetScancodeName((SDL_Scancode)sdlScancodeFromScanCode(code));
        EXPECT_EQ(strcasecmp(sdl, expected.c_str()), 0) << name << " reads SDL's " << sdl;
        checked++;
    }
    EXPECT_EQ(checked, 104); // the 109 names but the five mouse codes
}

} // namespace
