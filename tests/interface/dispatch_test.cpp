/*
 * Feeds keys and clicks in at the platform level, lets the two process functions carry them to the
 * title screen, and reads the outcome from globals such as titleEnding and messageBoxShown. Since
 * that state is shared, the fixture puts it back to a known start before each use. The last test
 * leaves input aside: it swaps the performance counter's readers for stepped ones and checks the
 * frameFactor that runInterfaceFrame derives from the elapsed time.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/platform/performance_counter.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/timer.h"
#include "shell/status_message.h"
#include "screens/input/input_dispatch.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/text_entry.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"
#include "tests/support/test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// The title screen's handlers show what reached the screen: a key or a
// click ends the title.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlatformInput();
        initKeyCodes();
        ASSERT_TRUE(initInput());
        interfaceMode = 200;
        titleEnding = 0;
        textEntryActive = 0;
        transitionState = TRANSITION_IDLE;
        messageBoxShown = 0;
        inputCooldown = 0;
        leftClicked = rightClicked = 0;
        platformMouse.buttons[0] = 0;
        // Polling once with the button up makes the press from click() a change from up to down.
        pollMouse(); // the button seen up
    }
    void TearDown() override { shutdownInput(); }

    void pressReturn()
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        handlePlatformEvent(&event);
    }
    void click()
    {
        platformMouse.buttons[0] = 0x80;
    }
};

TEST_F(Dispatch, GuardsBetweenTheInputAndTheScreen)
{
    // A zero in wantEnding means the input did not reach the title. In the message box rows both
    // results are zero: the key or click that closes the box is used up and does not also end the
    // title. With a transition under way the box stays, even when both inputs arrive.
    struct Case {
        const char* name;
        int textBox, transition, messageBox, cooldown;
        bool key, mouse;
        int wantEnding, wantMessageBox;
    } cases[] = {
        {"plain key", 0, 0, 0, 0, true, false, 1, 0},
        {"plain click", 0, 0, 0, 0, false, true, 1, 0},
        {"text box blocks keys", 1, 0, 0, 0, true, false, 0, 0},
        {"text box lets clicks through", 1, 0, 0, 0, false, true, 1, 0},
        {"cooldown blocks keys", 0, 0, 0, 1, true, false, 0, 0},
        {"cooldown lets clicks through", 0, 0, 0, 1, false, true, 1, 0},
        {"transition blocks keys", 0, 1, 0, 0, true, false, 0, 0},
        {"transition blocks clicks", 0, 1, 0, 0, false, true, 0, 0},
        {"transition keeps the message box", 0, 1, 1, 0, true, true, 0, 1},
        {"message box closes by key only", 0, 0, 1, 0, true, false, 0, 0},
        {"message box closes by click only", 0, 0, 1, 0, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        // Repeated for each row, because the row before may have left a title ending or a key held
        // down.
        SetUp();
        textEntryActive = c.textBox;
        if (c.textBox)
            releaseKeyboardDevice(); // as a screen opens the box
        transitionState = c.transition;
        messageBoxShown = c.messageBox;
        inputCooldown = (float)c.cooldown;
        if (c.key)
            pressReturn();
        if (c.mouse)
            click();
        processInterfaceKeys();
        processInterfaceMouse();
        EXPECT_EQ(titleEnding, c.wantEnding) << c.name;
        EXPECT_EQ(messageBoxShown, c.wantMessageBox) << c.name;
    }
}

TEST_F(Dispatch, ASecondKeyDoesNotRestartTheTitlesEnd)
{
    pressReturn();
    processInterfaceKeys();
    ASSERT_EQ(titleEnding, 1);
    // 7 is a marker: if the second key began the ending afresh, the count would not still be 7.
    titleEndFrames = 7;
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    // RETURN has had no key-up event, so the second press uses another key.
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    handlePlatformEvent(&event);
    processInterfaceKeys();
    EXPECT_EQ(titleEndFrames, 7);
}

int64_t fakeCounter;
int64_t counterStep;

bool readSteppingCounter(int64_t* value)
{
    // The clock moves only when it is read, by counterStep each time, so the result does not
    // depend on the machine's speed.
    fakeCounter += counterStep;
    *value = fakeCounter;
    return true;
}

bool readMegahertz(int64_t* value)
{
    *value = 1000000;
    return true;
}

TEST(FrameFactor, IsTheFramesSixtiethsAndResetsAboveTwenty)
{
    OffscreenGL gl(64, 64);
    ASSERT_TRUE(gl.ready());
    // The readers are global pointers, so they are put back at the end for the tests that follow.
    CounterReader savedCounter = performanceCounterReader, savedFrequency = performanceFrequencyReader;
    performanceCounterReader = readSteppingCounter;
    performanceFrequencyReader = readMegahertz;
    initTimer();
    timerFirstCall = 1;
    getTime();
    interfaceMode = enteredInterfaceMode = 9999; // draws nothing, not even the cursor
    struct Case {
        // At a frequency of 1000000 a count is one microsecond: 100000 is 0.1 s, or 6 sixtieths.
        // 333333 comes to just under 20 and is kept, while 340000 would be 20.4 and gives 1
        // instead.
        int64_t microsecondsPerRead;
        float want;
    } cases[] = {{8333, 0.5f}, {16667, 1.0f}, {100000, 6.0f}, {333333, 20.0f}, {340000, 1.0f}, {500000, 1.0f}};
    for (const Case& c : cases) {
        counterStep = c.microsecondsPerRead;
        runInterfaceFrame();
        EXPECT_NEAR(frameFactor, c.want, 0.01f) << c.microsecondsPerRead;
    }
    performanceCounterReader = savedCounter;
    performanceFrequencyReader = savedFrequency;
}

} // namespace
