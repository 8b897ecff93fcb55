#pragma once

#include "foundation/text2d/virtual_screen.h" // screenWidth, screenHeight, scaleX, scaleY

class Console;
class Texture;

// Start-up state shared by the shell, the interface and the game.
extern int desktopWidth, desktopHeight, desktopBits;
extern char startDirectory[261];
extern char dataFolder[260], mapInfoFolder[260], stageFolder[260];
extern int language;                             // 1 Korean, 2 English
extern int interfaceSoundVolume;                 // hundredths of a decibel
extern int inputInitialised;
extern Console* consolePtr;
extern int designParts[5];
extern int designWeapons[6];
extern float designColors[6][6];

extern Texture texturePools[6]; // 64x64, 128x64, 256x64, 128x128, 256x128, 256x256

int initApplication(int showCommand);
void resetDesignSelection();
void releaseResources();
