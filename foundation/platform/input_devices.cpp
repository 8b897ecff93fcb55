#include "foundation/platform/input_devices.h"

#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"

#include <SDL2/SDL.h>
#include <cstring>

int keyboardReady;
int mouseReady;
uint8_t keyboardState[256];
uint32_t keyPressedLatch[256];
MouseState mouseState;
int leftHeld, rightHeld;
int leftClicked, rightClicked;
int32_t virtualKeyLatch[256];
CursorPosition cursorPosition;

// The devices stand on SDL's event subsystem; "acquired" means SDL delivers
// events, which it does for as long as it runs.
static bool inputCreated;
static bool keyboardExists;
static bool mouseExists;

static bool devicesAvailable()
{
    return SDL_WasInit(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

int initInput()
{
    if (!devicesAvailable())
        return 0;
    inputCreated = true;
    return createKeyboardDevice() && createMouseDevice();
}

int createKeyboardDevice()
{
    if (!inputCreated || !devicesAvailable())
        return 0;
    keyboardExists = true;
    memset(keyPressedLatch, 0, sizeof(keyPressedLatch));
    keyboardReady = 1;
    return 1;
}

int createMouseDevice()
{
    if (!inputCreated || !devicesAvailable())
        return 0;
    mouseExists = true;
    mouseReady = 1;
    return 1;
}

void releaseKeyboardDevice()
{
    keyboardExists = false;
    keyboardReady = 0;
}

void releaseMouseDevice()
{
    mouseExists = false;
    mouseReady = 0;
}

void shutdownInput()
{
    releaseKeyboardDevice();
    releaseMouseDevice();
    inputCreated = false;
}

void reacquireKeyboard()
{
}

int updateMouseAcquire()
{
    if (!mouseExists)
        return 0;
    setRelativeMouse(true);
    return 1;
}

int readMouseState()
{
    if (!mouseExists)
        return 1;
    takeMouseMotion(&mouseState.dx, &mouseState.dy, &mouseState.dz);
    memcpy(mouseState.buttons, platformMouse.buttons, sizeof(mouseState.buttons));
    return 1;
}

// Reads the whole keyboard again on every test, as the device did.
int isKeyDown(int code)
{
    if (!keyboardReady || code < 0 || code > 255)
        return 0;
    memcpy(keyboardState, platformKeyState, sizeof(keyboardState));
    return (keyboardState[code] & 0x80) ? 1 : 0;
}

// A latch holds the number of the press it last reported (0: none), so a
// press is reported once, and a new press counts even when the key went up
// while nothing tested it: a press for one page is neither swallowed by the
// latch of a press on another nor reported twice.
static int takePress(uint32_t* latch, uint32_t press)
{
    if (*latch == press)
        return 0;
    *latch = press;
    return 1;
}

int isKeyHeld(int code)
{
    if (code == 250)
        return leftHeld;
    if (code == 251)
        return rightHeld;
    return isKeyDown(code);
}

int isKeyPressed(int code)
{
    if (code == 250)
        return leftClicked;
    if (code == 251)
        return rightClicked;
    if (code < 0 || code > 255 || !isKeyDown(code))
        return 0;
    return takePress(&keyPressedLatch[code], platformKeyPresses[code]);
}

int isVirtualKeyDown(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return platformVirtualKeyState[virtualKey] != 0;
}

int isVirtualKeyPressed(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    if (!platformVirtualKeyState[virtualKey])
        virtualKeyLatch[virtualKey] = 0;
    if (virtualKeyLatch[virtualKey])
        return 0;
    if (platformVirtualKeyState[virtualKey]) {
        virtualKeyLatch[virtualKey] = 1;
        return 1;
    }
    return 0;
}

CursorPosition getCursorPosition()
{
    cursorPosition.x = platformMouse.x;
    cursorPosition.y = platformMouse.y;
    return cursorPosition;
}

void setCursorPosition(int x, int y)
{
    warpCursor(x, y);
    platformMouse.x = x;
    platformMouse.y = y;
}
