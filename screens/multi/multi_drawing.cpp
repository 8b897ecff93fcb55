/*
 * Draws the pieces that the multiplayer panels share: boxes, titles, skin buttons and prompts.
 * Each routine sets the blending, texture or colour it needs before drawing. The skin routines
 * switch texturing off when they finish, while blending is left on.
 */
#include "screens/multi/multi_drawing.h"

#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_renderer.h"
#include "screens/menus/panel_drawing.h"
#include "screens/multi/multi_screen.h"
#include "shell/interface_resources.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"

#include <GL/gl.h>

static void blendOn()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

static void boxScreen(const ScreenRect& r, float red, float green, float blue, float alpha, bool upsideDown)
{
    blendOn();
    beginQuadBatch(boxScreenTexture, QUAD_VIRTUAL);
    setQuadColor(red, green, blue, alpha);
    // Swapping the vertical texture coordinates turns the same picture upside down.
    if (upsideDown)
        addQuad(r.left, r.top, r.right, r.bottom, 0, 1, 1, 0);
    else
        addQuad(r.left, r.top, r.right, r.bottom, 0, 0, 1, 1);
    endQuadBatch();
}

void drawTitledPanel(const ScreenRect& frame, float alpha, int titleLine)
{
    boxScreen(frame, 1, 1, 1, alpha, false);
    const RealColor& c = multiHighlightColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextMedium(frame.left + 80, frame.top + 16, messageLine(titleLine));
}

void drawPanelCorners(const ScreenRect& frame)
{
    blendOn();
    // Resets the colour to white so that the last text or line colour does not tint the corners.
    glColor4f(1, 1, 1, 1);
    drawFrameQuarters(frame.left, frame.top, frame.right, frame.bottom);
}

void drawSkinPair(SkinPiece first, const ScreenRect& a, bool aLit, SkinPiece second, const ScreenRect& b, bool bLit)
{
    bindInterfaceSkin(1);
    first(a.left, a.top, a.right, a.bottom, aLit);
    second(b.left, b.top, b.right, b.bottom, bLit);
    glDisable(GL_TEXTURE_2D);
}

void drawLabelledButton(const ScreenRect& r, bool lit, float litAlpha, int line, bool bar, float dimAlpha)
{
    // Lit and dim buttons use the same skin piece in state 0; they differ in alpha and text
    // colour. drawSkinPair instead passes the lit flag to the piece as its state.
    bindInterfaceSkin(lit ? litAlpha : dimAlpha);
    // A bar reaches 8 points below its rectangle, so the 24-point bars of the join panel appear 32
    // high while their hover area stays 24.
    if (bar)
        drawSkinBar(r.left, r.top, r.right, r.bottom + 8, 0);
    else
        drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
    glDisable(GL_TEXTURE_2D);
    const RealColor& c = lit ? multiHighlightColor : multiNormalColor;
    setTextColor(c.r, c.g, c.b, c.a);
    drawTextCentred(r.left, r.top + 8, r.right, messageLine(line));
}

void drawHoveredValue(int x, int y, const char* text)
{
    setTextColor(0.01f, 0.01f, 0.01f, 1);
    drawText(x, y, text);
    // Gold must come second so that it covers the dark copy, which is left as a shadow.
    setTextColor(1, 0.8f, 0, 1);
    drawText(x - 1, y - 1, text);
}

void drawPrompt(float r, float g, float b, int firstLine, int secondLine)
{
    // These fixed coordinates must enclose promptRects, which setPromptRects also places without
    // reference to a frame.
    ScreenRect box = {100, 180, 540, 320};
    boxScreen(box, r, g, b, 1, true);
    setTextColor(1, 1, 1, 1);
    drawTextCentred(100, 200, 540, messageLine(firstLine));
    drawTextCentred(100, 220, 540, messageLine(secondLine));
    int hovered = hoveredRect(promptRects, PROMPT_RECTS);
    for (int k = 0; k < PROMPT_RECTS; k++)
        drawLabelledButton(promptRects[k], hovered == k, 1, 115 + k, false);
    blendOn();
    glColor4f(1, 1, 1, 1);
    drawFrameQuarter(100, 180, 540, 320);
}
