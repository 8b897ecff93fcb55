/*
 * Turns the polled mouse and keyboard state into input for the current screen. The mouse poll
 * moves the shared cursor, wheel and button flags; the key pass and the mouse pass then look up
 * interfaceMode in one table and call the handler they find. A running transition keeps both from
 * the screen, and an open message box takes the input in its place. A mode without a row in the
 * table gets no input at all.
 */
#include "screens/input/input_dispatch.h"

#include "foundation/platform/input_devices.h"
#include "shell/status_message.h"
#include "screens/screen_modes.h"
#include "shell/text_entry.h"
#include "shell/title_screen.h"
#include "shell/tunnel.h"
#include "shell/interface_mode.h"
#include "shell/startup.h"

int mouseX = 310, mouseY = 230;
int mouseWheel;
int middleHeld, middleClicked;
int mouseButtonLatch[3];

static void pollButton(int index, int* held, int* clicked)
{
    bool down = (mouseState.buttons[index] & 0x80) != 0;
    *held = down ? 0x80 : 0;
    // A click is reported only by the first poll of a press: held over three polls, the button
    // gives 1, 0, 0. The latch remembers the press until the release clears it.
    if (!down) {
        *clicked = 0;
        mouseButtonLatch[index] = 0;
    } else if (mouseButtonLatch[index]) {
        *clicked = 0;
    } else {
        *clicked = 1;
        mouseButtonLatch[index] = 1;
    }
}

// The cursor is held inside the virtual screen in the interface and inside
// the window in game (the same at 640 x 480).
void pollMouse()
{
    updateMouseAcquire();
    readMouseState();
    mouseX += mouseState.dx;
    mouseY += mouseState.dy;
    // The usual 120 units of one wheel notch become one step, with the sign turned: 120 lowers
    // mouseWheel by 1.
    mouseWheel += mouseState.dz / -120;
    if (mouseX > 630)
        mouseX = 630;
    pollButton(0, &leftHeld, &leftClicked);
    pollButton(1, &rightHeld, &rightClicked);
    pollButton(2, &middleHeld, &middleClicked);
    int width = interfaceMode == 9999 ? screenWidth : 640;
    int height = interfaceMode == 9999 ? screenHeight : 480;
    if (mouseX < 0)
        mouseX = 0;
    else if (mouseX >= width)
        mouseX = width - 1;
    if (mouseY < 0)
        mouseY = 0;
    else if (mouseY >= height)
        mouseY = height - 1;
    // Wrapping goes to the opposite end, not by remainder: any value below 0 becomes 9 and any
    // above 9 becomes 0.
    if (mouseWheel < 0)
        mouseWheel = 9;
    else if (mouseWheel > 9)
        mouseWheel = 0;
}

typedef void (*InputHandler)();

// Both handlers are called without a null check, so each row has to name two functions.
struct ModeHandlers {
    int mode;
    InputHandler keys;
    InputHandler mouse;
};

static const ModeHandlers modeHandlers[] = {
    {200, checkTitleKeys, handleTitleClick},
    {210, handlePilotSelectKeys, handlePilotSelectMouse},
    {300, handleMainMenuKeys, handleMainMenuMouse},
    {400, handleMultiKeys, handleMultiMouse},
    {500, handleStageSelectKeys, handleStageSelectMouse},
    {600, handleOptionsKeys, handleOptionsMouse},
    {700, handleArmKeys, handleArmMouse},
    {800, handleLobbyKeys, handleLobbyMouse},
    {900, handleMissionKeys, handleMissionMouse},
    {9999, handleLoungeKeys, handleLoungeMouse},
};

static const ModeHandlers* handlersOf(int mode)
{
    for (const ModeHandlers& h : modeHandlers)
        if (h.mode == mode)
            return &h;
    return nullptr;
}

void processInterfaceKeys()
{
    // While a text box is open the keyboard belongs to it, and a typed letter must not also work
    // as a screen's shortcut.
    if (textEntryActive)
        return;
    // Done before the transition and cooldown checks, so the keyboard is regained even while its
    // keys are being ignored.
    reacquireKeyboard();
    if (transitionState != TRANSITION_IDLE || inputCooldown > 0)
        return;
    if (messageBoxShown) {
        closeMessageBoxByKeys();
        return;
    }
    if (const ModeHandlers* h = handlersOf(interfaceMode))
        h->keys();
}

// The text box and the cooldown do not stop the mouse.
void processInterfaceMouse()
{
    // Polling comes before the checks, so that the cursor keeps moving and the latches keep
    // following the buttons during a transition.
    pollMouse();
    if (transitionState != TRANSITION_IDLE)
        return;
    // The box takes the click and returns, which keeps the same click from reaching the screen
    // behind it.
    if (messageBoxShown) {
        handleMessageBoxClick();
        return;
    }
    if (const ModeHandlers* h = handlersOf(interfaceMode))
        h->mouse();
}
