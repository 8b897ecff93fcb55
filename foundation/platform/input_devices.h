#pragma once

#include <cstdint>

// Keyboard and mouse devices and the key tests of the interface and the game.

struct MouseState {
    int32_t dx, dy, dz;
    uint8_t buttons[4];
};

struct CursorPosition {
    int32_t x, y;
};

extern int keyboardReady;
extern int mouseReady;
extern uint8_t keyboardState[256];
extern uint32_t keyPressedLatch[256]; // the press last reported, per code
extern MouseState mouseState;
extern int leftHeld, rightHeld;       // 0 or 0x80, written by the mouse poll
extern int leftClicked, rightClicked; // 1 in the frame the button went down
extern int32_t virtualKeyLatch[256];
extern CursorPosition cursorPosition;

int initInput();
int createKeyboardDevice();
int createMouseDevice();
void releaseKeyboardDevice();
void releaseMouseDevice();
void shutdownInput();
void reacquireKeyboard();
int updateMouseAcquire();
int readMouseState();

int isKeyDown(int code);
int isKeyHeld(int code);
int isKeyPressed(int code);

int isVirtualKeyDown(int virtualKey);
int isVirtualKeyPressed(int virtualKey);
CursorPosition getCursorPosition();
void setCursorPosition(int x, int y);
