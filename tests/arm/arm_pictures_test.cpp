/*
 * Draws two pieces of the machine screen into a real frame and judges them by the colours read
 * back. Each test enters the screen and sets the globals that the drawing reads. For each case it
 * then clears the frame and sets the orthographic projection before drawing, so pixels of the
 * previous case cannot count.
 */
#include "tests/arm/arm_fixture.h"
#include "tests/arm/arm_pixels.h"
#include "tools/writers/text_rendering_setup.h"

namespace {

TEST_F(ArmScreenTest, TheStatisticsBoxTakesTheLayoutOfTheLanguage)
{
    TextRenderingSetup text(VIRTUAL_WIDTH, VIRTUAL_HEIGHT);
    armEntryMode = 1;
    enterArmScreen();
    armPartKind = ARM_SUMMARY_KIND;
    for (int line = 671; line <= 680; line++)
        snprintf(messageTable[line], MESSAGE_LINE_SIZE, "Row %d", line);
    struct Case {
        int language;
        bool tall;
    } cases[] = {{1, true}, {2, false}};
    const ScreenRect& f = armPanelRect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        language = c.language;
        clearFrame();
        setProjection(PROJECTION_ORTHO);
        drawPartStatsPanel();
        // The point 350 below the panel's top is lit only in the tall layout of language 1. The
        // one at 270 lies inside both layouts, which proves that the short box was drawn at all.
        Pixel below = pixelAt(f.right - 100, f.top + 350);
        EXPECT_EQ(below.b > 40, c.tall);
        Pixel inside = pixelAt(f.right - 100, f.top + 270);
        EXPECT_GT(inside.b, 40);
        // the labels are white in both layouts
        EXPECT_TRUE(anyPixel(f.right - 210, f.top + 72, f.right - 120, f.top + 84,
                             [](const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }));
    }
    language = 2;
}

TEST_F(ArmScreenTest, TheWeightLineTurnsRedAboveTheMaximumLoad)
{
    TextRenderingSetup text(VIRTUAL_WIDTH, VIRTUAL_HEIGHT);
    armEntryMode = 1;
    enterArmScreen();
    // With the slots empty, only the two part weights count: 40 + 60 = 100.
    for (int i = 0; i < ARM_SLOTS; i++)
        armWeapons[i] = -1;
    armPartStats = ArmPartStats();
    armPartStats.weights[0] = 40;
    armPartStats.weights[3] = 60;
    // The limit itself is still allowed: 100 against 100 stays green, 100 against 99 turns red.
    struct Case {
        float maxLoad;
        bool red;
    } cases[] = {{100, false}, {99, true}, {150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLoad);
        armUnitTotals.maxLoad = c.maxLoad;
        clearFrame();
        setProjection(PROJECTION_ORTHO);
        drawWeightLine();
        EXPECT_FLOAT_EQ(armPreviousWeight, 100);
        bool red = anyPixel(542, armPanelRect.top + 16, 570, armPanelRect.top + 30,
                            [](const Pixel& p) { return p.r > 200 && p.g < 60; });
        bool green = anyPixel(542, armPanelRect.top + 16, 570, armPanelRect.top + 30,
                              [](const Pixel& p) { return p.g > 200 && p.r < 60; });
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, !c.red);
    }
}

} // namespace
