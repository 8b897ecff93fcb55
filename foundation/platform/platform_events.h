#pragma once

#include <cstdint>

// What the SDL event pump gathers for the emulated input devices.

enum { MOUSE_BUTTONS = 4 };

// Keyboard by scan code (bit 7 set while down) and by virtual-key code.
extern uint8_t platformKeyState[256];
extern uint8_t platformVirtualKeyState[256];
// How often each scan code went down, so that a press is known for a new one.
extern uint32_t platformKeyPresses[256];

// Mouse motion and wheel since the last take, the buttons now, and the
// absolute cursor in window pixels.
struct PlatformMouse {
    int dx, dy, dz;   // dz in wheel units of 120 per notch, away from the user positive
    uint8_t buttons[MOUSE_BUTTONS]; // left, right, middle, first extra
    int x, y;
};
extern PlatformMouse platformMouse;

// Once per frame, before its events: keys and buttons that were tapped in
// the frame before and are up now read up from here on.
void beginInputFrame();
void pumpPlatformEvents(); // begins the frame, then feeds every waiting event
void takeMouseMotion(int* dx, int* dy, int* dz);
void clearPlatformInput();

// Scan code and virtual-key code of an SDL scancode (0 when it has none).
int scanCodeFromSdl(int sdlScancode);
int virtualKeyFromSdl(int sdlScancode);
int sdlScancodeFromScanCode(int scanCode); // 0 for a code no SDL key gives

// Feeds one SDL event as the pump would (tests push events this way too).
void handlePlatformEvent(const void* sdlEvent);
