#pragma once

// The cursor on the 640 x 480 virtual screen, the wheel and the button
// flags, moved by the mouse poll once per frame.
extern int mouseX, mouseY;
extern int mouseWheel; // 0..9, wrapping
extern int middleHeld, middleClicked;
extern int mouseButtonLatch[3];

void pollMouse();
