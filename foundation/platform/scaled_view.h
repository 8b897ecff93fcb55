#pragma once

// Full screen without touching the display: the game draws into a
// framebuffer of its own size, shown scaled to fit a desktop-sized window
// with its aspect kept (black bars), and the mouse maps back to the game's
// pixels. Window coordinates have their origin at the top-left.

struct ScaledView {
    int gameWidth, gameHeight;     // the framebuffer the game draws in
    int windowWidth, windowHeight; // the window it is shown in
    int x, y, width, height;       // where the picture lies in the window
};

ScaledView fitScaledView(int gameWidth, int gameHeight, int windowWidth, int windowHeight);
// A window pixel to the game pixel under it; the bars map to the nearest edge.
void windowToGame(const ScaledView& view, int windowX, int windowY, int* gameX, int* gameY);
void gameToWindow(const ScaledView& view, int gameX, int gameY, int* windowX, int* windowY);
// A mouse movement in window pixels as game pixels; the remainder carries the
// fraction over to the next movement, so slow motion is not lost.
int windowMotionToGame(int delta, int* remainder, int gameSize, int viewSize);

extern ScaledView scaledView;
extern bool scaledViewActive;

// Makes the framebuffer in the current GL context and binds it; false when
// the driver has none to give (the caller then shows a window of the game's
// size).
bool beginScaledView(int gameWidth, int gameHeight, int windowWidth, int windowHeight, int colorBits,
                     int depthBits);
void resizeScaledView(int windowWidth, int windowHeight);
// Shows the picture in the window's back buffer and leaves the window's
// framebuffer bound for the swap; `resumeScaledView` binds the game's again.
void presentScaledView();
void resumeScaledView();
void endScaledView();
