/*
 * Checks where Latin and Hangul text lands in the different font sizes, with line breaks, colour
 * escapes, clipping and centring. Latin letters, Hangul initials, and Hangul medials with finals
 * use three textures, and the passes advance over the string by their own rules, so the tests pick
 * out one texture's quads and compare them with positions worked out by hand. Where the passes
 * disagree, textEndX follows the Latin layout.
 */
#include "quad_recording.h"

#include <cstring>
#include <string>

static const char GA[] = "\xB0\xA1";  // 가
static const char GAK[] = "\xB0\xA2"; // 각

class TextLayout : public QuadRecording {};

TEST_F(TextLayout, BarBreaksPutTheNextLineUnderTheStart)
{
    drawText(100, 50, "AB|CD");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 4u);
    expectQuad(latin[0], 100, 50, 107, 65, english8Glyphs['A']);
    expectQuad(latin[1], 108, 50, 115, 65, english8Glyphs['B']);
    expectQuad(latin[2], 100, 67, 107, 82, english8Glyphs['C']);
    expectQuad(latin[3], 108, 67, 115, 82, english8Glyphs['D']);
    // The end is the pen position after D, 100 + 2 * 8 = 116, one beyond the quad's right edge;
    // textEndY is the top of the last line, not its bottom.
    EXPECT_EQ(textEndX, 116);
    EXPECT_EQ(textEndY, 67);
}

TEST_F(TextLayout, CarriageReturnBreaksOnlyBeforeLineFeed)
{
    // The pair \r\n makes a single break, while the \r before C is drawn as a glyph and takes 8
    // pixels, which is why there are four quads and C starts at 16.
    drawText(0, 0, "A\r\nB\rC");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 4u);
    expectQuad(latin[1], 0, 17, 7, 32, english8Glyphs['B']);
    expectQuad(latin[2], 8, 17, 15, 32, english8Glyphs['\r']);
    expectQuad(latin[3], 16, 17, 23, 32, english8Glyphs['C']);
}

TEST_F(TextLayout, SyllablesGoToTheirJamoCells)
{
    std::string text = std::string("A") + GA + GAK;
    drawText(10, 20, text.c_str());
    std::vector<QuadRecord> initials = quadsOf(HAN_CHO);
    std::vector<QuadRecord> rest = quadsOf(HAN_JUNG_JONG);
    ASSERT_EQ(initials.size(), 2u);
    ASSERT_EQ(rest.size(), 4u);
    // Both passes start after the Latin byte's advance; each syllable takes 16.
    expectQuad(initials[0], 18, 20, 33, 35, initialGlyphs[1]);
    expectQuad(rest[0], 18, 20, 33, 35, medialGlyphs[1]);
    // This syllable has no final consonant, yet final cell 0 is still emitted, so two syllables
    // always give four quads in this texture.
    expectQuad(rest[1], 18, 20, 33, 35, finalGlyphs[0]);
    // A final consonant changes the shapes around it: the same initial moves from cell 1 to 101
    // and the same vowel from cell 1 to 45.
    expectQuad(initials[1], 34, 20, 49, 35, initialGlyphs[101]);
    expectQuad(rest[2], 34, 20, 49, 35, medialGlyphs[45]);
    expectQuad(rest[3], 34, 20, 49, 35, finalGlyphs[1]);
    // The Latin pass draws only the Latin byte and skips the pairs.
    ASSERT_EQ(quadsOf(ENGLISH8).size(), 1u);
    EXPECT_EQ(textEndX, 10 + 8 + 32);
}

TEST_F(TextLayout, GlyphCellsCoverTheTextureLayout)
{
    // Corners are in texels. Code 65 in the 8-pixel font is row 65 / 32 = 2, column 65 % 32 = 1,
    // and its ink starts one texel into the cell: u 8 + 1 = 9, v 2 * 16 = 32. Medials and finals
    // share a texture, with the finals starting at v 96, just below the last medial row.
    struct Case {
        const GlyphUV& uv;
        int u1, v1, u2, v2;
    } cases[] = {
        {english16Glyphs['A'], 16, 64, 31, 79},       {english8Glyphs['A'], 9, 32, 16, 47},
        {english8Glyphs[255], 249, 112, 256, 127},    {smallGlyphs['A'], 9, 144, 16, 151},
        {initialGlyphs[255], 240, 240, 255, 255},     {medialGlyphs[95], 240, 80, 255, 95},
        {finalGlyphs[0], 0, 96, 15, 111},             {finalGlyphs[111], 240, 192, 255, 207},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.uv.u1 * 256, c.u1);
        EXPECT_EQ(c.uv.v1 * 256, c.v1);
        EXPECT_EQ(c.uv.u2 * 256, c.u2);
        EXPECT_EQ(c.uv.v2 * 256, c.v2);
    }
}

