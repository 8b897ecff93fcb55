#include "foundation/platform/window.h"

#include "foundation/platform/message_queue.h"
#include "foundation/platform/scaled_view.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <dlfcn.h>

static SDL_Window* window;
static bool windowCreated; // the program's window exists (the SDL one may follow)
static char windowTitle[128];
static int windowWidth, windowHeight;
static bool fullScreenWanted;
static PixelFormatRequest pixelFormat;
static int swapCount;
static bool vsyncActive;
static uint64_t lastSwapCounter;

// Under the leak checker: SDL unloads the GL libraries before the checker
// runs at exit, which leaves their exit-time allocations unnamed and so
// beyond its suppressions. Holding them loaded keeps them named.
void keepGLDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    static bool done;
    if (done)
        return;
    done = true;
    const char* libraries[] = {"libGL.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    for (const char* library : libraries)
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

bool initPlatform()
{
    keepGLDriverLoaded();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

bool displayIsHeadless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || !strcmp(driver, "offscreen") || !strcmp(driver, "dummy");
}

static void closeWindow()
{
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    windowCreated = false;
}

bool createMainWindow(const char* title, int width, int height)
{
    if (windowCreated)
        return false;
    snprintf(windowTitle, sizeof(windowTitle), "%s", title);
    windowWidth = width;
    windowHeight = height;
    windowCreated = true;
    if (sendMessage(WM_CREATE, 0, 0) == -1) {
        // A window whose creation failed never lived: no WM_DESTROY, whose
        // handler would end the program as if it had run.
        closeWindow();
        return false;
    }
    return true;
}

void destroyMainWindow()
{
    if (!windowCreated)
        return;
    sendMessage(WM_DESTROY, 0, 0);
    closeWindow();
}

bool choosePixelFormat(const PixelFormatRequest* request)
{
    int bits = request->colorBits;
    return (bits == 16 || bits == 24 || bits == 32) && request->depthBits >= 0 && request->depthBits <= 32;
}

// Full screen never changes the display's mode: the window covers the
// desktop and the game's picture is scaled into it (once a GL context can
// give the framebuffer). Without one, or out of full screen, the window has
// the game's size.
static void showInWindow()
{
    endScaledView();
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, windowWidth, windowHeight);
}

static void applyFullScreen()
{
    if (!window || displayIsHeadless())
        return;
    if (!fullScreenWanted) {
        showInWindow();
        return;
    }
    // Sized by hand as well: without a window manager nobody acts on the
    // full-screen state.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!SDL_GL_GetCurrentContext() || scaledViewActive)
        return;
    int width, height;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (!beginScaledView(windowWidth, windowHeight, width, height, pixelFormat.colorBits, pixelFormat.depthBits))
        showInWindow();
}

bool setPixelFormat(const PixelFormatRequest* request)
{
    if (!windowCreated || window || !choosePixelFormat(request))
        return false;
    int channel = request->colorBits == 16 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request->colorBits == 16 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request->colorBits == 32 ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request->depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request->doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    window = SDL_CreateWindow(windowTitle, 0, 0, windowWidth, windowHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_INPUT_FOCUS);
    if (!window)
        return false;
    pixelFormat = *request;
    applyFullScreen();
    return true;
}

void* createGLContext()
{
    if (!window)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    vsyncActive = SDL_GL_SetSwapInterval(1) == 0 && !displayIsHeadless();
    applyFullScreen(); // the framebuffer of the scaled picture needs the context
    return context;
}

bool makeGLContextCurrent(void* context)
{
    return window && SDL_GL_MakeCurrent(window, (SDL_GLContext)context) == 0;
}

void deleteGLContext(void* context)
{
    if (!context)
        return;
    if (SDL_GL_GetCurrentContext() == context)
        endScaledView();
    SDL_GL_DeleteContext((SDL_GLContext)context);
}

// Without the display's vertical sync the frames are paced to 60 a second
// just before the swap, so every animation scaled by the frame time runs at
// its intended speed and the loop does not spin.
static void paceFrame()
{
    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t frame = frequency / 60;
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastSwapCounter && now - lastSwapCounter < frame) {
        uint64_t remaining = frame - (now - lastSwapCounter);
        SDL_Delay((Uint32)(remaining * 1000 / frequency));
    }
    lastSwapCounter = SDL_GetPerformanceCounter();
}

void swapWindowBuffers()
{
    swapCount++;
    if (!window)
        return;
    if (!vsyncActive)
        paceFrame();
    presentScaledView();
    SDL_GL_SwapWindow(window);
    resumeScaledView();
}

int swappedFrames()
{
    return swapCount;
}

void getClientSize(int* width, int* height)
{
    if (scaledViewActive) {
        *width = scaledView.gameWidth;
        *height = scaledView.gameHeight;
        return;
    }
    if (window) {
        SDL_GL_GetDrawableSize(window, width, height);
        return;
    }
    *width = windowWidth;
    *height = windowHeight;
}

void showCursor(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void setRelativeMouse(bool relative)
{
    if (window && !displayIsHeadless() && (SDL_GetRelativeMouseMode() == SDL_TRUE) != relative)
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

void warpCursor(int x, int y)
{
    if (!window || displayIsHeadless())
        return;
    if (scaledViewActive)
        gameToWindow(scaledView, x, y, &x, &y);
    SDL_WarpMouseInWindow(window, x, y);
}

void windowSizeChanged(int* width, int* height)
{
    resizeScaledView(*width, *height);
    if (window)
        getClientSize(width, height);
}

void getDesktopDisplayMode(DisplayMode* mode)
{
    SDL_DisplayMode desktop = {};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode->width = desktop.w;
        mode->height = desktop.h;
        mode->bits = SDL_BITSPERPIXEL(desktop.format) > 24 ? 32 : (int)SDL_BITSPERPIXEL(desktop.format);
        if (mode->bits == 24)
            mode->bits = 32;
        return;
    }
    mode->width = 640;
    mode->height = 480;
    mode->bits = 32;
}

// Any sane mode is accepted: full screen shows the game's picture scaled on
// the desktop as it is, so no mode of the display is needed or changed.
// Headless runs stay in their window.
int changeDisplaySettings(const DisplayMode* mode, bool fullScreen)
{
    if (!mode) {
        fullScreenWanted = false;
        applyFullScreen();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (mode->width <= 0 || mode->height <= 0 || (mode->bits && mode->bits != 16 && mode->bits != 24 && mode->bits != 32))
        return DISP_CHANGE_BADPARAM;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return DISP_CHANGE_FAILED;
    fullScreenWanted = fullScreen;
    applyFullScreen();
    return DISP_CHANGE_SUCCESSFUL;
}
