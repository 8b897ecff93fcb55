#pragma once

#include <cstdint>

// The text-entry box: while it is open it owns the typing (the keyboard
// device is released, so every key test reports up), the message loop copies
// its text into `textEntryBuffer` every pass, and RETURN, ESCAPE or (in the
// online lobby) TAB close it. Texts are KS X 1001; the limit counts bytes.
enum { TEXT_ENTRY_SIZE = 1024, TEXT_HISTORY_LINES = 3 };

extern int textEntryActive;
extern char textEntryBuffer[TEXT_ENTRY_SIZE];
extern int textEntryLength;
extern int textEntryMaxLength;
extern int textEntryPosition[2];  // where the screen draws the line (virtual x, y)
extern char textEntryHistory[TEXT_HISTORY_LINES][TEXT_ENTRY_SIZE];
extern int textBoxWindow;         // non-zero while a box is open
extern int textBoxExitStep;       // 20 after RETURN or TAB, 10 after SHIFT+TAB
extern float inputCooldown;       // counted down by frameFactor every loop pass
extern char inGameTextLine[TEXT_ENTRY_SIZE];

void beginTextEntry(int maxLength);
void openTextBox(int maxLength);
void pollTextBox();
intptr_t textBoxProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void endTextEntry(int keep);
void clearKeyLatches();
void pushTextHistory();
void clearTextHistory();
void openInGameTextBox(int x, int y, int maxLength);
void readInGameTextBox();
void destroyTextBox(); // closes the box without touching the buffer
