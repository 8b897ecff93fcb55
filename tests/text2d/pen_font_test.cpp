/*
 * Checks the pen font's text widths, glyph cells, formatted text and number fields through the
 * quads its drawers emit. The fixture prepares the cells before a test runs, and digitOf turns a
 * quad's texture corner back into a digit, so the number tests can check what was drawn as well as
 * where. A number emits its ones place first, then the places to the left, and the minus last; the
 * expected lists rely on that order.
 */
#include "foundation/text2d/pen_font.h"
#include "quad_recording.h"

#include <climits>
#include <string>

class PenFont : public QuadRecording {
protected:
    void SetUp() override
    {
        QuadRecording::SetUp();
        penFontTexture = 6000;
        initPenCells();
    }
    // The digit drawn by a quad, from its texture cell.
    static int digitOf(const QuadRecord& quad)
    {
        // The loop includes PEN_MINUS so that the sign is found too. A texel count over 256 is
        // exact in float, so the comparison needs no tolerance; -1 means that no digit cell starts
        // there.
        for (int digit = 0; digit <= PEN_MINUS; digit++) {
            PenCell cell = penDigitCell(digit);
            if (quad.u1 * 256 == cell.x && quad.v1 * 256 == cell.y)
                return digit;
        }
        return -1;
    }
};

TEST_F(PenFont, TextWidths)
{
    EXPECT_EQ(penGetTextWidth("Mi", PEN_FONT_LARGE), 15 + 7);
    EXPECT_EQ(penGetTextWidth("Mi", PEN_FONT_SMALL), 16);
    // The % is measured as a plain character, not as a format: W 17, % 17, m 15, space 7, a 12.
    EXPECT_EQ(penGetTextWidth("W%m a", PEN_FONT_LARGE), 17 + 17 + 15 + 7 + 12);
    EXPECT_EQ(penGetTextWidth("A\tB\n\x80", PEN_FONT_SMALL), 16); // controls and high bytes add nothing
    EXPECT_EQ(penGetTextWidth("Mi", 2), 0);
}

TEST_F(PenFont, LargeGlyphsSitSideBySideInTheirRow)
{
    PenCell blank = penGlyphCell(PEN_FONT_LARGE, 0);
    EXPECT_EQ(blank.x, 0);
    EXPECT_EQ(blank.width, 7);
    // 'J' starts the third row; 'M' follows J, K and L.
    PenCell m = penGlyphCell(PEN_FONT_LARGE, 'M' - 32);
    // J, K and L are 12 wide each, so M starts at 36; rows are 14 high, so the third starts at 28.
    EXPECT_EQ(m.x, 3 * 12);
    EXPECT_EQ(m.y, 28);
    EXPECT_EQ(m.width, 15);
    // Every row fits the texture.
    for (int index = 0; index < PEN_GLYPH_COUNT; index++) {
        PenCell cell = penGlyphCell(PEN_FONT_LARGE, index);
        EXPECT_LE(cell.x + cell.width, 256) << index;
    }
    PenCell small = penGlyphCell(PEN_FONT_SMALL, 22);
    EXPECT_EQ(small.x, 8);
    EXPECT_EQ(small.y, 80);
}

TEST_F(PenFont, TextTabsAndLineFeeds)
{
    // The %d is expanded before layout, so A, B, C and 7 give four quads; the tab and the line
    // feed move the pen without drawing.
    penDrawText(10, 20, 1, "A\tB\nC%d", 7);
    ASSERT_EQ(quads().size(), 4u);
    EXPECT_EQ(quads()[0].x1, 10);
    EXPECT_EQ(quads()[0].x2, 22);
    EXPECT_EQ(quads()[0].y2, 34);
    // A tab adds a fixed step to the pen after A; it does not move to the next tab stop.
    EXPECT_EQ(quads()[1].x1, 10 + 12 + PEN_TAB_STEP);
    EXPECT_EQ(quads()[2].x1, 10);
    EXPECT_EQ(quads()[2].y1, 34);
    EXPECT_EQ(quads()[3].x1, 22);
    EXPECT_EQ(quads()[0].space, QUAD_WINDOW);

    quads().clear();
    penDrawText(0, 0, 0, "a\tb");
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_EQ(quads()[1].x1, 8 + PEN_TAB_STEP);
    EXPECT_EQ(quads()[1].y2, 8);
}

