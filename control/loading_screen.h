#pragma once

// The picture of the loading mode: a streaming tunnel, the game's title,
// zone, play type and limits, and the last progress line, faded in at the
// start of a load and out at its end.

enum { LOADING_LINE_COUNT = 32, LOADING_LINE_SIZE = 256 };

struct LoadingScreen {
    int loadingKind = 0; // the play kind of the load
    int tunnelTexture = -1;
    float fadeLevel = 0;
    float loadingSeconds = 0;
    char progressLines[LOADING_LINE_COUNT][LOADING_LINE_SIZE] = {};
    int progressLineCount = 0;
};

extern LoadingScreen loadingScreen;

// The Stage's progress hook while a zone loads: -1 start, 1 a line, -2 end,
// any other code a redraw.
void onLoadingProgress(int code, int value, const char* text);
// One picture, no buffer swap; `scroll` moves the tunnel pattern.
void drawLoadingScreen(float scroll);
