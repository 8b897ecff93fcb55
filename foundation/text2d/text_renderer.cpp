/*
 * Draws mixed Hangul and Latin text in three passes over the same bytes: initial jamo, medial and
 * final jamo, then Latin. Each pass has its own TextPen and steps over the characters that another
 * pass draws. A TextStyle gives the sizes, while the small run has a single pass of its own. The
 * centring functions work out a start x from byte counts and then use the same drawing path.
 * Colour and clip limits are shared globals to set before drawing; textEndX and textEndY can be
 * read after it.
 */
#include "foundation/text2d/text_renderer.h"

#include "foundation/text2d/johab.h"
#include "foundation/text2d/quad_batch.h"
#include "foundation/text2d/text_glyphs.h"
#include "foundation/text2d/virtual_screen.h"
#include "foundation/text2d/text_color_table.h"

#include <cstring>

TextureId fontEnglish8 = -1;
TextureId fontEnglish16 = -1;
TextureId fontHanCho = -1;
TextureId fontHanJungJong = -1;

RealColor textColor = {0, 1, 0, 1};
int textClipWidth = 640;
int textClipHeight = 480;
// Set to 1 when latinPass stops at the clip height; a new draw does not clear it.
int textClipped;
int textEndX, textEndY;
// Set by drawStyledText before its passes, since hangulPass takes the advance from here and not
// from the style.
int latinAdvance = 8;

enum LatinFont { LATIN_8, LATIN_13, LATIN_22 };

struct TextStyle {
    LatinFont font;
    int hangulSize;   // pen advance of a Hangul character; its square is one less
    int hangulBlank;  // advance of a blank in the Hangul passes
    int lineStep;
    int latinAdvance; // advance of other Latin bytes in the Hangul passes
};

static const TextStyle style8 = {LATIN_8, 16, 8, 17, 8};
static const TextStyle style13 = {LATIN_13, 16, 8, 17, 13};
static const TextStyle style22 = {LATIN_22, 32, 16, 33, 18};

enum { SMALL_LINE_STEP = 8, SMALL_ADVANCE = 6, SMALL_HANGUL_ADVANCE = 16, ESCAPE_LENGTH = 6 };

typedef const unsigned char* TextPointer;

// A pen that returns to its start x on a new line.
struct TextPen {
    int startX, x, y, lineStep;

    void newLine()
    {
        x = startX;
        y += lineStep;
    }
    // '|' or CR LF at s: moves to the next line and gives the bytes of the
    // break, else 0.
    int breakAt(TextPointer s)
    {
        // s[1] is read only after a CR, so never past the terminator. A lone CR or LF is no break
        // and goes on as an ordinary character.
        int length = s[0] == '|' ? 1 : s[0] == '\r' && s[1] == '\n' ? 2 : 0;
        if (length)
            newLine();
        return length;
    }
};

// Only a whole escape counts: one cut short by the end of the text is drawn
// as plain characters, so nothing is read past the terminator.
static bool isEscapeAt(TextPointer s)
{
    // The tests stop at the first zero byte, which keeps them inside the text. Bytes 3 and 4 may
    // hold anything but zero: "$[1..A" draws A in colour 1.
    return s[0] == '$' && s[1] == '[' && s[2] && s[3] && s[4] && s[5];
}

static RealColor escapeColor(unsigned char digit)
{
    int index = digit - '0';
    // A digit outside the table falls back to the current text colour.
    return index >= 0 && index < TEXT_COLOR_COUNT ? textColorTable[index] : textColor;
}

// The character at s and its colour: an escape gives its sixth byte in the
// escape's colour. Returns what follows the character.
static TextPointer readLatinCharacter(TextPointer s, unsigned char* c, RealColor* color)
{
    if (isEscapeAt(s)) {
        *color = escapeColor(s[2]);
        *c = s[5];
        return s + ESCAPE_LENGTH;
    }
    *color = textColor;
    *c = s[0];
    return s + 1;
}

// Past a Hangul pair, or just its lead byte when the text ends there.
static TextPointer skipHangulPair(TextPointer s)
{
    return s[1] ? s + 2 : s + 1;
}

static int latinGlyphAdvance(LatinFont font, unsigned char c)
{
    switch (font) {
    case LATIN_13:
        return c == ' ' ? 8 : c == 'I' || c == 'i' ? 11 : 13;
    case LATIN_22:
        return c == ' ' || c == 'I' || c == 'i' ? 16 : 22;
    default:
        return 8;
    }
}

static void addGlyphQuad(const GlyphUV& uv, int x, int y, int width, int height)
{
    addQuad(x, y, x + width, y + height, uv.u1, uv.v1, uv.u2, uv.v2);
}

static void addLatinGlyph(LatinFont font, unsigned char c, int x, int y)
{
    if (font == LATIN_8)
        addGlyphQuad(english8Glyphs[c], x, y, 7, 15);
    else if (font == LATIN_13)
        addGlyphQuad(english16Glyphs[c], x, y, 15, 15);
    else
        addGlyphQuad(english16Glyphs[c], x, y, 23, 31);
}

