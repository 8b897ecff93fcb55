/*
 * Draws plain rectangles and lines directly through GL, and textured quads as batches of one quad.
 * The plain shapes take their colour from primitiveColor at each call, so it must be set first.
 * The textured ones set no colour and use whatever is current.
 */
#include "foundation/text2d/interface_primitives.h"

#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/virtual_screen.h"

#include <GL/gl.h>

RealColor primitiveColor = {1, 1, 1, 1};

void setColor(RealColor* record, float r, float g, float b, float a)
{
    *record = {r, g, b, a};
}

void setRect(int left, int top, int right, int bottom, ScreenRect* record)
{
    *record = {left, top, right, bottom};
}

static void applyPrimitiveColor()
{
    glColor4f(primitiveColor.r, primitiveColor.g, primitiveColor.b, primitiveColor.a);
}

void drawRect(float x1, float y1, float x2, float y2, int filled)
{
    applyPrimitiveColor();
    if (filled) {
        glBegin(GL_QUADS);
        vertex2D(x1, y1);
        vertex2D(x2, y1);
        vertex2D(x2, y2);
        vertex2D(x1, y2);
        glEnd();
        return;
    }
    // The last edge runs one point past the corner so that the top-left
    // pixel of the outline is lit.
    glBegin(GL_LINES);
    // GL_LINES takes vertices in pairs, so a corner appears twice: as the end of one edge and the
    // start of the next.
    vertex2D(x1, y1);
    vertex2D(x2, y1);
    vertex2D(x2, y1);
    vertex2D(x2, y2);
    vertex2D(x2, y2);
    vertex2D(x1, y2);
    vertex2D(x1, y2);
    vertex2D(x1, y1 - 1);
    glEnd();
}

void drawLine(float x1, float y1, float x2, float y2)
{
    applyPrimitiveColor();
    glBegin(GL_LINES);
    vertex2D(x1, y1);
    vertex2D(x2, y2);
    glEnd();
}

void drawTexturedQuad(float x1, float y1, float x2, float y2, TextureId texture)
{
    beginQuadBatch(texture, QUAD_VIRTUAL);
    addQuad(x1, y1, x2, y2, 0, 0, 1, 1);
    endQuadBatch();
}

void drawTexturedQuadFlipped(float x1, float y1, float x2, float y2, TextureId texture)
{
    beginQuadBatch(texture, QUAD_VIRTUAL);
    // With v running from 1 to 0, the texture's last row lands at y1.
    addQuad(x1, y1, x2, y2, 0, 1, 1, 0);
    endQuadBatch();
}
