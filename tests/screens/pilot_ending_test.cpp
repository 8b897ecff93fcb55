/*
 * Steps the closing slide show frame by frame in an offscreen GL context and checks its timing and
 * fades. One test counts draws until endingActive drops, the other follows endingFade across the
 * first slide.
 */
#include "foundation/platform/message_queue.h"
#include "screens/pilot_select/pilot_ending.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "tools/writers/offscreen_gl.h"

#include <gtest/gtest.h>

namespace {

// Frames from the start (or the skip) until the ending closes the program.
int framesUntilTheEnd(float factor, bool skipFirst)
{
    frameFactor = factor;
    startEnding();
    if (skipFirst)
        skipEnding();
    int frames = 0;
    // The cap makes an ending that never closes fail on its count instead of hanging.
    while (endingActive && frames < 10000) {
        drawEndingSlides();
        frames++;
    }
    return frames;
}

TEST(PilotEnding, SlidesHoldEightyUnitsAndTheLastOneHundredFifty)
{
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    // At factor 2 a hold of 80 reaches 0 after 40 frames and falls below it on the 41st, and 150
    // does so on the 76th, so the sum is 281.
    struct Case {
        float factor;
        bool skip;
        int frames;
    } cases[] = {
        {1, false, 5 * 81 + 151}, // each hold runs until it is below 0
        {2, false, 5 * 41 + 76},
        {1, true, 101},           // the skip goes to the last slide with hold 100
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesUntilTheEnd(c.factor, c.skip), c.frames) << c.factor << " " << c.skip;
}

TEST(PilotEnding, EachSlideFadesInHoldsAndFadesOut)
{
    OffscreenGL gl;
    ASSERT_TRUE(gl.ready());
    frameFactor = 1;
    startEnding();
    float highest = 0;
    for (int i = 0; i < 81; i++) {
        drawEndingSlides();
        if (endingSlide == 0)
            highest = std::max(highest, endingFade);
        if (i == 5) {
            // Six draws have run by now, so the fade rises by about 0.1 a frame.
            EXPECT_NEAR(endingFade, 0.6f, 1e-4);
        } else if (i == 40) {
            EXPECT_FLOAT_EQ(endingFade, 1);
        } else if (i == 75) {
            EXPECT_LT(endingFade, 1);
        }
    }
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_EQ(endingSlide, 1);
    EXPECT_FLOAT_EQ(endingFade, 0);
    EXPECT_FLOAT_EQ(endingFadeStep, 0.07f);
}

} // namespace