TEST_F(TextLayout, EscapeColoursOneLatinCharacterButNoHangul)
{
    setTextColor(0, 1, 0, 1);
    // The five bytes $[1ab take no room in the Latin pass and colour just the next character, so X
    // sits at the start and Y at 108.
    std::string text = std::string("$[1abXY") + GA;
    drawText(100, 10, text.c_str());
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 2u);
    expectQuad(latin[0], 100, 10, 107, 25, english8Glyphs['X']);
    EXPECT_EQ(latin[0].color[0], 1.0f); // red from the table
    EXPECT_EQ(latin[0].color[1], 0.0f);
    expectQuad(latin[1], 108, 10, 115, 25, english8Glyphs['Y']);
    EXPECT_EQ(latin[1].color[1], 1.0f); // back to the text colour
    // The Hangul passes advance over the six escape bytes and Y as Latin
    // bytes: five advances further right than the Latin layout.
    std::vector<QuadRecord> initials = quadsOf(HAN_CHO);
    ASSERT_EQ(initials.size(), 1u);
    EXPECT_EQ(initials[0].x1, 100 + 7 * 8);
    EXPECT_EQ(initials[0].color[0], 0.0f);
    EXPECT_EQ(initials[0].color[1], 1.0f);
    // The end is 100 + 16 + 16 = 132, although the syllable itself was drawn from 156.
    EXPECT_EQ(textEndX, 100 + 2 * 8 + 16);
}

TEST_F(TextLayout, BadEscapesDrawSafely)
{
    setTextColor(0, 0, 1, 1);
    // The escape is still consumed when its digit has no table entry, so Z is the one quad.
    drawText(0, 0, "$[9abZ");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].u1, english8Glyphs['Z'].u1);
    EXPECT_EQ(latin[0].color[2], 1.0f); // a digit outside the table keeps the text colour

    quads().clear();
    drawText(0, 0, "$[1a"); // cut short: plain characters
    ASSERT_EQ(quadsOf(ENGLISH8).size(), 4u);
}

TEST_F(TextLayout, LeadByteBeforeTheEndIsNotReadPast)
{
    const char text[] = "A\xB0";
    // The heap block holds exactly A, the lead byte and the terminator, so a drawer that took the
    // terminator for a trail byte would run off its end, where a memory checker can notice it.
    char* copy = new char[sizeof(text)];
    memcpy(copy, text, sizeof(text));
    drawText(0, 0, copy);
    drawTextSmall(0, 0, copy);
    EXPECT_EQ(countVisibleLatinChars(copy), 1);
    delete[] copy;
    // One A comes from each of the two draw calls, as the small font shares this texture; the lone
    // lead byte draws nothing.
    EXPECT_EQ(quadsOf(ENGLISH8).size(), 2u);
    EXPECT_EQ(quadsOf(HAN_CHO).size(), 0u);
}

TEST_F(TextLayout, WrapsAtTheClipWidthAndStopsAtTheClipHeight)
{
    // A width of 24 holds three advances of 8, so D wraps to x 0 one line down. Wrapping alone
    // does not set textClipped.
    setTextClipWidth(24);
    drawText(0, 0, "ABCD");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 4u);
    EXPECT_EQ(latin[3].x1, 0);
    EXPECT_EQ(latin[3].y1, 17);
    EXPECT_EQ(textClipped, 0);

    quads().clear();
    setTextClipWidth(640);
    // The line at y 50 is drawn although its quad reaches 65, beyond the limit of 60; the next one
    // would start at 67, so it is dropped whole in both the Latin and the Hangul pass.
    setTextClipHeight(60);
    std::string text = std::string("A|B") + GA;
    drawText(0, 50, text.c_str());
    EXPECT_EQ(quadsOf(ENGLISH8).size(), 1u);
    EXPECT_EQ(quadsOf(HAN_CHO).size(), 0u);
    EXPECT_EQ(textClipped, 1);
}

TEST_F(TextLayout, NarrowLatinDriftsAgainstTheHangulPasses)
{
    // The 13-pixel font advances 'I' by 11, the Hangul passes by 13.
    std::string text = std::string("I") + GA;
    drawTextMedium(0, 0, text.c_str());
    EXPECT_EQ(quadsOf(HAN_CHO)[0].x1, 13);
    EXPECT_EQ(textEndX, 11 + 16);
    std::vector<QuadRecord> latin = quadsOf(ENGLISH16);
    ASSERT_EQ(latin.size(), 1u);
    expectQuad(latin[0], 0, 0, 15, 15, english16Glyphs['I']);

    // The large font: 22 against 18, and 32-pixel Hangul.
    quads().clear();
    text = std::string("A") + GA;
    drawTextLargeLinesCentred(0, 100, 640, text.c_str());
    // Half of 640, less 8 for each of the three bytes, less 3 for the one visible Latin character,
    // plus 4, gives 297. The Hangul then starts at 297 + 18 = 315, over the last pixels of the A,
    // which ends at 320.
    int x = 320 - 8 * 3 - 3 * 1 + 4;
    latin = quadsOf(ENGLISH16);
    ASSERT_EQ(latin.size(), 1u);
    expectQuad(latin[0], x, 100, x + 23, 131, english16Glyphs['A']);
    std::vector<QuadRecord> initials = quadsOf(HAN_CHO);
    ASSERT_EQ(initials.size(), 1u);
    EXPECT_EQ(initials[0].x1, x + 18);
    EXPECT_EQ(initials[0].x2, x + 18 + 31);
    EXPECT_EQ(textEndX, x + 22 + 32);
}