static void latinPass(int x, int y, TextPointer s, const TextStyle& style)
{
    TextPen pen = {x, x, y, style.lineStep};
    beginQuadBatch(style.font == LATIN_8 ? fontEnglish8 : fontEnglish16, QUAD_VIRTUAL);
    while (*s) {
        int breakLength = pen.breakAt(s);
        if (breakLength) {
            s += breakLength;
            continue;
        }
        RealColor color;
        unsigned char c;
        TextPointer next = readLatinCharacter(s, &c, &color);
        // The wrap is tested before the character is placed, so one that starts inside the limit
        // may reach past it. It precedes the height test because the new line may itself lie below
        // the clip height.
        if (pen.x >= textClipWidth)
            pen.newLine();
        if (pen.y >= textClipHeight) {
            textClipped = 1;
            break;
        }
        if (c >= 0x80) {
            // Hangul is left to the other passes; moving by the same hangulSize keeps the Latin
            // glyphs in line with it.
            pen.x += style.hangulSize;
            // next - 1 is the character byte whether it was plain or came from an escape, so the
            // skip starts at the lead byte.
            s = skipHangulPair(next - 1);
            continue;
        }
        setQuadColor(color.r, color.g, color.b, color.a);
        // c is below 0x80 here, which keeps it inside the 128 cells of english16Glyphs.
        addLatinGlyph(style.font, c, pen.x, pen.y);
        pen.x += latinGlyphAdvance(style.font, c);
        s = next;
    }
    endQuadBatch();
    // Also reached after clipping, when the position is that of the first character left out.
    textEndX = pen.x;
    textEndY = pen.y;
}

// The small run knows only '|' and the escape: it neither wraps nor clips.
static void smallPass(int x, int y, TextPointer s)
{
    TextPen pen = {x, x, y, SMALL_LINE_STEP};
    beginQuadBatch(fontEnglish8, QUAD_VIRTUAL);
    while (*s) {
        if (*s == '|') {
            pen.newLine();
            s++;
            continue;
        }
        RealColor color;
        unsigned char c;
        TextPointer next = readLatinCharacter(s, &c, &color);
        if (c >= 0x80) {
            // The small run has no Hangul glyphs, so a pair leaves a gap 16 points wide.
            pen.x += SMALL_HANGUL_ADVANCE;
            s = skipHangulPair(next - 1);
            continue;
        }
        setQuadColor(color.r, color.g, color.b, color.a);
        addGlyphQuad(smallGlyphs[c], pen.x, pen.y, 7, 7);
        pen.x += SMALL_ADVANCE;
        s = next;
    }
    endQuadBatch();
}

// Escapes are not recognised here: their bytes advance as Latin bytes.
static void hangulPass(int x, int y, TextPointer s, const TextStyle& style, bool initialPass)
{
    TextPen pen = {x, x, y, style.lineStep};
    int square = style.hangulSize - 1;
    // A batch binds a single texture, and the initials are in a different one from the medials and
    // finals. That is why this function runs twice per text.
    beginQuadBatch(initialPass ? fontHanCho : fontHanJungJong, QUAD_VIRTUAL);
    setQuadColor(textColor.r, textColor.g, textColor.b, textColor.a);
    while (*s) {
        int breakLength = pen.breakAt(s);
        if (breakLength) {
            s += breakLength;
            continue;
        }
        if (pen.x >= textClipWidth)
            pen.newLine();
        // textClipped is left alone here; latinPass reports the clipping.
        if (pen.y >= textClipHeight)
            break;
        if (*s < 0x80) {
            pen.x += *s == ' ' ? style.hangulBlank : latinAdvance;
            s++;
            continue;
        }
        // A lead byte at the very end has no second byte to form a code, so the pass stops.
        if (!s[1])
            break;
        // The lone jamo 0xA4A1 becomes 0x8841, which gives initial glyph 1 and medial and final
        // glyph 0. A code without a Johab form gives 0, and then all three glyph numbers are 0.
        int johab = toJohab(s[0] << 8 | s[1]);
        int initialGlyph, medialGlyph, finalGlyph;
        composeHangulGlyphs(johab >> 8, johab & 0xFF, &initialGlyph, &medialGlyph, &finalGlyph);
        if (initialPass) {
            addGlyphQuad(initialGlyphs[initialGlyph], pen.x, pen.y, square, square);
        } else {
            addGlyphQuad(medialGlyphs[medialGlyph], pen.x, pen.y, square, square);
            addGlyphQuad(finalGlyphs[finalGlyph], pen.x, pen.y, square, square);
        }
        pen.x += style.hangulSize;
        s += 2;
    }
    endQuadBatch();
}

static void drawStyledText(int x, int y, const char* text, const TextStyle& style)
{
    TextPointer s = (TextPointer)text;
    setProjection(PROJECTION_ORTHO);
    latinAdvance = style.latinAdvance;
    // The Latin pass goes last, over the Hangul, and leaves the end position.
    hangulPass(x, y, s, style, true);
    hangulPass(x, y, s, style, false);
    latinPass(x, y, s, style);
}

