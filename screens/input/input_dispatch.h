#pragma once

// The cursor on the 640 x 480 virtual screen and the wheel, moved by the
// front end's mouse poll.
extern int mouseX, mouseY;
extern int mouseWheel;

void pollMouse();
