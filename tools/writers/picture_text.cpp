/*
 * Measures and draws short labels with FreeType, blending the glyphs into an RGBA picture held by
 * the caller. Both operations take their face from faceOf, which loads it on first use and keeps
 * it for later calls. The pixel size is state of that shared face, so each call sets it again
 * before loading glyphs.
 */
#include "tools/writers/picture_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

static const char* const fontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// One face per font for the builder's run.
static FT_Face faceOf(PictureFont font)
{
    static FT_Library library;
    static FT_Face faces[2];
    static bool tried[2];
    if (!library && FT_Init_FreeType(&library))
        return nullptr;
    // A font file that fails to open is marked as tried too, so later calls return null without
    // going to the disk again. PictureFont's values index all three arrays.
    if (!tried[font]) {
        tried[font] = true;
        if (FT_New_Face(library, fontFiles[font], 0, &faces[font]))
            faces[font] = nullptr;
    }
    return faces[font];
}

int measurePictureText(const char* text, int pixelSize, PictureFont font)
{
    FT_Face face = faceOf(font);
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelSize))
        return 0;
    int width = 0;
    // Each byte is taken as one character code, so multi-byte text is not decoded. Advances are in
    // 1/64 pixel: 640 adds 10 pixels. A glyph that fails to load adds nothing, here as in
    // drawPictureText, which keeps the two widths equal.
    for (const char* c = text; *c; c++)
        if (!FT_Load_Char(face, (unsigned char)*c, FT_LOAD_DEFAULT))
            width += (int)(face->glyph->advance.x >> 6);
    return width;
}

bool drawPictureText(uint8_t* rgba, int width, int height, int x, int baseline, const char* text, int pixelSize,
                     PictureFont font, const uint8_t color[4])
{
    FT_Face face = faceOf(font);
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelSize))
        return false;
    int pen = x;
    for (const char* c = text; *c; c++) {
        if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER))
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int left = pen + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline, while the picture's rows run downwards.
        int top = baseline - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; row++) {
            for (unsigned col = 0; col < bitmap.width; col++) {
                int px = left + (int)col, py = top + (int)row;
                // Clipping is done per pixel, so a label may hang over any edge of the picture.
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                // A glyph value of 255 with a colour alpha of 128 gives a coverage of 128: white
                // over black becomes 128, an alpha of 0 becomes 128 and an alpha of 255 stays 255.
                int coverage = bitmap.buffer[row * bitmap.pitch + col] * color[3] / 255;
                uint8_t* p = rgba + ((size_t)py * width + px) * 4;
                for (int k = 0; k < 3; k++)
                    p[k] = (uint8_t)((color[k] * coverage + p[k] * (255 - coverage)) / 255);
                p[3] = (uint8_t)(coverage + p[3] * (255 - coverage) / 255);
            }
        }
        pen += (int)(face->glyph->advance.x >> 6);
    }
    return true;
}

bool drawPictureTextCentred(uint8_t* rgba, int width, int height, int centreX, int baseline, const char* text,
                            int pixelSize, PictureFont font, const uint8_t color[4])
{
    // Half the width is rounded down, so a 25-pixel label starts 12 pixels left of the centre.
    int textWidth = measurePictureText(text, pixelSize, font);
    return drawPictureText(rgba, width, height, centreX - textWidth / 2, baseline, text, pixelSize, font, color);
}
