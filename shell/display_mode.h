#pragma once

#include "foundation/text2d/virtual_screen.h" // projectionMode, fieldOfView, aspectRatio

// The display mode of the configuration, the main window's pixel format and
// the interface's initial GL state.

enum { CDS_FULLSCREEN = 0x4, CDS_SET_PRIMARY = 0x10 };

int changeDisplayMode(int width, int height, int flags, int bitsPerPixel);
void reportDisplayModeError(int result);
int setMainPixelFormat();
void initMainGLState(int width, int height);
void resizeMainViewport(int width, int height);
