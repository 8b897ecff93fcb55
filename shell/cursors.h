#pragma once

// The text-entry line with its blinking cursor, and the animated mouse
// cursor of "iftex/mouse" (fifteen frames in a 4 x 4 grid).

enum { CURSOR_FRAMES = 15, CURSOR_FRAME_TIME = 5, CURSOR_SIZE = 48 };

extern int textCursorPhase;
extern int passwordMode; // the entry line shows '*' for each character
extern int cursorFrame;  // 0..14
extern float cursorTime; // frame units since the frame changed

void drawTextCursor(int x, int y);
void drawTextEntryLine(int x, int y);
void drawMouseCursor();
