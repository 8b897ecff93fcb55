#pragma once

// The text-entry box: while it is open, typed text goes to it and every key
// test reports up.
extern int textEntryActive;
extern char textEntryBuffer[1024];
extern int textEntryLength;
extern int textEntryMaxLength;
extern int textEntryPosition[2];  // where the screen draws the line (virtual x, y)
extern int textBoxWindow;         // non-zero while a box is open
extern float inputCooldown;       // counted down by frameFactor every loop pass

void pollTextBox();
