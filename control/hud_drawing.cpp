// The HUD's shared drawing operations: boxes, atlas cells, icons, level
// badges and the menu frame.
#include "control/console.h"

#include "control/hud.h"
#include "foundation/platform/gl_window.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/quad_batch.h"

#include <GL/gl.h>

#include <algorithm>

// Turns HUD pieces into quads and filled boxes. Textured pieces pass through drawHudCellBy, which
// tints them with this shared colour; plain boxes use the current GL colour instead. Both states
// last between calls, so a caller sets the matching one first. Blending is left on and depth
// testing off afterwards.
static float hudColor[4] = {1, 1, 1, 1};

void setHudColor(float r, float g, float b, float a)
{
    hudColor[0] = r;
    hudColor[1] = g;
    hudColor[2] = b;
    hudColor[3] = a;
}

void beginHudBlend()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
}

void drawHudCellBy(TextureId texture, int virtualSpace, float x1, float y1, float x2, float y2, float s0, float t0,
                   float s1, float t1)
{
    const float texel = 1.0f / 256;
    beginHudBlend();
    beginQuadBatch(texture, virtualSpace ? QUAD_VIRTUAL : QUAD_WINDOW);
    setQuadColor(hudColor[0], hudColor[1], hudColor[2], hudColor[3]);
    addQuad(x1, y1, x2, y2, s0 * texel, t0 * texel, s1 * texel, t1 * texel);
    endQuadBatch();
}

void fillVirtualRectangle(float x1, float y1, float x2, float y2)
{
    float sx = getWindowWidth() / 640.0f, sy = getWindowHeight() / 480.0f;
    beginHudBlend();
    glDisable(GL_TEXTURE_2D);
    penFillRectangle((int)(x1 * sx), (int)(y1 * sy), (int)(x2 * sx), (int)(y2 * sy));
}

void Console::renderHudIcon(float x, float y, int index)
{
    if (index < 0)
        return;
    // Icons lie eight to a row in 32-texel cells, starting at texel row 96: index 10 gives s 64, t
    // 128. The y - 8 below centres the icon on a 16-unit text line.
    float s = (float)(index % 8 * 32), t = (float)((index / 8 + 3) * 32);
    drawHudCellBy(stage.effectTextures[5], 1, x, y - 8, x + 32, y + 24, s, t, s + 32, t + 32);
}

void Console::renderLevelBadge(int level, float x, float y)
{
    // A rank from a peer or an account may be anything.
    level = std::clamp(level, 1, 20);
    // Badges are 24x16, ten to a row from texel row 224: level 12 gives s 24, t 240.
    float s = (float)((level - 1) % 10 * 24), t = (float)(((level - 1) / 10 + 14) * 16);
    drawHudCellBy(stage.effectTextures[5], 1, x, y, x + 24, y + 16, s, t, s + 24, t + 16);
}

void Console::renderMenuFrame(float x1, float y1, float x2, float y2)
{
    // The 32-unit border lies outside the given box; corners keep their size while edges and
    // centre stretch.
    const float xs[4] = {x1 - 32, x1, x2, x2 + 32}, ys[4] = {y1 - 32, y1, y2, y2 + 32};
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
            drawHudCellBy(stage.effectTextures[6], 1, xs[column], ys[row], xs[column + 1], ys[row + 1],
                          (float)(32 * column), (float)(32 * row), (float)(32 * column + 32),
                          (float)(32 * row + 32));
}
