/*
 * Draws the shared pieces of the 2D panels through OpenGL state and quad batches. The box and skin
 * helpers turn blending on themselves. bindInterfaceSkin leaves texturing on for the piece drawn
 * next, so drawPanelButton switches it off before its text.
 */
#include "screens/menus/panel_drawing.h"

#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"

#include <GL/gl.h>

bool cursorIn(const ScreenRect& r)
{
    return hitTestRects(&r, 1, mouseX, mouseY) == 0;
}

void drawPanelBox(const ScreenRect& f, float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawTextureCell(boxScreenTexture, f.left, f.top, f.right, f.bottom, 0, 0, 1, 1);
    // Only the frame's corners take alpha, since drawTextureCell draws the box itself at full
    // white.
    glColor4f(1, 1, 1, alpha);
    drawFrameQuarters(f.left, f.top, f.right, f.bottom);
}

void bindInterfaceSkin(float alpha)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (textureManagerPtr && optionTexture >= 0)
        textureManagerPtr->activateBy(optionTexture);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, alpha);
}

void drawPanelButton(const ScreenRect& r, const char* text, bool lit, const RealColor& litColor,
                     const RealColor& normalColor)
{
    bindInterfaceSkin(lit ? 1 : 0.4f);
    drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
    glDisable(GL_TEXTURE_2D);
    const RealColor& c = lit ? litColor : normalColor;
    setTextColor(c.r, c.g, c.b, c.a);
    // The text is placed 7 units above the middle: a button from 368 to 400 puts it at 377.
    drawTextCentred(r.left, (r.top + r.bottom) / 2 - 7, r.right, text);
}

void drawTextureCell(TextureId texture, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                     float v2)
{
    beginQuadBatch(texture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, 1);
    addQuad(x1, y1, x2, y2, u1, v1, u2, v2);
    endQuadBatch();
}
