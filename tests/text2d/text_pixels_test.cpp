/*
 * Renders text, pen digits, rectangles, textured quads and panels through OpenGL at 640 x 480 and
 * checks the pixels, the matrices or the number of frames taken. The fixture writes the glyph
 * textures and a four-colour picture into an item pack and then creates the rendering setup, an
 * order that must stay. A pixel test draws, calls readBack, and then queries that copy through the
 * lit helpers. For glyphs, the expected picture is the coverage produced again in memory by the
 * same writers that filled the pack.
 */
#include "shell/cursors.h"
#include "foundation/text2d/interface_primitives.h"
#include "foundation/text2d/johab.h"
#include "shell/panel_opening.h"
#include "foundation/text2d/pen_font.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/interface_mode.h"
#include "shell/text_entry.h"
#include "tests/support/test_support.h"
#include "foundation/text2d/quad_batch.h"
#include "tools/writers/glyph_textures.h"
#include "tools/writers/ptx_encoder.h"
#include "tools/writers/text_rendering_setup.h"

#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// Renders through the real texture pool and reads the window back.
class TextPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes googletest skip the test body but still run TearDown,
        // where resetting a setup that was never created does nothing.
        ASSERT_TRUE(gl.ready());
        ASSERT_FALSE(textTextureItems().empty());
        std::vector<PackItem> items = textTextureItems();
        items.push_back({"QUADRANTS", quadrantsPicture()});
        ASSERT_TRUE(writeItemPack("Data\\Image5.dat", items));
        setup = std::make_unique<TextRenderingSetup>(640, 480);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        setTextClipWidth(640);
        setTextClipHeight(480);
    }
    void TearDown() override { setup.reset(); }

    // 256 x 256: red at the top left, green at the top right, blue at the
    // bottom left, white at the bottom right.
    static std::vector<uint8_t> quadrantsPicture()
    {
        std::vector<unsigned char> rgba((size_t)256 * 256 * 4, 255);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                unsigned char* p = &rgba[((size_t)y * 256 + x) * 4];
                bool right = x >= 128, bottom = y >= 128;
                // The three conditions reduce to red where right equals bottom, green on the right
                // and blue at the bottom, so the bottom right gets all three and is white. Alpha
                // keeps the 255 of the initial fill.
                p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
                p[1] = (right && !bottom) || (right && bottom) ? 255 : 0;
                p[2] = (!right && bottom) || (right && bottom) ? 255 : 0;
            }
        std::vector<unsigned char> coded;
        // This has to be EXPECT, as the ASSERT macros return without a value and so compile only
        // in void functions.
        EXPECT_TRUE(encodePtxAt(rgba.data(), 256, 256, true, 100, coded));
        return std::vector<uint8_t>(coded.begin(), coded.end());
    }

    // Call this after drawing and before at, lit or the counts: pixels is empty until the first
    // call and keeps the old picture until the next. Rows are stored bottom first, so at turns y 0
    // into row 479.
    void readBack() { pixels = gl.readPixels(); }
    // A virtual point (scale 1) or a window pixel from the top.
    const unsigned char* at(int x, int y) const { return &pixels[((479 - y) * 640 + x) * 4]; }
    // Half brightness in one channel is enough, so pure red, green or blue counts as lit while
    // faint edges do not.
    bool lit(int x, int y) const
    {
        const unsigned char* p = at(x, y);
        return p[0] >= 128 || p[1] >= 128 || p[2] >= 128;
    }
    int litIn(int x1, int y1, int x2, int y2) const // half-open box
    {
        int count = 0;
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                count += lit(x, y);
        return count;
    }
    // The box is subtracted from the whole window, so it must lie inside the window for the result
    // to mean anything.
    int litOutside(int x1, int y1, int x2, int y2) const
    {
        return litIn(0, 0, 640, 480) - litIn(x1, y1, x2, y2);
    }
    // Every lit pixel of the box has this colour, roughly.
    void expectColourIn(int x1, int y1, int x2, int y2, int r, int g, int b) const
    {
        // Dividing by 128 turns a channel into 0 or 1, the form r, g and b are given in. Unlit
        // pixels are skipped, so a black box passes; callers need a separate count to show that
        // something was drawn.
        for (int y = y1; y < y2; y++)
            for (int x = x1; x < x2; x++)
                if (lit(x, y)) {
                    const unsigned char* p = at(x, y);
                    ASSERT_TRUE(p[0] / 128 == r && p[1] / 128 == g && p[2] / 128 == b)
                        << x << "," << y << ": " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];
                }
    }

    // Members are built from top to bottom and destroyed in reverse, so the directory outlives the
    // context and the context outlives the setup. Keep this order when adding a member.
    TempDataDir dir;
    OffscreenGL gl;
    std::unique_ptr<TextRenderingSetup> setup;
    std::vector<unsigned char> pixels;
};

