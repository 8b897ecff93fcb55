/*
 * Handles the typing of one line. openTextBox seeds a private text from textEntryBuffer and sends
 * key messages to textBoxProc, which edits that text or closes the box. pollTextBox and
 * acceptBoxText copy it back to the buffer, and endTextEntry returns the keyboard and keeps or
 * clears the line. Since the box starts with what the buffer holds, the buffer must be prepared
 * before opening.
 */
#include "shell/text_entry.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/text_input.h"
#include "shell/cursors.h"
#include "shell/interface_mode.h"

#include <cstring>
#include <string>

int textEntryActive;
char textEntryBuffer[TEXT_ENTRY_SIZE];
int textEntryLength;
int textEntryMaxLength;
int textEntryPosition[2];
char textEntryHistory[TEXT_HISTORY_LINES][TEXT_ENTRY_SIZE];
int textBoxWindow;
int textBoxExitStep;
float inputCooldown;
char inGameTextLine[TEXT_ENTRY_SIZE];

enum { VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_ESCAPE = 0x1B };

// The box's own text and capacity: it takes no more bytes than its width
// holds, as the edit control of the system did.
static std::string boxText;
static int boxCapacity;

void beginTextEntry(int maxLength)
{
    memset(textEntryBuffer, 0, sizeof(textEntryBuffer));
    textEntryLength = 0;
    textEntryMaxLength = maxLength;
}

void openTextBox(int maxLength)
{
    // One byte of the buffer stays free for the terminator.
    boxCapacity = maxLength < TEXT_ENTRY_SIZE - 1 ? maxLength : TEXT_ENTRY_SIZE - 1;
    boxText.assign(textEntryBuffer, strnlen(textEntryBuffer, boxCapacity));
    textBoxWindow = 202;
    setFocusProcedure(textBoxProc);
    startTextInput();
}

void destroyTextBox()
{
    // Makes a second close harmless.
    if (!textBoxWindow)
        return;
    textBoxWindow = 0;
    boxText.clear();
    setFocusProcedure(nullptr);
    stopTextInput();
}

void pollTextBox()
{
    if (!textEntryActive || !textBoxWindow)
        return;
    size_t length = boxText.size() < TEXT_ENTRY_SIZE - 1 ? boxText.size() : TEXT_ENTRY_SIZE - 1;
    memcpy(textEntryBuffer, boxText.data(), length);
    textEntryBuffer[length] = 0;
    textEntryLength = (int)length;
}

// The edit control's own handling: typed characters that fit, and BACKSPACE,
// which takes the last whole character (two bytes for a Korean one).
static void editBoxKey(uint32_t message, uintptr_t code)
{
    if (message == WM_CHAR && code >= 0x20 && code != 0x7F) {
        int bytes = code > 0xFF ? 2 : 1;
        // A character goes in whole or not at all: with 4 of 5 bytes used, a two-byte character is
        // refused but a one-byte one still fits.
        if ((int)boxText.size() + bytes > boxCapacity)
            return;
        if (bytes == 2)
            boxText += (char)(code >> 8);
        boxText += (char)(code & 0xFF);
    } else if (message == WM_KEYDOWN && code == VK_BACK && !boxText.empty()) {
        // Walks from the start because a trail byte cannot be told from a lead byte when looking
        // backwards. For one Latin letter and one Korean character, last goes 0, then 1, and
        // erasing from 1 removes both Korean bytes.
        size_t last = 0;
        for (size_t i = 0; i < boxText.size(); i += ((unsigned char)boxText[i] >= 0x80 && i + 1 < boxText.size()) ? 2 : 1)
            last = i;
        boxText.erase(last);
    }
}

static void acceptBoxText()
{
    size_t length = boxText.size() < 127 ? boxText.size() : 127;
    memcpy(textEntryBuffer, boxText.data(), length);
    textEntryBuffer[length] = 0;
    textEntryLength = (int)length;
}

intptr_t textBoxProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_KEYDOWN) {
        if (wParam == VK_RETURN) {
            // RETURN is ignored while the cooldown runs, so the key press that opened the box
            // cannot also close it.
            if (!(inputCooldown > 0)) {
                // Must come before destroyTextBox, which empties the box text.
                acceptBoxText();
                destroyTextBox();
                endTextEntry(1);
                textBoxExitStep = 20;
            }
        } else if (wParam == VK_ESCAPE) {
            destroyTextBox();
            endTextEntry(0);
        } else if (wParam == VK_TAB && interfaceMode == 800) {
            destroyTextBox();
            endTextEntry(1);
            textBoxExitStep = isVirtualKeyDown(VK_SHIFT) ? 10 : 20;
        }
    }
    // A key that closed the box above has cleared textBoxWindow and is not treated as editing.
    if (textBoxWindow)
        editBoxKey(message, wParam);
    return 0;
}

void endTextEntry(int keep)
{
    textEntryActive = 0;
    if (keep) {
        clearKeyLatches();
        createKeyboardDevice();
        // A password never reaches the history that recalls typed lines.
        if (!passwordMode)
            pushTextHistory();
    } else {
        // The limit comes from the caller, so it is held to the buffer size; zero or less clears
        // nothing.
        int clear = textEntryMaxLength < TEXT_ENTRY_SIZE ? textEntryMaxLength : TEXT_ENTRY_SIZE;
        if (clear > 0)
            memset(textEntryBuffer, 0, clear);
        clearKeyLatches();
        createKeyboardDevice();
    }
    // Set after clearKeyLatches, which would otherwise leave the cooldown at 5.
    inputCooldown = 10;
}

void clearKeyLatches()
{
    memset(keyPressedLatch, 0, sizeof(keyPressedLatch));
    inputCooldown = 5;
}

void pushTextHistory()
{
    // The oldest line is overwritten first; in the reverse order the newest text would fill all
    // three lines.
    memcpy(textEntryHistory[2], textEntryHistory[1], TEXT_ENTRY_SIZE);
    memcpy(textEntryHistory[1], textEntryHistory[0], TEXT_ENTRY_SIZE);
    memcpy(textEntryHistory[0], textEntryBuffer, TEXT_ENTRY_SIZE);
}

void clearTextHistory()
{
    memset(textEntryHistory, 0, sizeof(textEntryHistory));
}

void openInGameTextBox(int, int, int maxLength)
{
    releaseKeyboardDevice();
    textEntryActive = 1;
    // Empties the buffer before openTextBox copies from it, so the box opens blank.
    beginTextEntry(maxLength);
    inputCooldown = 20;
    openTextBox(maxLength);
}

void readInGameTextBox()
{
    memset(inGameTextLine, 0, sizeof(inGameTextLine));
    if (textEntryBuffer[0])
        memcpy(inGameTextLine, textEntryBuffer, TEXT_ENTRY_SIZE);
    inGameTextLine[TEXT_ENTRY_SIZE - 1] = 0;
    textEntryActive = 0;
    clearKeyLatches();
    createKeyboardDevice();
}
