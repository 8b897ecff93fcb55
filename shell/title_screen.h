#pragma once

// The title screen (mode 200) and the closing of the message box.
extern int titleEnding;      // a key or click has ended the title
extern int titleEndFrames;   // frames since then
extern const int titleStepTable[20];
extern float titlePulse, titlePulseStep, titleFadeIn;

void drawTitleScreen();
void drawTitlePicture();
void checkTitleKeys();
void handleTitleClick();
void closeMessageBoxByKeys();
void handleMessageBoxClick();
