#include "foundation/platform/platform_events.h"

#include "foundation/platform/message_queue.h"
#include "foundation/platform/scaled_view.h"
#include "foundation/platform/text_input.h"
#include "foundation/platform/window.h"

#include <SDL2/SDL.h>
#include <cstring>

uint8_t platformKeyState[256];
uint8_t platformVirtualKeyState[256];
uint32_t platformKeyPresses[256];
PlatformMouse platformMouse;

// What the devices hold, by SDL scancode and mouse button. A key or button
// that went down since the frame began reads down for the whole frame even
// when it is already up again, so a tap or click inside one frame is seen.
static bool keyHeld[SDL_NUM_SCANCODES];
static bool keyTapped[SDL_NUM_SCANCODES];
static bool buttonHeld[MOUSE_BUTTONS];
static bool buttonTapped[MOUSE_BUTTONS];

// The virtual keys of the left, right and middle buttons.
static const int buttonVirtualKeys[MOUSE_BUTTONS] = {0x01, 0x02, 0x04, 0};

static bool keySeenDown(int sdlScancode)
{
    return keyHeld[sdlScancode] || keyTapped[sdlScancode];
}

static bool buttonSeenDown(int index)
{
    return buttonHeld[index] || buttonTapped[index];
}

// A scan code or virtual key is down while any key that gives it is: twin
// keys (both Shifts, Return and keypad Enter) share their virtual key.
static uint8_t scanCodeState(int code)
{
    for (int s = 0; s < SDL_NUM_SCANCODES; s++)
        if (keySeenDown(s) && scanCodeFromSdl(s) == code)
            return 0x80;
    return 0;
}

static uint8_t virtualKeyState(int vk)
{
    for (int i = 0; i < MOUSE_BUTTONS; i++)
        if (buttonVirtualKeys[i] == vk && buttonSeenDown(i))
            return 0x80;
    for (int s = 0; s < SDL_NUM_SCANCODES; s++)
        if (keySeenDown(s) && virtualKeyFromSdl(s) == vk)
            return 0x80;
    return 0;
}

// Counts the key's going down, so that each press is told apart from the
// one before even when no one looked at the key while it was up.
static void setScanCodeState(int code, uint8_t now)
{
    if (now && !platformKeyState[code])
        platformKeyPresses[code]++;
    platformKeyState[code] = now;
}

static void updateKeyState(int sdlScancode)
{
    int code = scanCodeFromSdl(sdlScancode);
    int vk = virtualKeyFromSdl(sdlScancode);
    if (code)
        setScanCodeState(code, scanCodeState(code));
    if (vk)
        platformVirtualKeyState[vk] = virtualKeyState(vk);
}

static void updateButtonState(int index)
{
    platformMouse.buttons[index] = buttonSeenDown(index) ? 0x80 : 0;
    if (buttonVirtualKeys[index])
        platformVirtualKeyState[buttonVirtualKeys[index]] = virtualKeyState(buttonVirtualKeys[index]);
}

static void setKey(int sdlScancode, bool down)
{
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return;
    keyHeld[sdlScancode] = down;
    if (down)
        keyTapped[sdlScancode] = true;
    updateKeyState(sdlScancode);
    int vk = virtualKeyFromSdl(sdlScancode);
    if (vk)
        postMessage(down ? WM_KEYDOWN : WM_KEYUP, (uintptr_t)vk, (intptr_t)scanCodeFromSdl(sdlScancode) << 16);
}

static int mouseButtonIndex(int sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
    }
}

static void setButton(int sdlButton, bool down)
{
    int index = mouseButtonIndex(sdlButton);
    if (index < 0)
        return;
    buttonHeld[index] = down;
    if (down)
        buttonTapped[index] = true;
    updateButtonState(index);
}

void beginInputFrame()
{
    for (int s = 0; s < SDL_NUM_SCANCODES; s++) {
        if (keyTapped[s]) {
            keyTapped[s] = false;
            updateKeyState(s);
        }
    }
    for (int i = 0; i < MOUSE_BUTTONS; i++) {
        if (buttonTapped[i]) {
            buttonTapped[i] = false;
            updateButtonState(i);
        }
    }
}

// Motion in window pixels; the program sees the pixels it draws in.
static void moveMouse(int x, int y, int dx, int dy)
{
    static int remainderX, remainderY;
    if (!scaledViewActive) {
        platformMouse.dx += dx;
        platformMouse.dy += dy;
        platformMouse.x = x;
        platformMouse.y = y;
        return;
    }
    const ScaledView& view = scaledView;
    platformMouse.dx += windowMotionToGame(dx, &remainderX, view.gameWidth, view.width);
    platformMouse.dy += windowMotionToGame(dy, &remainderY, view.gameHeight, view.height);
    windowToGame(view, x, y, &platformMouse.x, &platformMouse.y);
}

static void postSize(int width, int height)
{
    windowSizeChanged(&width, &height);
    postMessage(WM_SIZE, 0, (intptr_t)((height << 16) | (width & 0xFFFF)));
}

void handlePlatformEvent(const void* data)
{
    const SDL_Event& event = *(const SDL_Event*)data;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        setKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT: {
        if (!textInputActive())
            break;
        std::basic_string<int> codes;
        convertUtf8ToKsx(event.text.text, codes);
        for (int code : codes)
            postMessage(WM_CHAR, (uintptr_t)code, 0);
        break;
    }
    case SDL_MOUSEMOTION:
        moveMouse(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        setButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        platformMouse.dz += event.wheel.y * 120;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            postSize(event.window.data1, event.window.data2);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            postMessage(WM_ACTIVATEAPP, 1, 0);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            postMessage(WM_ACTIVATEAPP, 0, 0);
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            postMessage(WM_PAINT, 0, 0);
        break;
    case SDL_QUIT:
        // The window manager's close is a system command, which the program
        // refuses; only its own exit request ends it.
        postMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}

void pumpPlatformEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    beginInputFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handlePlatformEvent(&event);
}

void takeMouseMotion(int* dx, int* dy, int* dz)
{
    *dx = platformMouse.dx;
    *dy = platformMouse.dy;
    *dz = platformMouse.dz;
    platformMouse.dx = platformMouse.dy = platformMouse.dz = 0;
}

void clearPlatformInput()
{
    memset(platformKeyState, 0, sizeof(platformKeyState));
    memset(platformVirtualKeyState, 0, sizeof(platformVirtualKeyState));
    platformMouse = PlatformMouse();
    memset(keyHeld, 0, sizeof(keyHeld));
    memset(keyTapped, 0, sizeof(keyTapped));
    memset(buttonHeld, 0, sizeof(buttonHeld));
    memset(buttonTapped, 0, sizeof(buttonTapped));
}
