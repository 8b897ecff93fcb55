#pragma once

// Texture coordinates of every glyph cell of the four font textures, built
// once at start-up (each texture is 256 x 256 texels).

struct GlyphUV {
    float u1, v1, u2, v2; // at the quad's top-left and bottom-right corners
};

enum {
    ENGLISH16_GLYPHS = 128, // 13- and 22-pixel Latin, "iftex/english16"
    ENGLISH8_GLYPHS = 256,  // 8-pixel Latin, "iftex/english8"
    SMALL_GLYPHS = 128,     // small Latin, "iftex/english8" from texel row 128
    INITIAL_GLYPHS = 256,   // "iftex/han_cho"
    MEDIAL_GLYPHS = 96,     // "iftex/han_jung_jong"
    FINAL_GLYPHS = 112      // "iftex/han_jung_jong" from texel row 96
};

extern GlyphUV english16Glyphs[ENGLISH16_GLYPHS];
extern GlyphUV english8Glyphs[ENGLISH8_GLYPHS];
extern GlyphUV smallGlyphs[SMALL_GLYPHS];
extern GlyphUV initialGlyphs[INITIAL_GLYPHS];
extern GlyphUV medialGlyphs[MEDIAL_GLYPHS];
extern GlyphUV finalGlyphs[FINAL_GLYPHS];

void initEnglishGlyphUV();
void initHangulGlyphUV();
