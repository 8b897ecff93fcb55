/*
 * Sends quads to GL between beginQuadBatch and endQuadBatch, or hands them to quadRecorder with no
 * GL call. The static record carries texture, space and colour from one call to the next. The
 * recorder must not change inside a batch, or glBegin and glEnd would no longer match.
 */
#include "foundation/text2d/quad_batch.h"

#include "foundation/platform/gl_window.h"
#include "foundation/text2d/virtual_screen.h"

#include <GL/gl.h>

QuadRecorder quadRecorder;

static QuadRecord current;

void beginQuadBatch(TextureId texture, QuadSpace space)
{
    current.texture = texture;
    current.space = space;
    if (quadRecorder)
        return;
    if (texture >= 0) {
        // Comes before glBegin because GL accepts neither enabling nor binding inside a run.
        glEnable(GL_TEXTURE_2D);
        textureManagerPtr->activateBy(texture);
    }
    glBegin(GL_QUADS);
}

void setQuadColor(float r, float g, float b, float a)
{
    // The colour outlasts the batch, so later recorded quads keep it until the next call.
    current.color[0] = r;
    current.color[1] = g;
    current.color[2] = b;
    current.color[3] = a;
    if (!quadRecorder)
        glColor4f(r, g, b, a);
}

static void emitVertex(float x, float y)
{
    if (current.space == QUAD_VIRTUAL)
        vertex2D(x, y);
    else
        glVertex2i((int)x, glWindowHeight - (int)y);
}

void addQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2)
{
    if (quadRecorder) {
        current.x1 = x1;
        current.y1 = y1;
        current.x2 = x2;
        current.y2 = y2;
        current.u1 = u1;
        current.v1 = v1;
        current.u2 = u2;
        current.v2 = v2;
        quadRecorder(current);
        return;
    }
    glTexCoord2f(u1, v1);
    emitVertex(x1, y1);
    glTexCoord2f(u2, v1);
    emitVertex(x2, y1);
    glTexCoord2f(u2, v2);
    emitVertex(x2, y2);
    glTexCoord2f(u1, v2);
    emitVertex(x1, y2);
}

void endQuadBatch()
{
    if (quadRecorder)
        return;
    glEnd();
    if (current.texture >= 0)
        glDisable(GL_TEXTURE_2D);
}
