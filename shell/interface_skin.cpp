/*
 * Draws buttons, bars, arrows and cells as single textured rectangles, and panel corners from a
 * texture of their own. The skin functions hold just the texture coordinates of two pictures and
 * leave the choice and the drawing to drawSkinPiece. They use the texture the caller has bound,
 * while the corner functions name cornerTexture themselves.
 */
#include "shell/interface_skin.h"

#include "foundation/text2d/quad_batch.h"
#include "shell/interface_resources.h"

// A texture rectangle of the skin; pieces choose between two by state.
struct SkinPicture {
    float u1, v1, u2, v2;
};

static void drawSkinPiece(float x1, float y1, float x2, float y2, int state, const SkinPicture& first,
                          const SkinPicture& second)
{
    // Only 1 selects the second picture; 0 and any other value give the first.
    const SkinPicture& picture = state == 1 ? second : first;
    beginQuadBatch(-1, QUAD_VIRTUAL);
    addQuad(x1, y1, x2, y2, picture.u1, picture.v1, picture.u2, picture.v2);
    endQuadBatch();
}

void drawSkinButton(float x1, float y1, float x2, float y2, int state)
{
    // The two pictures lie side by side in one band, v 0.375 to 0.5.
    drawSkinPiece(x1, y1, x2, y2, state, {0.005f, 0.375f, 0.375f, 0.5f}, {0.38f, 0.375f, 0.75f, 0.5f});
}

void drawSkinBar(float x1, float y1, float x2, float y2, int state)
{
    // Here the two pictures are stacked, so only v changes with the state.
    drawSkinPiece(x1, y1, x2, y2, state, {0, 0.5f, 0.625f, 0.65625f}, {0, 0.65625f, 0.625f, 0.8125f});
}

void drawSkinArrowLeft(float x1, float y1, float x2, float y2, int state)
{
    // The arrows share one band in quarters of the width: left, right, then the second left and
    // second right.
    drawSkinPiece(x1, y1, x2, y2, state, {0, 0.25f, 0.25f, 0.375f}, {0.5f, 0.25f, 0.75f, 0.375f});
}

void drawSkinArrowRight(float x1, float y1, float x2, float y2, int state)
{
    drawSkinPiece(x1, y1, x2, y2, state, {0.25f, 0.25f, 0.5f, 0.375f}, {0.75f, 0.25f, 1, 0.375f});
}

void drawSkinUpperCell(float x1, float y1, float x2, float y2, int state)
{
    drawSkinPiece(x1, y1, x2, y2, state, {0.75f, 0.375f, 0.875f, 0.625f}, {0.875f, 0.375f, 1, 0.625f});
}

void drawSkinLowerCell(float x1, float y1, float x2, float y2, int state)
{
    drawSkinPiece(x1, y1, x2, y2, state, {0.75f, 0.625f, 0.875f, 0.875f}, {0.875f, 0.625f, 1, 0.875f});
}

void drawFrameQuarters(float x1, float y1, float x2, float y2)
{
    beginQuadBatch(cornerTexture, QUAD_VIRTUAL);
    // The corner is 128 x 128 whatever the panel's size and reaches outside it: a panel starting
    // at 100, 100 gets its corner from 70, 82 to 198, 210.
    addQuad(x1 - 30, y1 - 18, x1 + 98, y1 + 110, 0, 0, 0.5f, 0.5f);
    addQuad(x2 - 102, y2 - 100, x2 + 26, y2 + 28, 0.5f, 0, 1, 0.5f);
    endQuadBatch();
}

void drawFrameQuarter(float x1, float y1, float x2, float y2)
{
    beginQuadBatch(cornerTexture, QUAD_VIRTUAL);
    // Only x2 and y1 place this piece; the other two arguments are not used.
    addQuad(x2 - 114, y1 - 18, x2 + 14, y1 + 110, 0.5f, 0.5f, 1, 1);
    endQuadBatch();
}
