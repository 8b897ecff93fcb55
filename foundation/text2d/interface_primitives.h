#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/real_color.h"

// Colours, rectangles, lines and textured quads on the virtual screen.

// A screen rectangle in virtual points; screens keep arrays of them for
// their hit tests.
struct ScreenRect {
    int left, top, right, bottom;
};

extern RealColor primitiveColor; // rectangles and lines

void setColor(RealColor* record, float r, float g, float b, float a);
void setRect(int left, int top, int right, int bottom, ScreenRect* record);
void drawRect(float x1, float y1, float x2, float y2, int filled);
void drawLine(float x1, float y1, float x2, float y2);
// The whole texture on the quad, its top-left texel at (x1, y1); the flipped
// form turns it upside down.
void drawTexturedQuad(float x1, float y1, float x2, float y2, TextureId texture);
void drawTexturedQuadFlipped(float x1, float y1, float x2, float y2, TextureId texture);
