/*
 * Sets up OpenGL drawing in a window made here or handed in, and keeps its size, projection and
 * display mode in globals. For its own window, the procedure is installed first, WM_CREATE sets
 * the pixel format and makes the context, and WM_DESTROY releases the context and gives the
 * desktop mode back. Resizing marks the projection as outdated, and setProjectionBy rebuilds it on
 * its next call. The display mode is recorded before the first change so that it can be restored.
 */
#include "foundation/platform/gl_window.h"

#include "foundation/platform/error_reporter.h"
#include "foundation/platform/message_queue.h"
#include "foundation/platform/window.h"

#include <GL/gl.h>
#include <GL/glu.h>

int glWindowWidth, glWindowHeight;
int glWindowHandle;
int glWindowColorBits, glWindowDepthBits, glWindowFullScreen;
// The mode last loaded by setProjectionBy. -1 equals neither 0 nor 1, so the next call with either
// rebuilds the matrix.
int glWindowProjection = -1;
float glWindowFieldOfView = 90.0f, glWindowNear = 100.0f, glWindowFar = 1000000.0f;

static void* glWindowContext;
// Set only for a window created here, where it blocks a second glWindowInit; an adopted window
// leaves it alone.
static bool ownWindow;

static struct {
    DisplayMode desktop;
    DisplayMode current;
    bool recorded;
    bool changed;
} displayMode;

// The procedure of the layer's own window.
static intptr_t glWindowProc(uint32_t message, uintptr_t, intptr_t lParam)
{
    switch (message) {
    case WM_CREATE:
        showCursor(false);
        // A context takes on the window's pixel format, so the format must be set first. If that
        // fails, no context is made and the message loop is told to quit.
        if (!setupPixelFormat()) {
            postQuitMessage(0);
            return 0;
        }
        glWindowContext = createGLContext();
        makeGLContextCurrent(glWindowContext);
        return 0;
    case WM_DESTROY:
        deleteGLContext(glWindowContext);
        glWindowContext = nullptr;
        restoreDisplayMode();
        showCursor(true);
        postQuitMessage(0);
        return 0;
    case WM_SIZE:
        // The width is in the low 16 bits and the height in the next 16: 0x02580320 means 800 by
        // 600.
        glWindowResize((int)(lParam & 0xFFFF), (int)((lParam >> 16) & 0xFFFF));
        return 0;
    case WM_CLOSE:
        destroyMainWindow();
        return 0;
    default:
        return 0;
    }
}

int glWindowInit(const char* title, int width, int height, int colorBits, int depthBits, int fullScreen,
                 int existingWindow)
{
    if (ownWindow) {
        reportErrorMessageBy("glWindow duplicate initialization - glWindowInit()");
        return 0;
    }
    // Stored before the window exists because WM_CREATE reads the colour and depth bits from these
    // globals.
    glWindowWidth = width;
    glWindowHeight = height;
    glWindowColorBits = colorBits;
    glWindowDepthBits = depthBits;
    glWindowFullScreen = fullScreen;
    if (existingWindow) {
        // No context is made on this path, so the caller's must already be current for the GL
        // calls that follow.
        glWindowHandle = existingWindow;
        glWindowResize(width, height);
    } else {
        setWindowProcedure(glWindowProc);
        if (fullScreen && !setDisplayModeBy(width, height, colorBits)) {
            reportErrorMessageBy("glWindow full screen mode failed, window mode will be initiated - glWindowInit()");
            // Clearing the flag also keeps later resizes from trying to change the display mode.
            glWindowFullScreen = 0;
        }
        if (!createMainWindow(title, width, height)) {
            reportErrorMessageBy("glWindow window handle initializing failed - glWindowInit()");
            return 0;
        }
        ownWindow = true;
        // A fixed non-zero value, since 0 is the failure result.
        glWindowHandle = 1;
    }
    glWindowSetDefaults();
    glWindowProjection = -1;
    return glWindowHandle;
}