TEST_F(TextPixels, LatinTextAppearsWhereTheLayoutPutsIt)
{
    setTextColor(0, 1, 0, 1);
    drawText(100, 100, "HI");
    readBack();
    std::vector<unsigned char> coverage(GLYPH_TEXTURE_BYTES);
    ASSERT_TRUE(drawEnglish8Glyphs(coverage.data()));
    // Each glyph's 7 x 15 texels land one to one on its quad.
    int mismatches = 0;
    for (int glyph = 0; glyph < 2; glyph++) {
        int code = "HI"[glyph];
        for (int j = 0; j < 15; j++)
            for (int i = 0; i < 7; i++) {
                // Cells are 8 x 16, 32 to a row, with the ink one texel in. H is 72: row 2, column
                // 8, so its texels start at x 65, y 32.
                bool ink = coverage[(16 * (code / 32) + j) * 256 + 8 * (code % 32) + 1 + i] >= 128;
                mismatches += ink != lit(100 + 8 * glyph + i, 100 + j);
            }
    }
    EXPECT_LE(mismatches, 2);
    // A blank glyph texture would match a blank window, so the comparison above needs this minimum
    // of lit pixels.
    EXPECT_GT(litIn(100, 100, 115, 115), 20);
    EXPECT_EQ(litOutside(100, 100, 115, 115), 0);
    expectColourIn(100, 100, 115, 115, 0, 1, 0);
}

TEST_F(TextPixels, EscapeColoursItsCharacter)
{
    setTextColor(0, 1, 0, 1);
    // The escape bytes take no room: W is drawn at 200 in the table's red and X at 208 in the
    // green text colour.
    drawText(200, 100, "$[1abWX");
    readBack();
    EXPECT_GT(litIn(200, 100, 207, 115), 10);
    expectColourIn(200, 100, 207, 115, 1, 0, 0);
    EXPECT_GT(litIn(208, 100, 215, 115), 5);
    expectColourIn(208, 100, 215, 115, 0, 1, 0);
    EXPECT_EQ(litOutside(200, 100, 215, 115), 0);
}

TEST_F(TextPixels, HangulIsComposedFromItsJamo)
{
    setTextColor(1, 1, 0, 1);
    drawText(100, 200, "\xB0\xA2\xB3\xAA"); // 각나
    readBack();
    std::vector<unsigned char> initials(GLYPH_TEXTURE_BYTES), rest(GLYPH_TEXTURE_BYTES);
    ASSERT_TRUE(drawHangulGlyphs(initials.data(), rest.data()));
    const int codes[] = {0xB0A2, 0xB3AA};
    int mismatches = 0, ink = 0;
    for (int k = 0; k < 2; k++) {
        // The Johab code is split into its high and low byte, from which composeHangulGlyphs picks
        // the three cells, the same cells the drawn syllable should show.
        int johab = toJohab(codes[k]);
        int initial, medial, final;
        composeHangulGlyphs(johab >> 8, johab & 0xFF, &initial, &medial, &final);
        for (int j = 0; j < 15; j++)
            for (int i = 0; i < 15; i++) {
                // The parts are drawn over one another, so ink in one of the three cells is
                // enough. Cells are 16 x 16, 16 to a row; the finals begin at row 96 of the
                // texture they share with the medials.
                bool expected = initials[(16 * (initial / 16) + j) * 256 + 16 * (initial % 16) + i] >= 128 ||
                                rest[(16 * (medial / 16) + j) * 256 + 16 * (medial % 16) + i] >= 128 ||
                                rest[(96 + 16 * (final / 16) + j) * 256 + 16 * (final % 16) + i] >= 128;
                ink += expected;
                mismatches += expected != lit(100 + 16 * k + i, 200 + j);
            }
    }
    EXPECT_GT(ink, 40);
    EXPECT_LE(mismatches, 3);
    // The second syllable starts at 116 and is 15 wide, which puts the right edge at 131.
    EXPECT_EQ(litOutside(100, 200, 131, 215), 0);
    expectColourIn(100, 200, 131, 215, 1, 1, 0);
}

