/*
 * Switches the display mode, reports a failed switch, chooses the window's pixel format and sets
 * the perspective for the interface. The projection is built from the shared fieldOfView and
 * aspectRatio, so a change to either shows only when a projection is set again.
 */
#include "shell/display_mode.h"

#include "foundation/platform/gl_window.h"
#include "foundation/platform/message_box.h"
#include "foundation/platform/window.h"
#include "shell/message_table.h"
#include "shell/settings.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Zero means not taken yet. Once set, a later change of the colour depth setting has no effect on
// the pixel format for the rest of the run.
static int pixelFormatColorBits; // taken from the configuration once

int changeDisplayMode(int width, int height, int flags, int bitsPerPixel)
{
    DisplayMode mode = {width, height, bitsPerPixel};
    // Only the full-screen bit is looked at; other flags are ignored.
    return changeDisplaySettings(&mode, (flags & CDS_FULLSCREEN) != 0);
}

void reportDisplayModeError(int result)
{
    int line;
    switch (result) {
    case DISP_CHANGE_RESTART: line = 103; break;
    case DISP_CHANGE_BADFLAGS: line = 104; break;
    case DISP_CHANGE_BADPARAM: line = 105; break;
    case DISP_CHANGE_FAILED: line = 106; break;
    case DISP_CHANGE_BADMODE: line = 107; break;
    case DISP_CHANGE_NOTUPDATED: line = 108; break;
    // Success and unlisted codes show no box.
    default: return;
    }
    showMessageBox(messageLine(line), messageLine(100));
}

int setMainPixelFormat()
{
    if (!pixelFormatColorBits)
        pixelFormatColorBits = colorDepthBits(graphicSettings.colorDepth);
    PixelFormatRequest request = {pixelFormatColorBits, 16, true};
    if (!choosePixelFormat(&request))
        return 0;
    return setPixelFormat(&request) ? 1 : 0;
}

void initMainGLState(int width, int height)
{
    glWindowSetDefaults(); // the same initial state as the game window's
    // A height of zero gives a square ratio instead of a division by zero.
    aspectRatio = height ? (float)width / (float)height : 1.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, aspectRatio, 1, 20000);
    glMatrixMode(GL_MODELVIEW);
    resizeMainViewport(width, height);
    projectionMode = 1;
}

void resizeMainViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The ratio is not worked out from the new width and height; the value already in aspectRatio
    // is applied.
    gluPerspective(fieldOfView, aspectRatio, 1, 20000);
    glMatrixMode(GL_MODELVIEW);
}
