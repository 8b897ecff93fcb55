#pragma once

// The interface mode machine: 100 loading, 200 title, 210 pilot select,
// 300 main menu, 400 multiplayer lobby, 500 stage select, 600 options,
// 700 machine design, 800 online lobby, 900 mission viewer, 9999 in game.
extern int interfaceMode;
extern int nextInterfaceMode;
extern int enteredInterfaceMode;
extern float frameFactor; // 60 x the seconds of the last interface frame

void runInterfaceFrame();
void enterInterfaceMode();
