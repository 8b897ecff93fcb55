#pragma once

// The loading screen (mode 100): it loads everything in its first call,
// drawing its progress bar, and goes on to the title.
void runLoadingScreen();
void drawLoadingBar();
