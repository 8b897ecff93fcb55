/*
 * Lets the game draw at its own size into an off-screen framebuffer and stretches that picture
 * into the window between black bars. beginScaledView creates the buffers with a GL context
 * current; each frame then ends in presentScaledView, which leaves the window's framebuffer bound
 * until resumeScaledView returns drawing to the game's. scaledViewActive guards all the GL work
 * after the start, and scaledView holds the placement. The coordinate functions are plain
 * arithmetic on the values passed to them.
 */
#include "foundation/platform/scaled_view.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

ScaledView scaledView;
bool scaledViewActive;

ScaledView fitScaledView(int gameWidth, int gameHeight, int windowWidth, int windowHeight)
{
    // Starts as the whole window without bars, which is also the answer when a size is not
    // positive and the divisions below cannot be made.
    ScaledView view = {gameWidth, gameHeight, windowWidth, windowHeight, 0, 0, windowWidth, windowHeight};
    if (gameWidth <= 0 || gameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return view;
    // The narrower fit wins; compared in integers so that equal aspects give
    // no bar at all.
    if ((long long)windowWidth * gameHeight <= (long long)windowHeight * gameWidth) {
        // Bars above and below: 640x480 in a window of 800x1000 becomes 800x600 at y 200.
        view.height = (int)((long long)gameHeight * windowWidth / gameWidth);
        view.y = (windowHeight - view.height) / 2;
    } else {
        // Bars at the sides: 640x480 in a window of 1920x1200 becomes 1600x1200 at x 160.
        view.width = (int)((long long)gameWidth * windowHeight / gameHeight);
        view.x = (windowWidth - view.width) / 2;
    }
    return view;
}

static int mapInto(int position, int offset, int viewSize, int targetSize)
{
    if (viewSize <= 0)
        return 0;
    // With an offset of 160 and a width of 1600 for 640 game pixels, window pixel 960 gives 320.
    int mapped = (int)((long long)(position - offset) * targetSize / viewSize);
    if (position < offset || mapped < 0)
        return 0;
    // Positions in a bar stick to the nearest edge: pixel 1800 of the same view would give 656 and
    // is held at 639.
    return mapped < targetSize ? mapped : targetSize - 1;
}

void windowToGame(const ScaledView& view, int windowX, int windowY, int* gameX, int* gameY)
{
    *gameX = mapInto(windowX, view.x, view.width, view.gameWidth);
    *gameY = mapInto(windowY, view.y, view.height, view.gameHeight);
}

// The window pixel at the centre of the game pixel's square.
void gameToWindow(const ScaledView& view, int gameX, int gameY, int* windowX, int* windowY)
{
    // Without a game size there is nothing to divide by, so the position passes through unchanged.
    if (view.gameWidth <= 0 || view.gameHeight <= 0) {
        *windowX = gameX;
        *windowY = gameY;
        return;
    }
    *windowX = view.x + (int)(((long long)gameX * 2 + 1) * view.width / (2LL * view.gameWidth));
    *windowY = view.y + (int)(((long long)gameY * 2 + 1) * view.height / (2LL * view.gameHeight));
}

// Carries the fraction from call to call, so slow motion is not lost. At 640 game pixels across
// 1600, single-pixel steps give 0, 0, 1, 0, 1. Each axis needs its own remainder.
int windowMotionToGame(int delta, int* remainder, int gameSize, int viewSize)
{
    if (viewSize <= 0)
        return delta;
    long long total = (long long)delta * gameSize + *remainder;
    // Division truncates toward zero, so the remainder keeps the sign of the motion and both
    // directions behave alike.
    int moved = (int)(total / viewSize);
    *remainder = (int)(total - (long long)moved * viewSize);
    return moved;
}

// GL 3.0's framebuffer objects, which Mesa offers in the compatibility
// profile beside GL 1.1.
enum {
    FRAMEBUFFER = 0x8D40,
    READ_FRAMEBUFFER = 0x8CA8,
    DRAW_FRAMEBUFFER = 0x8CA9,
    RENDERBUFFER = 0x8D41,
    COLOR_ATTACHMENT0 = 0x8CE0,
    DEPTH_ATTACHMENT = 0x8D00,
    FRAMEBUFFER_COMPLETE = 0x8CD5,
    RGB8 = 0x8051,
    RGBA8 = 0x8058,
    DEPTH_COMPONENT16 = 0x81A5,
    DEPTH_COMPONENT24 = 0x81A6,
};

// Filled by loadFramebufferEntries and not to be called before that has succeeded.
static struct {
    void (*genFramebuffers)(GLsizei, GLuint*);
    void (*deleteFramebuffers)(GLsizei, const GLuint*);
    void (*bindFramebuffer)(GLenum, GLuint);
    void (*genRenderbuffers)(GLsizei, GLuint*);
    void (*deleteRenderbuffers)(GLsizei, const GLuint*);
    void (*bindRenderbuffer)(GLenum, GLuint);
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLenum (*checkFramebufferStatus)(GLenum);
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
} fbo;

static GLuint framebuffer, colorBuffer, depthBuffer;

template <typename Function> static bool loadEntry(Function* entry, const char* name)
{
    *entry = (Function)SDL_GL_GetProcAddress(name);
    return *entry != nullptr;
}

static bool loadFramebufferEntries()
{
    // Asked first because a non-null address alone does not prove that the driver supports the
    // function.
    if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        return false;
    return loadEntry(&fbo.genFramebuffers, "glGenFramebuffers") &&
           loadEntry(&fbo.deleteFramebuffers, "glDeleteFramebuffers") &&
           loadEntry(&fbo.bindFramebuffer, "glBindFramebuffer") &&
           loadEntry(&fbo.genRenderbuffers, "glGenRenderbuffers") &&
           loadEntry(&fbo.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           loadEntry(&fbo.bindRenderbuffer, "glBindRenderbuffer") &&
           loadEntry(&fbo.renderbufferStorage, "glRenderbufferStorage") &&
           loadEntry(&fbo.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           loadEntry(&fbo.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           loadEntry(&fbo.blitFramebuffer, "glBlitFramebuffer");
}

// The game's framebuffer must already be bound, since the new buffer is attached to whichever one
// is.
static GLuint makeRenderbuffer(GLenum format, int width, int height, GLenum attachment)
{
    GLuint buffer = 0;
    fbo.genRenderbuffers(1, &buffer);
    fbo.bindRenderbuffer(RENDERBUFFER, buffer);
    fbo.renderbufferStorage(RENDERBUFFER, format, width, height);
    fbo.framebufferRenderbuffer(FRAMEBUFFER, attachment, RENDERBUFFER, buffer);
    return buffer;
}

bool beginScaledView(int gameWidth, int gameHeight, int windowWidth, int windowHeight, int colorBits, int depthBits)
{
    if (scaledViewActive || gameWidth <= 0 || gameHeight <= 0 || !loadFramebufferEntries())
        return false;
    // Clears errors left by earlier calls, so that the test below sees only those raised while
    // creating the buffers.
    while (glGetError() != GL_NO_ERROR) {
    }
    fbo.genFramebuffers(1, &framebuffer);
    fbo.bindFramebuffer(FRAMEBUFFER, framebuffer);
    colorBuffer = makeRenderbuffer(colorBits == 32 ? RGBA8 : RGB8, gameWidth, gameHeight, COLOR_ATTACHMENT0);
    depthBuffer =
        makeRenderbuffer(depthBits <= 16 ? DEPTH_COMPONENT16 : DEPTH_COMPONENT24, gameWidth, gameHeight, DEPTH_ATTACHMENT);
    // Set before the test because endScaledView does nothing while inactive, and a failed start
    // relies on it to delete the buffers.
    scaledViewActive = true;
    if (fbo.checkFramebufferStatus(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        endScaledView();
        return false;
    }
    scaledView = fitScaledView(gameWidth, gameHeight, windowWidth, windowHeight);
    return true;
}

void resizeScaledView(int windowWidth, int windowHeight)
{
    // The buffers keep the game's size; only the placement in the window changes.
    if (scaledViewActive)
        scaledView = fitScaledView(scaledView.gameWidth, scaledView.gameHeight, windowWidth, windowHeight);
}

// The blit and the clear of the bars obey the scissor, the colour mask and
// the clear colour: those of the game are put back as they were.
void presentScaledView()
{
    if (!scaledViewActive)
        return;
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clearColor[4];
    GLboolean colorMask[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    fbo.bindFramebuffer(READ_FRAMEBUFFER, framebuffer);
    fbo.bindFramebuffer(DRAW_FRAMEBUFFER, 0);
    // The whole window is cleared, and what the picture does not cover afterwards forms the bars.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const ScaledView& v = scaledView;
    // Differs from v.y when the bars are uneven: a view 600 high in a window of 601 has y 0 but
    // bottom 1.
    int bottom = v.windowHeight - (v.y + v.height); // GL counts rows from the bottom
    // Only colour is copied, as GL does not allow linear filtering for a depth blit.
    fbo.blitFramebuffer(0, 0, v.gameWidth, v.gameHeight, v.x, bottom, v.x + v.width, bottom + v.height,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    fbo.bindFramebuffer(FRAMEBUFFER, 0);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

void resumeScaledView()
{
    if (scaledViewActive)
        fbo.bindFramebuffer(FRAMEBUFFER, framebuffer);
}

void endScaledView()
{
    if (!scaledViewActive)
        return;
    // The window's framebuffer is bound before the game's is deleted, so later drawing has a
    // target.
    fbo.bindFramebuffer(FRAMEBUFFER, 0);
    fbo.deleteRenderbuffers(1, &colorBuffer);
    fbo.deleteRenderbuffers(1, &depthBuffer);
    fbo.deleteFramebuffers(1, &framebuffer);
    framebuffer = colorBuffer = depthBuffer = 0;
    scaledViewActive = false;
}
