#pragma once

// The display mode of the configuration, the main window's pixel format and
// the interface's initial GL state.
extern float fieldOfView;  // the interface perspective, degrees (45 at rest)
extern float aspectRatio;
extern int projectionMode; // 1 perspective, 2 orthographic

enum { CDS_FULLSCREEN = 0x4, CDS_SET_PRIMARY = 0x10 };

int changeDisplayMode(int width, int height, int flags, int bitsPerPixel);
void reportDisplayModeError(int result);
int setMainPixelFormat();
void initMainGLState(int width, int height);
void resizeMainViewport(int width, int height);
