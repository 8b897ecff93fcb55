#pragma once

#include "foundation/text2d/virtual_screen.h"

#include <GL/gl.h>

#include <vector>

// Pixels of the frame drawn so far, addressed by virtual points (the test
// window is 640 x 480, so one point is one pixel).
struct Pixel {
    int r, g, b;
    int brightest() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
};

inline Pixel pixelAt(int x, int y)
{
    unsigned char p[4] = {};
    glReadPixels(x, VIRTUAL_HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

inline bool anyPixel(int x1, int y1, int x2, int y2, bool (*test)(const Pixel&))
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (test(pixelAt(x, y)))
                return true;
    return false;
}

inline void clearFrame()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The whole frame read back at once, top row first.
struct FramePixels {
    std::vector<unsigned char> rgba = std::vector<unsigned char>(VIRTUAL_WIDTH * VIRTUAL_HEIGHT * 4);

    FramePixels() { glReadPixels(0, 0, VIRTUAL_WIDTH, VIRTUAL_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()); }
    Pixel at(int x, int y) const
    {
        const unsigned char* p = &rgba[((VIRTUAL_HEIGHT - 1 - y) * VIRTUAL_WIDTH + x) * 4];
        return {p[0], p[1], p[2]};
    }
};
