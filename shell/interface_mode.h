#pragma once

// The interface mode machine: 100 loading, 200 title, 210 pilot select,
// 300 main menu, 400 multiplayer lobby, 500 stage select, 600 options,
// 700 machine design, 800 online lobby, 900 mission viewer, 9999 in game.
extern int interfaceMode;
extern int nextInterfaceMode;
extern int enteredInterfaceMode;
extern float frameFactor;   // 60 x the seconds of the last interface frame
extern float interfaceTicks; // interface time in 1/60-s units
extern float launchZoomProgress;
extern int autoPlayRequested;
extern int fovZoomState;    // 1 narrows the field of view, 2 widens it

void runInterfaceFrame();
void enterInterfaceMode();
void clearInterfaceFrame();
void runLaunchZoom(); // one frame of the main menu's zoom into a replay