TEST_F(TextLayout, LatinAdvancesByFont)
{
    drawTextMedium(0, 0, "I i W");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH16);
    ASSERT_EQ(latin.size(), 5u);
    float expected[] = {0, 11, 19, 30, 38};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(latin[i].x1, expected[i]) << i;
}

TEST_F(TextLayout, SmallFontSkipsHangulWithGaps)
{
    std::string text = std::string(GA) + "A" + GA + "B|C";
    drawTextSmall(10, 10, text.c_str());
    std::vector<QuadRecord> latin = quadsOf(ENGLISH8);
    ASSERT_EQ(latin.size(), 3u);
    expectQuad(latin[0], 26, 10, 33, 17, smallGlyphs['A']);
    expectQuad(latin[1], 26 + 6 + 16, 10, 26 + 6 + 16 + 7, 17, smallGlyphs['B']);
    expectQuad(latin[2], 10, 18, 17, 25, smallGlyphs['C']);
    EXPECT_TRUE(quadsOf(HAN_CHO).empty());
}

TEST_F(TextLayout, CentringFormulas)
{
    // L is the length in bytes, escapes included. An escape has five bytes, so the 20 cancels them
    // at 4 each and the 15 at 3 each: "$[1abC" starts at 200 + 20 - 24 = 196, just where a lone C
    // would. A space counts in L but not as a visible character.
    struct Case {
        int size;
        const char* text;
        int x; // of the first Latin quad
    } cases[] = {
        {8, "ABC", 200 - 12},            // x1 + (x2 - x1) / 2 - 4 L
        {8, "$[1abC", 200 + 20 - 24},    // + 20 per escape
        {16, "A B", 200 - 12 - 3 * 2},   // - 3 per visible character
        {16, "$[2abC", 200 + 20 - 24 - 3},
        {5, "ABCD", 200 - 12},           // small: - 3 L
        {5, "$[3abC", 200 + 15 - 18},
    };
    for (const Case& c : cases) {
        quads().clear();
        drawTextCentredBySize(100, 40, 300, c.text, c.size);
        std::vector<QuadRecord> latin = quadsOf(c.size == 16 ? ENGLISH16 : ENGLISH8);
        ASSERT_FALSE(latin.empty()) << c.text;
        EXPECT_EQ(latin[0].x1, c.x) << c.text;
    }
}

TEST_F(TextLayout, LinesAreCentredOneByOne)
{
    // The offsets use the length of the single line: AB starts at 320 - 8 - 6 = 306 and C at 320 -
    // 4 - 3 = 313. Quad 2 is the C.
    drawTextLinesCentred(0, 10, 640, "AB|C");
    std::vector<QuadRecord> latin = quadsOf(ENGLISH16);
    ASSERT_EQ(latin.size(), 3u);
    EXPECT_EQ(latin[0].x1, 320 - 8 - 6);
    EXPECT_EQ(latin[0].y1, 10);
    EXPECT_EQ(latin[2].x1, 320 - 4 - 3);
    EXPECT_EQ(latin[2].y1, 27);
}

TEST_F(TextLayout, LongLinesAreCutToTheLineBuffer)
{
    // One place of the line buffer goes to the terminator; the characters that do not fit are
    // dropped, not carried over to another line.
    std::string text(300, 'W');
    drawTextLinesCentred(0, 0, 640, text.c_str());
    EXPECT_EQ(quadsOf(ENGLISH16).size(), (size_t)TEXT_LINE_SIZE - 1);
}

TEST_F(TextLayout, SizesSelectTheirDrawers)
{
    struct Case {
        int size;
        TextureId texture;
        float width, height;
    } cases[] = {{5, ENGLISH8, 7, 7}, {8, ENGLISH8, 7, 15}, {16, ENGLISH16, 15, 15}};
    for (const Case& c : cases) {
        quads().clear();
        drawTextBySize(0, 0, "A", c.size);
        ASSERT_EQ(quads().size(), 1u) << c.size;
        EXPECT_EQ(quads()[0].texture, c.texture);
        EXPECT_EQ(quads()[0].x2, c.width);
        EXPECT_EQ(quads()[0].y2, c.height);
    }
    quads().clear();
    // A size without a drawer draws nothing; there is no fallback to a neighbouring font.
    drawTextBySize(0, 0, "A", 3);
    drawTextCentredBySize(0, 0, 640, "A", 22);
    EXPECT_TRUE(quads().empty());
}

TEST_F(TextLayout, VisibleLatinCharacters)
{
    // Escapes, spaces and Hangul pairs count nothing, but an escape cut short counts as four plain
    // characters. The literal before "A" is split because A is a hex digit and would otherwise
    // become part of the \xA1 escape.
    struct Case {
        const char* text;
        int visible;
    } cases[] = {
        {"", 0}, {"A B", 2}, {"$[1abC", 1}, {"$[1ab ", 0}, {"\xB0\xA1" "A", 1}, {"$[1a", 4}, {"\xB0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countVisibleLatinChars(c.text), c.visible) << c.text;
}
