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

// The size the program draws in: the game's framebuffer while its picture is
// shown scaled, else the window's.
void getClientSize(int* width, int* height);
// The window became width x height: the scaled picture is fitted again and
// the size becomes the one the program draws in.
void windowSizeChanged(int* width, int* height);
void showCursor(bool visible);
void setRelativeMouse(bool relative);
void warpCursor(int x, int y); // in the pixels the program draws in

// Display modes: the desktop's, and full screen for the window (set now, or
// when the window appears): the desktop-sized window shows the game's
// picture scaled, the display's own mode is never changed. A null mode
// returns to a window of the game's size.
void getDesktopDisplayMode(DisplayMode* mode);
int changeDisplaySettings(const DisplayMode* mode, bool fullScreen);
bool displayIsHeadless();
