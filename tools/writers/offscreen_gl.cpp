/*
 * Opens a hidden SDL window with a GL context for its own lifetime and copies the rendered frame
 * back into memory or a PNG file. The constructor leaves its context current, so GL drawing can
 * follow at once when ready() is true. The read methods take what has been drawn so far from the
 * current read buffer, so they belong after the drawing and before any buffer swap.
 */
#include "tools/writers/offscreen_gl.h"

#include "foundation/platform/window.h"
#include "tools/writers/png_image.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstring>

OffscreenGL::OffscreenGL(int w, int h) : width(w), height(h)
{
    keepGLDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* win = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win)
        return;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return;
    }
    // The members are set only once both objects exist, so ready() can test the window alone.
    window = win;
    context = ctx;
    glViewport(0, 0, w, h);
}

OffscreenGL::~OffscreenGL()
{
    // The context goes before the window it was created for.
    if (context)
        SDL_GL_DeleteContext((SDL_GLContext)context);
    if (window)
        SDL_DestroyWindow((SDL_Window*)window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGL::readPixel(int x, int y, unsigned char rgba[4]) const
{
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

std::vector<unsigned char> OffscreenGL::readPixels() const
{
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    glFinish();
    // With an alignment of 1 the rows are packed without padding, as the vector's size assumes; an
    // alignment of 8 would stretch the 12-byte rows of a 3-pixel width to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool OffscreenGL::writeFramePng(const std::string& path) const
{
    std::vector<unsigned char> bottomUp = readPixels();
    std::vector<unsigned char> topDown(bottomUp.size());
    size_t row = (size_t)width * 4;
    for (int y = 0; y < height; y++)
        memcpy(&topDown[y * row], &bottomUp[(height - 1 - y) * row], row);
    // The frame's own alpha is whatever the drawing left there, and it would show as transparency
    // in the picture.
    for (size_t i = 3; i < topDown.size(); i += 4)
        topDown[i] = 255;
    return writePngFile(path, width, height, topDown.data());
}
