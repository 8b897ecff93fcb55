/*
 * Drives the text box from SDL events to the finished line and checks what ends up in the buffer,
 * the history and the keyboard state. Events go through handlePlatformEvent into the message
 * queue, and drain then dispatches the queue and polls the box. The state is global, so the
 * fixture resets it before a test and closes the box after it.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/text_input.h"
#include "shell/interface_mode.h"
#include "shell/text_entry.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

enum { VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B };

// Feeds SDL events through the pump and runs the message loop's passes.
class TextEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearMessageQueue();
        clearPlatformInput();
        ASSERT_TRUE(initInput());
        clearTextHistory();
        interfaceMode = 210;
        inputCooldown = 0;
        openField(20);
    }
    void TearDown() override
    {
        destroyTextBox();
        textEntryActive = 0;
        shutdownInput();
    }

    void openField(int maxLength)
    {
        // The keyboard device is given up before the box opens; accepting a line brings it back,
        // which the tests read from keyboardReady.
        releaseKeyboardDevice();
        textEntryActive = 1;
        beginTextEntry(maxLength);
        openTextBox(maxLength);
    }

    void type(const char* utf8)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
        handlePlatformEvent(&event);
        drain();
    }

    void key(SDL_Scancode scancode)
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        handlePlatformEvent(&event);
        event.type = SDL_KEYUP;
        handlePlatformEvent(&event);
        drain();
    }

    // The queue is emptied before the poll, so the box has seen the typed keys when its state is
    // examined.
    void drain()
    {
        WindowMessage message;
        while (getMessage(&message))
            dispatchMessage(&message);
        pollTextBox();
    }
};

TEST_F(TextEntry, HangulArrivesAsItsTwoKsx1001Bytes)
{
    type("A");
    type("\xED\x95\x9C"); // HAN
    type("\xF0\x9F\x98\x80"); // an emoji has no KS X 1001 form
    type("\xEB\x98\xA0"); // a syllable outside the 2,350 is dropped too
    // One byte for A and two for the syllable; the two dropped characters add nothing.
    EXPECT_EQ(textEntryLength, 3);
    EXPECT_STREQ(textEntryBuffer, "A\xC7\xD1");
    key(SDL_SCANCODE_BACKSPACE);
    EXPECT_STREQ(textEntryBuffer, "A"); // the whole character goes
}

TEST_F(TextEntry, TheLimitCountsBytes)
{
    destroyTextBox();
    openField(3);
    type("ab");
    // With "ab" stored, 2 + 2 = 4 passes the limit of 3, so the character is refused whole instead
    // of being split. The single byte of "c" still fits afterwards.
    type("\xED\x95\x9C"); // two bytes would pass the limit
    type("c");
    EXPECT_STREQ(textEntryBuffer, "abc");
    type("d");
    EXPECT_STREQ(textEntryBuffer, "abc");
}

TEST_F(TextEntry, ReturnIsIgnoredDuringTheCooldownThenAcceptsIntoTheHistory)
{
    type("first");
    inputCooldown = 3;
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(textEntryActive, 1);
    EXPECT_NE(textBoxWindow, 0);
    inputCooldown = 0;
    key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(textEntryActive, 0);
    EXPECT_EQ(textBoxWindow, 0);
    EXPECT_STREQ(textEntryBuffer, "first");
    EXPECT_STREQ(textEntryHistory[0], "first");
    EXPECT_EQ(textBoxExitStep, 20);
    EXPECT_EQ(inputCooldown, 10);
    EXPECT_EQ(keyboardReady, 1); // the keyboard is back

    // With "first" these make four accepted lines for three history entries, newest at index 0.
    const char* lines[] = {"second", "third", "fourth"};
    for (const char* line : lines) {
        openField(20);
        type(line);
        // The last accepted line left a cooldown of 10, which would make the box ignore this
        // Return.
        inputCooldown = 0;
        key(SDL_SCANCODE_RETURN);
    }
    EXPECT_STREQ(textEntryHistory[0], "fourth");
    EXPECT_STREQ(textEntryHistory[1], "third");
    EXPECT_STREQ(textEntryHistory[2], "second"); // the oldest dropped
}

TEST_F(TextEntry, EscapeClearsOnlyTheFieldAndTabLeavesOnlyInTheOnlineLobby)
{
    // Marks bytes just behind the 20 the field may use, to show where the clearing stops.
    memset(textEntryBuffer + 20, 'x', 4);
    type("name");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(textEntryActive, 0);
    EXPECT_EQ(textEntryBuffer[0], 0);
    EXPECT_EQ(textEntryBuffer[20], 'x'); // past the field's length

    openField(20);
    key(SDL_SCANCODE_TAB);
    EXPECT_EQ(textEntryActive, 1);
    // Tab did nothing in mode 210; in mode 800 it accepts the line into the history as Return
    // does.
    interfaceMode = 800;
    type("id");
    key(SDL_SCANCODE_TAB);
    EXPECT_EQ(textEntryActive, 0);
    EXPECT_STREQ(textEntryHistory[0], "id");
    EXPECT_EQ(textBoxExitStep, 20);
}

TEST_F(TextEntry, KeysReadUpWhileTheBoxIsOpenAndAHeldKeyIsReportedAgainAfter)
{
    // No key-up follows, so A stays down through the whole test. The open box hides it, and once
    // Escape closes the box the key counts as a new press.
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    handlePlatformEvent(&event);
    drain();
    EXPECT_EQ(isKeyHeld(30), 0);
    EXPECT_EQ(isKeyPressed(30), 0);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(isKeyPressed(30), 1);
}

TEST_F(TextEntry, InGameLineIsTakenWhenNotEmpty)
{
    // The fixture's own box has to go first, as the in-game box is opened by a different call.
    destroyTextBox();
    textEntryActive = 0;
    openInGameTextBox(0, 0, 60);
    EXPECT_EQ(inputCooldown, 20);
    key(SDL_SCANCODE_RETURN); // within the cooldown
    EXPECT_EQ(textEntryActive, 1);
    // Closing the box by hand leaves an empty entry for readInGameTextBox, which ends the entry
    // and leaves the line empty.
    destroyTextBox();
    readInGameTextBox();
    EXPECT_EQ(inGameTextLine[0], 0);
    EXPECT_EQ(textEntryActive, 0);
}

} // namespace
