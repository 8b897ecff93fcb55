#pragma once

// The one window of the program over SDL, with the window system's order of
// steps: the window is created, its creation message sets the pixel format
// and makes the GL context. The SDL window itself appears when the pixel
// format is set, since SDL fixes the GL attributes with the window.

struct PixelFormatRequest {
    int colorBits; // 16, 24 or 32
    int depthBits;
    bool doubleBuffer;
};

struct DisplayMode {
    int width, height, bits;
};

enum {
    DISP_CHANGE_SUCCESSFUL = 0,
    DISP_CHANGE_RESTART = 1,
    DISP_CHANGE_FAILED = -1,
    DISP_CHANGE_BADMODE = -2,
    DISP_CHANGE_NOTUPDATED = -3,
    DISP_CHANGE_BADFLAGS = -4,
    DISP_CHANGE_BADPARAM = -5,
};

bool initPlatform();     // SDL video and events; false without a video driver
void keepGLDriverLoaded();

// Creates the window and sends WM_CREATE to the window procedure; fails when
// the procedure answers -1.
bool createMainWindow(const char* title, int width, int height);
void destroyMainWindow(); // sends WM_DESTROY, then closes the window

bool choosePixelFormat(const PixelFormatRequest* request);
bool setPixelFormat(const PixelFormatRequest* request);
void* createGLContext();
bool makeGLContextCurrent(void* context);
void deleteGLContext(void* context);
void swapWindowBuffers();
int swappedFrames(); // buffer swaps since start

void getClientSize(int* width, int* height);
void showCursor(bool visible);
void setRelativeMouse(bool relative);
void warpCursor(int x, int y);

// Display modes: the desktop's, and a full-screen mode for the window (set
// now, or when the window appears). A null mode returns to the desktop.
void getDesktopDisplayMode(DisplayMode* mode);
int changeDisplaySettings(const DisplayMode* mode, bool fullScreen);
bool displayIsHeadless();