TEST_F(TextPixels, PenTextCountsYFromTheTopOfTheWindow)
{
    glColor4f(1, 1, 1, 1);
    penDrawText(50, 400, 1, "W");
    penDrawNumber(400, 100, 1.0f, 8, 1, 0);
    readBack();
    EXPECT_GT(litIn(50, 400, 67, 414), 10);
    // The single digit is 28 wide, centred on 400 and 3 wider on both sides: x 383 to 417, y 87 to
    // 113.
    EXPECT_GT(litIn(400 - 14 - 3, 100 - 13, 400 + 14 + 3, 100 + 13), 40);
    // The two boxes do not overlap, so their sum equals the total just when nothing is lit
    // elsewhere. Text counted from the bottom would fall outside its box.
    EXPECT_EQ(litIn(0, 0, 640, 480), litIn(50, 400, 67, 414) + litIn(383, 87, 417, 113));
}

TEST_F(TextPixels, VirtualCornersMapToTheWindowCorners)
{
    setColor(&primitiveColor, 1, 1, 1, 1);
    // One-pixel squares in opposite corners show an offset or a wrong scale at once: a square
    // would vanish, grow or miss its corner.
    drawRect(0, 0, 1, 1, 1);
    drawRect(639, 479, 640, 480, 1);
    readBack();
    EXPECT_TRUE(lit(0, 0));
    EXPECT_TRUE(lit(639, 479));
    EXPECT_EQ(litIn(0, 0, 640, 480), 2);
}

// The texture's top row lies along y1, or along y2 when flipped; u runs
// from x1 to x2 either way.
TEST_F(TextPixels, TexturedQuadsShowTheirPictureUprightOrFlipped)
{
    static const float plain[6] = {};
    TextureId quadrants = textureManagerPtr->getIdBy("QUADRANTS", 0, plain);
    ASSERT_GE(quadrants, 0);
    struct Case {
        void (*draw)(float, float, float, float, TextureId);
        int topLeft, topRight, bottomLeft, bottomRight; // colours as r, g, b bits
    } cases[] = {
        {drawTexturedQuad, 0b100, 0b010, 0b001, 0b111},
        {drawTexturedQuadFlipped, 0b001, 0b111, 0b100, 0b010},
    };
    for (const Case& c : cases) {
        // Both cases use the same box, so pixels left from the first could hide a second drawer
        // that draws nothing.
        glClear(GL_COLOR_BUFFER_BIT);
        setQuadColor(1, 1, 1, 1);
        c.draw(100, 100, 300, 300, quadrants);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing ends with the quad";
        readBack();
        const struct {
            int x, y, colour;
        } samples[] = {{150, 150, c.topLeft}, {250, 150, c.topRight}, {150, 250, c.bottomLeft}, {250, 250, c.bottomRight}};
        // The colour unpacks from the high bit down: 0b010 gives r = 2 >> 2 = 0, g = 2 >> 1 & 1 =
        // 1, b = 2 & 1 = 0. The sample points lie 50 pixels away from the seams at 200.
        for (const auto& sample : samples)
            expectColourIn(sample.x, sample.y, sample.x + 1, sample.y + 1, sample.colour >> 2, sample.colour >> 1 & 1,
                           sample.colour & 1);
        EXPECT_EQ(litOutside(100, 100, 300, 300), 0);
        // Each quadrant has at least one full channel, so the whole box must be lit. This also
        // proves that the samples above were not skipped as black.
        EXPECT_EQ(litIn(100, 100, 300, 300), 200 * 200);
    }
}

