#pragma once

#include "foundation/image/texture_manager.h"

// Textured quads of the interface and the pen go through one small batch,
// so that tests can record the quads instead of drawing them.

enum QuadSpace {
    QUAD_VIRTUAL, // points of the 640 x 480 virtual screen, through vertex2D
    QUAD_WINDOW   // window pixels with y from the top (the pen)
};

struct QuadRecord {
    TextureId texture;
    QuadSpace space;
    float x1, y1, x2, y2; // top-left and bottom-right corner
    float u1, v1, u2, v2; // texture coordinates at those two corners
    float color[4];
};

typedef void (*QuadRecorder)(const QuadRecord& quad);
extern QuadRecorder quadRecorder; // null: quads are drawn through GL

// Texturing on and the texture bound, then one quad run. With -1 the
// caller's texture and texturing state are used as they are.
void beginQuadBatch(TextureId texture, QuadSpace space);
void setQuadColor(float r, float g, float b, float a);
void addQuad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2);
// Ends the run; texturing goes off again when the batch turned it on.
void endQuadBatch();