TEST_F(PenFont, TextIsFormattedWithABound)
{
    std::string longText(5000, 'x');
    penDrawText(0, 0, 0, "%s", longText.c_str());
    EXPECT_EQ(quads().size(), (size_t)PEN_TEXT_SIZE - 1);
}

TEST_F(PenFont, NumberFieldIsCentredOnX)
{
    struct Sprite {
        int digit; // PEN_MINUS for the sign
        int place; // 0 the ones
    };
    // Without leading zeros just the significant digits are drawn, but a value of 0 still draws
    // one 0.
    struct Case {
        int value, digits, leadingZeros;
        std::vector<Sprite> drawn;
    } cases[] = {
        {7, 3, 0, {{7, 0}}},
        {7, 3, 1, {{7, 0}, {0, 1}, {0, 2}}},
        {120, 3, 0, {{0, 0}, {2, 1}, {1, 2}}},
        {0, 2, 0, {{0, 0}}},
        {-5, 2, 1, {{5, 0}, {0, 1}, {PEN_MINUS, 1}}}, // the minus over the tens place
        {-5, 3, 0, {{5, 0}, {PEN_MINUS, 1}}},
    };
    for (const Case& c : cases) {
        quads().clear();
        penDrawNumber(100, 50, 1.0f, c.value, c.digits, c.leadingZeros);
        ASSERT_EQ(quads().size(), c.drawn.size()) << c.value;
        for (size_t i = 0; i < c.drawn.size(); i++) {
            const QuadRecord& quad = quads()[i];
            // The field is digits * 28 wide and centred on x. With 3 digits the ones place starts
            // at 100 + 42 - 28 = 114, and its quad, 3 wider on both sides, runs from 111 to 145.
            int right = 100 + c.digits * 28 / 2 - (c.drawn[i].place + 1) * 28;
            EXPECT_EQ(digitOf(quad), c.drawn[i].digit) << c.value << " " << i;
            EXPECT_EQ(quad.x1, right - 3) << c.value << " " << i;
            EXPECT_EQ(quad.x2, right + 28 + 3) << c.value << " " << i;
            EXPECT_EQ(quad.y1, 50 - 13);
            EXPECT_EQ(quad.y2, 50 - 13 + 26);
        }
    }
}

TEST_F(PenFont, MinusCoversTheLeftmostPlaceWhenTheFieldIsFull)
{
    // The digits 4 and 2 use both places, so the sign shares the x of the 4 instead of widening
    // the field.
    penDrawNumber(0, 0, 1.0f, -42, 2, 0);
    ASSERT_EQ(quads().size(), 3u);
    EXPECT_EQ(digitOf(quads()[2]), PEN_MINUS);
    EXPECT_EQ(quads()[2].x1, quads()[1].x1);
}

TEST_F(PenFont, LongNumbersDoNotOverflow)
{
    // The magnitude 2147483648 does not fit in an int. Its ten digits come out ones first, two
    // zeros fill up the twelve places, and the minus is the thirteenth quad.
    penDrawNumber(300, 100, 0.5f, INT_MIN, 12, 1);
    ASSERT_EQ(quads().size(), 13u);
    const int expected[] = {8, 4, 6, 3, 8, 4, 7, 4, 1, 2, 0, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(digitOf(quads()[i]), expected[i]) << i;
    EXPECT_EQ(digitOf(quads()[12]), PEN_MINUS);
    EXPECT_EQ(quads()[12].x1, quads()[11].x1);
}