TEST_F(TextPixels, SetProjectionKeepsMatricesWhenTheModeIsSet)
{
    glMatrixMode(GL_PROJECTION);
    // The extra scale marks the current matrix; a setProjection that reloaded it despite the
    // unchanged mode would wipe the mark and fail the comparison.
    glScalef(2, 2, 2);
    glMatrixMode(GL_MODELVIEW);
    float before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    setProjection(PROJECTION_ORTHO);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(memcmp(before, after, sizeof(before)), 0);

    setProjection(PROJECTION_PERSPECTIVE);
    EXPECT_EQ(projectionMode, PROJECTION_PERSPECTIVE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // OpenGL stores matrices by column, so element 11 is the entry that puts -z into w; an
    // orthographic matrix has 0 there.
    EXPECT_EQ(after[11], -1.0f); // a perspective matrix
    GLint matrixMode;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
}

TEST_F(TextPixels, PasswordEntryShowsStarsAndTheCursorAfterThem)
{
    frameFactor = 1;
    panelAnimating = 0;
    passwordMode = 1;
    strcpy(textEntryBuffer, "abc");
    textEntryLength = 3;
    textCursorPhase = 0;
    drawTextEntryLine(100, 300);
    // The globals are cleared right after the drawing, before the first ASSERT that could leave
    // the test early and pass password mode on to the next one.
    passwordMode = 0;
    memset(textEntryBuffer, 0, sizeof(textEntryBuffer));
    textEntryLength = 0;
    readBack();
    std::vector<unsigned char> coverage(GLYPH_TEXTURE_BYTES);
    ASSERT_TRUE(drawEnglish8Glyphs(coverage.data()));
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 15; j++)
            for (int i = 0; i < 7; i++) {
                // The star is 42: row 1, column 10, so its texels start at x 81, y 16. Unlike the
                // text test above, this comparison allows no mismatch.
                bool star = coverage[(16 * ('*' / 32) + j) * 256 + 8 * ('*' % 32) + 1 + i] >= 128;
                ASSERT_EQ(lit(100 + 8 * k + i, 300 + j), star) << k << " " << i << "," << j;
            }
    EXPECT_EQ(litIn(124, 300, 131, 315), 7 * 15); // the cursor block after three characters
    expectColourIn(100, 300, 131, 315, 0, 1, 0);
}

TEST_F(TextPixels, PanelOpeningTakesItsFrames)
{
    // The first two phases take 11 frames at all three widths; the third takes 10 for widths 100
    // and 5, and 11 for 105.
    struct Case {
        int x1, x2;
        int frames;
    } cases[] = {{100, 200, 11 + 11 + 10}, {100, 205, 11 + 11 + 11}, {100, 105, 11 + 11 + 10}};
    frameFactor = 1;
    for (const Case& c : cases) {
        panelAnimating = 1;
        panelPhase = 1;
        panelCount = 0;
        int frames = 0;
        int phaseTwoAt = 0, phaseThreeAt = 0;
        // One call stands for one frame, and the drawer itself clears panelAnimating when it is
        // done. The limit of 1000 keeps an animation that never ends from hanging the test.
        while (panelAnimating && frames < 1000) {
            drawPanelOpening(c.x1, 100, c.x2, 200);
            frames++;
            // The phase is read after the call, so 11 means that the eleventh call made the
            // switch. The zero test keeps the first such frame.
            if (panelPhase == 2 && !phaseTwoAt)
                phaseTwoAt = frames;
            if (panelPhase == 3 && !phaseThreeAt)
                phaseThreeAt = frames;
        }
        EXPECT_EQ(phaseTwoAt, 11) << c.x2 - c.x1;
        EXPECT_EQ(phaseThreeAt, 22) << c.x2 - c.x1;
        EXPECT_EQ(frames, c.frames) << c.x2 - c.x1;
        // The finished animation leaves the phase at 1 again, the value an opening starts from.
        EXPECT_EQ(panelPhase, 1);
    }
}
