#include "foundation/text2d/text_glyphs.h"

GlyphUV english16Glyphs[ENGLISH16_GLYPHS];
GlyphUV english8Glyphs[ENGLISH8_GLYPHS];
GlyphUV smallGlyphs[SMALL_GLYPHS];
GlyphUV initialGlyphs[INITIAL_GLYPHS];
GlyphUV medialGlyphs[MEDIAL_GLYPHS];
GlyphUV finalGlyphs[FINAL_GLYPHS];

static GlyphUV texelRange(int u1, int v1, int u2, int v2)
{
    const float texel = 1.0f / 256.0f;
    return {u1 * texel, v1 * texel, u2 * texel, v2 * texel};
}

// A 16 x 16 cell of a grid of 16 columns starting at texel row `top`.
static GlyphUV squareCell(int n, int top)
{
    int u = 16 * (n % 16);
    int v = top + 16 * (n / 16);
    return texelRange(u, v, u + 15, v + 15);
}

void initEnglishGlyphUV()
{
    for (int n = 0; n < ENGLISH16_GLYPHS; n++)
        english16Glyphs[n] = squareCell(n, 0);
    // The narrow cells are read from one texel right of their left edge.
    for (int n = 0; n < ENGLISH8_GLYPHS; n++)
        english8Glyphs[n] = texelRange(8 * (n % 32) + 1, 16 * (n / 32), 8 * (n % 32) + 8, 16 * (n / 32) + 15);
    for (int n = 0; n < SMALL_GLYPHS; n++)
        smallGlyphs[n] = texelRange(8 * (n % 32) + 1, 128 + 8 * (n / 32), 8 * (n % 32) + 8, 135 + 8 * (n / 32));
}

void initHangulGlyphUV()
{
    for (int n = 0; n < INITIAL_GLYPHS; n++)
        initialGlyphs[n] = squareCell(n, 0);
    for (int n = 0; n < MEDIAL_GLYPHS; n++)
        medialGlyphs[n] = squareCell(n, 0);
    for (int n = 0; n < FINAL_GLYPHS; n++)
        finalGlyphs[n] = squareCell(n, 96);
}