void drawText(int x, int y, const char* text)
{
    drawStyledText(x, y, text, style8);
}

void drawTextCentred(int x1, int y, int x2, const char* text)
{
    int length = (int)strlen(text);
    // A byte is worth 8 points, so 4 per byte is half the width. An escape is six bytes for one
    // character, and 20 gives back half of the five extra. "$[1..AB" between 0 and 640 starts at
    // 320 + 20 - 28 = 312, right for two characters.
    int x = x1 + (x2 - x1) / 2 + 20 * countTextEscapes(text) - 4 * length;
    drawStyledText(x, y, text, style8);
}

void drawTextMedium(int x, int y, const char* text)
{
    drawStyledText(x, y, text, style13);
}

// Splits a bounded copy of the text at '|' and centres each line by itself.
static void drawLinesCentred(int x1, int y, int x2, const char* text, const TextStyle& style)
{
    char copy[TEXT_LINE_SIZE];
    strncpy(copy, text, sizeof(copy) - 1);
    // strncpy writes no terminator when the text fills the buffer; longer text is cut here.
    copy[sizeof(copy) - 1] = 0;
    int lineY = y;
    for (char* line = copy; line;) {
        char* end = strchr(line, '|');
        // Ending the line at the bar lets the passes and the counts below see this line alone.
        if (end)
            *end = 0;
        int length = (int)strlen(line);
        int escapes = countTextEscapes(line);
        int visible = countVisibleLatinChars(line);
        int x;
        // Half the width is estimated from 4 points per byte, or 8 in the large font, plus 3 for a
        // visible Latin character because it is wider than a blank. Escapes give back their five
        // extra bytes. Medium "AB" between 0 and 640 starts at 320 - 8 - 6 = 306.
        if (style.font == LATIN_22)
            x = x1 + (x2 - x1) / 2 + 40 * escapes - 8 * length - 3 * visible + 4;
        else
            x = x1 + (x2 - x1) / 2 + 20 * escapes - 4 * length - 3 * visible;
        drawStyledText(x, lineY, line, style);
        lineY += style.lineStep;
        line = end ? end + 1 : nullptr;
    }
}

void drawTextLinesCentred(int x1, int y, int x2, const char* text)
{
    drawLinesCentred(x1, y, x2, text, style13);
}

void drawTextLargeLinesCentred(int x1, int y, int x2, const char* text)
{
    drawLinesCentred(x1, y, x2, text, style22);
}

void drawTextSmall(int x, int y, const char* text)
{
    setProjection(PROJECTION_ORTHO);
    latinAdvance = SMALL_ADVANCE;
    // latinPass does not run, so textEndX and textEndY keep the values of an earlier draw.
    smallPass(x, y, (TextPointer)text);
}

void drawTextSmallCentred(int x1, int y, int x2, const char* text)
{
    int length = (int)strlen(text);
    // The advance is 6, so a byte counts 3 and an escape returns 5 x 3 = 15.
    drawTextSmall(x1 + (x2 - x1) / 2 + 15 * countTextEscapes(text) - 3 * length, y, text);
}

void drawTextBySize(int x, int y, const char* text, int size)
{
    // Sizes other than 5, 8 and 16 draw nothing.
    if (size == 5)
        drawTextSmall(x, y, text);
    else if (size == 8)
        drawText(x, y, text);
    else if (size == 16)
        drawTextMedium(x, y, text);
}

void drawTextCentredBySize(int x1, int y, int x2, const char* text, int size)
{
    // Only size 16 centres its lines separately; the other two centre the string as a whole, with
    // '|' counted in its length.
    if (size == 5)
        drawTextSmallCentred(x1, y, x2, text);
    else if (size == 8)
        drawTextCentred(x1, y, x2, text);
    else if (size == 16)
        drawTextLinesCentred(x1, y, x2, text);
}

void setTextColor(float r, float g, float b, float a)
{
    textColor = {r, g, b, a};
}

void setTextClipWidth(int x)
{
    // Compared with the pen's x, so it is a right limit on the screen and not a width from the
    // start of the text.
    textClipWidth = x;
}

void setTextClipHeight(int y)
{
    textClipHeight = y;
}

int countTextEscapes(const char* text)
{
    int count = 0;
    for (TextPointer s = (TextPointer)text; *s; s++)
        if (isEscapeAt(s))
            count++;
    return count;
}

int countVisibleLatinChars(const char* text)
{
    int count = 0;
    TextPointer s = (TextPointer)text;
    while (*s) {
        RealColor color;
        unsigned char c;
        // Steps through the text as latinPass does, so an escape counts as one character and a
        // Hangul pair as none. A '|' would count as visible, but drawLinesCentred has already cut
        // the text at the bars.
        TextPointer next = readLatinCharacter(s, &c, &color);
        if (c >= 0x80) {
            s = skipHangulPair(next - 1);
            continue;
        }
        if (c != ' ')
            count++;
        s = next;
    }
    return count;
}