int glWindowResize(int width, int height)
{
    glWindowWidth = width;
    glWindowHeight = height;
    glViewport(0, 0, width, height);
    // 0 bits keeps the current colour depth and changes only the resolution.
    if (glWindowFullScreen && !setDisplayModeBy(width, height, 0)) {
        reportErrorMessageBy("glWindow screen resolution change failed - glWindowResize()");
        return 0;
    }
    glWindowProjection = -1;
    return 1;
}

void glWindowSetDefaults()
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_FOG_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Less-or-equal lets a later pass at the same depth draw over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_FOG);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFrontFace(GL_CCW);
    // Has no effect while culling is off, but sets the side dropped once other code enables it.
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

int getWindowWidth()
{
    return glWindowWidth;
}

int getWindowHeight()
{
    return glWindowHeight;
}

void swapGLBuffers()
{
    glFinish();
    swapWindowBuffers();
}

void setProjectionBy(int mode, float f)
{
    // Runs before the early return, so the current matrix is reset even when the projection stays.
    // Camera or object transforms must therefore come after this call.
    glLoadIdentity();
    if (mode == glWindowProjection)
        return;
    glWindowProjection = mode;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (mode == 0) {
        // With f at 1, one unit is one pixel and the origin is the lower left corner. Depth
        // testing goes off, so drawing order decides what is on top.
        gluOrtho2D(0, f * glWindowWidth, 0, glWindowHeight);
        glDisable(GL_DEPTH_TEST);
    } else if (mode == 1) {
        // The angle is vertical, in degrees; an 800 by 600 window with f at 1 has an aspect of
        // about 1.33.
        gluPerspective(glWindowFieldOfView, f * glWindowWidth / (float)glWindowHeight, glWindowNear, glWindowFar);
        glEnable(GL_DEPTH_TEST);
    }
    glMatrixMode(GL_MODELVIEW);
}

float getFieldOfView()
{
    return glWindowFieldOfView;
}

void setFieldOfViewBy(float degrees)
{
    // Takes effect when the perspective is next rebuilt, after a resize or a change of mode.
    glWindowFieldOfView = degrees;
}

float getNearPlane()
{
    return glWindowNear;
}

float getFarPlane()
{
    return glWindowFar;
}

int setDisplayModeBy(int width, int height, int bits)
{
    // Recorded once only; a later reading could take a mode set here for the desktop's.
    if (!displayMode.recorded) {
        getDesktopDisplayMode(&displayMode.desktop);
        displayMode.current = displayMode.desktop;
        displayMode.recorded = true;
    }
    if (displayMode.current.width == width && displayMode.current.height == height &&
        (bits == 0 || bits == displayMode.current.bits))
        return 1;
    DisplayMode wanted = {width, height, bits ? bits : displayMode.current.bits};
    if (changeDisplaySettings(&wanted, true) != DISP_CHANGE_SUCCESSFUL) {
        reportErrorMessageBy("glWindow ChangeDisplaySettings() failed - setDisplayModeBy()");
        return 0;
    }
    // Updated only after success, so a refused mode leaves the record as it was.
    displayMode.current = wanted;
    displayMode.changed = true;
    return 1;
}

int restoreDisplayMode()
{
    // With no change outstanding this succeeds at once, so repeated calls do no harm.
    if (!displayMode.changed)
        return 1;
    if (changeDisplaySettings(nullptr, false) != DISP_CHANGE_SUCCESSFUL) {
        reportErrorMessageBy("glWindow ChangeDisplaySettings() failed - restoreDisplayMode()");
        return 0;
    }
    displayMode.current = displayMode.desktop;
    displayMode.changed = false;
    return 1;
}

int setupPixelFormat()
{
    PixelFormatRequest request = {glWindowColorBits, glWindowDepthBits, true};
    // Choosing comes before setting, and either failure makes WM_CREATE stop before it creates a
    // context.
    if (!choosePixelFormat(&request)) {
        reportErrorMessageBy("glWindow ChoosePixelFormat failed - setupPixelFormat()");
        return 0;
    }
    if (!setPixelFormat(&request)) {
        reportErrorMessageBy("glWindow SetPixelFormat() failed - setupPixelFormat()");
        return 0;
    }
    return 1;
}
