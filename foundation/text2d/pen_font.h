#pragma once

#include "foundation/image/texture_manager.h"

// The pen: HUD and debug text in window pixels (y from the top of the
// window), from the one texture "Interface\PenFont" that holds a small
// fixed-width font, a larger proportional font and big digit sprites.

enum {
    PEN_FONT_SMALL = 0,
    PEN_FONT_LARGE = 1,
    PEN_FIRST_CODE = 32,
    PEN_GLYPH_COUNT = 105, // codes 32..136
    PEN_ROW_GLYPHS = 21,
    PEN_SMALL_SIZE = 8,
    PEN_SMALL_TOP = 72,
    PEN_LARGE_HEIGHT = 14,
    PEN_DIGIT_WIDTH = 35,
    PEN_DIGIT_HEIGHT = 27,
    PEN_DIGIT_TOP = 112,
    PEN_MINUS = 10, // the digit sprite after 9
    PEN_TAB_STEP = 64,
    PEN_TEXT_SIZE = 1024
};

// A glyph's place in the texture, in texels.
struct PenCell {
    int x, y, width, height;
};

extern TextureId penFontTexture;

// Width of a character in the large font; 0 outside the glyphs.
int penLargeWidth(int code);
// Cell of glyph `index` (code - 32) of a font; of digit 0..9 or PEN_MINUS.
PenCell penGlyphCell(int font, int index);
PenCell penDigitCell(int digit);

// The texture and the glyph tables; initPenCells builds only the tables.
int penInit(const char* path);
void initPenCells();
void penDrawText(int x, int y, int large, const char* format, ...) __attribute__((format(printf, 4, 5)));
void penDrawRectangle(int x1, int y1, int x2, int y2);
void penFillRectangle(int x1, int y1, int x2, int y2);
int penGetTextWidth(const char* text, int font);
void penDrawNumber(int x, int y, float scale, int value, int digits, int leadingZeros);
