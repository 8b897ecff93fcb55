/*
 * Draws text, numbers and rectangles in window pixels. penInit loads the texture and builds the
 * two cell tables, which penDrawText then reads for both the texture rectangle and the pen
 * advance. Text and numbers go out as quad batches, while the rectangles are sent to GL directly
 * in the current colour. The tables must be built before text is drawn, as unfilled cells have no
 * width.
 */
#include "foundation/text2d/pen_font.h"

#include "foundation/platform/gl_window.h"
#include "foundation/text2d/quad_batch.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

TextureId penFontTexture = -1;

static PenCell smallCells[PEN_GLYPH_COUNT];
static PenCell largeCells[PEN_GLYPH_COUNT];

int penLargeWidth(int code)
{
    if (code < PEN_FIRST_CODE || code >= PEN_FIRST_CODE + PEN_GLYPH_COUNT || code >= 127)
        return 0;
    // strchr also finds the terminator when code is 0, so the range test above has to come first.
    if (strchr(" !'(),./1:;I[\\]`i{|}", code))
        return 7;
    if (code == 'M' || code == 'm')
        return 15;
    if (code == '%' || code == 'W' || code == 'w')
        return 17;
    return 12;
}

PenCell penGlyphCell(int font, int index)
{
    int row = index / PEN_ROW_GLYPHS;
    int column = index % PEN_ROW_GLYPHS;
    if (font == PEN_FONT_SMALL)
        return {column * PEN_SMALL_SIZE, PEN_SMALL_TOP + row * PEN_SMALL_SIZE, PEN_SMALL_SIZE, PEN_SMALL_SIZE};
    // Large glyphs are packed by width, so x is the sum of the widths before this one in its row.
    // Index 2 comes after two glyphs of width 7, so its cell starts at texel 14.
    int x = 0;
    for (int i = row * PEN_ROW_GLYPHS; i < index; i++)
        x += penLargeWidth(PEN_FIRST_CODE + i);
    return {x, row * PEN_LARGE_HEIGHT, penLargeWidth(PEN_FIRST_CODE + index), PEN_LARGE_HEIGHT};
}

PenCell penDigitCell(int digit)
{
    // The minus sits to the right of digit 4 in the first row; the formula below would place 10 in
    // a third row.
    if (digit == PEN_MINUS)
        return {5 * PEN_DIGIT_WIDTH, PEN_DIGIT_TOP, PEN_DIGIT_WIDTH, PEN_DIGIT_HEIGHT};
    return {digit % 5 * PEN_DIGIT_WIDTH, PEN_DIGIT_TOP + digit / 5 * PEN_DIGIT_HEIGHT, PEN_DIGIT_WIDTH,
            PEN_DIGIT_HEIGHT};
}

void initPenCells()
{
    for (int i = 0; i < PEN_GLYPH_COUNT; i++) {
        smallCells[i] = penGlyphCell(PEN_FONT_SMALL, i);
        largeCells[i] = penGlyphCell(PEN_FONT_LARGE, i);
    }
}

int penInit(const char* path)
{
    static const float plain[6] = {};
    penFontTexture = textureManagerPtr->getIdBy(path, 0, plain);
    initPenCells();
    return 1;
}

// A texel rectangle of the pen texture on a window rectangle.
static void addCellQuad(const PenCell& cell, float x1, float y1, float x2, float y2)
{
    // Cells are in texels of a 256 x 256 texture, and GL wants fractions of it.
    const float texel = 1.0f / 256.0f;
    addQuad(x1, y1, x2, y2, cell.x * texel, cell.y * texel, (cell.x + cell.width) * texel,
            (cell.y + cell.height) * texel);
}

void penDrawText(int x, int y, int large, const char* format, ...)
{
    char text[PEN_TEXT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    // Output longer than PEN_TEXT_SIZE - 1 bytes is cut, and the text is terminated either way.
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);

    const PenCell* cells = large ? largeCells : smallCells;
    int lineHeight = large ? PEN_LARGE_HEIGHT : PEN_SMALL_SIZE;
    int penX = x, penY = y;
    beginQuadBatch(penFontTexture, QUAD_WINDOW);
    // Read as unsigned so that bytes from 0x80 up do not turn negative. Bytes outside the
    // printable range draw nothing and do not move the pen, apart from tab and newline. A tab adds
    // a fixed step and does not align to a column.
    for (const unsigned char* c = (const unsigned char*)text; *c; c++) {
        if (*c == '\t') {
            penX += PEN_TAB_STEP;
        } else if (*c == '\n') {
            penX = x;
            penY += lineHeight;
        } else if (*c >= ' ' && *c <= '~') {
            const PenCell& cell = cells[*c - PEN_FIRST_CODE];
            addCellQuad(cell, penX, penY, penX + cell.width, penY + lineHeight);
            penX += cell.width;
        }
    }
    endQuadBatch();
}

// Both corners inclusive, so the outline and the fill cover the same pixels.
static void rectangleVertices(int x1, int y1, int x2, int y2)
{
    // GL counts y from the bottom of the window, hence the subtraction.
    glVertex2i(x1, glWindowHeight - y1);
    glVertex2i(x2 + 1, glWindowHeight - y1);
    glVertex2i(x2 + 1, glWindowHeight - (y2 + 1));
    glVertex2i(x1, glWindowHeight - (y2 + 1));
}

void penDrawRectangle(int x1, int y1, int x2, int y2)
{
    glBegin(GL_LINE_LOOP);
    rectangleVertices(x1, y1, x2, y2);
    glEnd();
}

void penFillRectangle(int x1, int y1, int x2, int y2)
{
    glBegin(GL_QUADS);
    rectangleVertices(x1, y1, x2, y2);
    glEnd();
}

int penGetTextWidth(const char* text, int font)
{
    if (font != PEN_FONT_SMALL && font != PEN_FONT_LARGE)
        return 0;
    int width = 0;
    for (const unsigned char* c = (const unsigned char*)text; *c; c++) {
        // Control codes add nothing, so text with newlines gives the sum of its lines and not the
        // widest one.
        if (*c < PEN_FIRST_CODE || *c >= 128)
            continue;
        width += font == PEN_FONT_SMALL ? PEN_SMALL_SIZE : penLargeWidth(*c);
    }
    return width;
}

// The field of `digits` places is centred on x; digits are taken from the
// least significant one by division, so no power of ten can overflow.
void penDrawNumber(int x, int y, float scale, int value, int digits, int leadingZeros)
{
    int w = (int)(28 * scale);
    int h = (int)(26 * scale);
    int m = (int)(3 * scale);
    // Sprites are wider than their places and overlap by m on both sides: at scale 1 a 34-pixel
    // sprite sits in a 28-pixel place.
    int right = x + digits * w / 2;
    int top = y - h / 2;
    // Widened before the sign change, because the lowest int has no positive counterpart in int.
    long long rest = value < 0 ? -(long long)value : value;
    beginQuadBatch(penFontTexture, QUAD_WINDOW);
    for (int i = 0; i < digits; i++) {
        right -= w;
        // The test on i keeps the units digit, so 0 still shows as one digit. A value too long for
        // the field loses its high digits: 12345 in 3 places shows 345.
        if (!leadingZeros && i > 0 && rest == 0)
            break;
        addCellQuad(penDigitCell((int)(rest % 10)), right - m, top, right + w + m, top + h);
        rest /= 10;
    }
    if (value < 0)
        addCellQuad(penDigitCell(PEN_MINUS), right - m, top, right + w + m, top + h);
    endQuadBatch();
}
