#include "foundation/platform/platform_events.h"

#include "foundation/platform/message_queue.h"
#include "foundation/platform/text_input.h"

#include <SDL2/SDL.h>
#include <cstring>

uint8_t platformKeyState[256];
uint8_t platformVirtualKeyState[256];
PlatformMouse platformMouse;

static void setKey(int sdlScancode, bool down)
{
    int code = scanCodeFromSdl(sdlScancode);
    int vk = virtualKeyFromSdl(sdlScancode);
    if (code)
        platformKeyState[code] = down ? 0x80 : 0;
    if (vk)
        platformVirtualKeyState[vk] = down ? 0x80 : 0;
    if (vk)
        postMessage(down ? WM_KEYDOWN : WM_KEYUP, (uintptr_t)vk, (intptr_t)code << 16);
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
        platformMouse.dx += event.motion.xrel;
        platformMouse.dy += event.motion.yrel;
        platformMouse.x = event.motion.x;
        platformMouse.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int index = mouseButtonIndex(event.button.button);
        if (index >= 0)
            platformMouse.buttons[index] = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        break;
    }
    case SDL_MOUSEWHEEL:
        platformMouse.dz += event.wheel.y * 120;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            postMessage(WM_SIZE, 0, (intptr_t)((event.window.data2 << 16) | (event.window.data1 & 0xFFFF)));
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
}
