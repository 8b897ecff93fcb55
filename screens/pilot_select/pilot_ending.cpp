/*
 * Plays six pictures in turn and then asks the program to exit. startEnding or skipEnding sets the
 * slide, its fade and its hold; drawEndingSlides draws one frame, advances both by frameFactor and
 * moves on once the hold runs out. Left alone, the show lasts about 5 * 80 + 150 = 550 frame
 * units.
 */
#include "screens/pilot_select/pilot_ending.h"

#include "foundation/image/texture_manager.h"
#include "foundation/text2d/interface_primitives.h"
#include "foundation/text2d/quad_batch.h"
#include "screens/pilot_select/pilot_selection.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"

#include <GL/gl.h>

enum { ENDING_LAST_SLIDE = 5 };

int endingActive;
int endingSlide, endingLoadedSlide = -1;
float endingFade, endingFadeStep, endingHold;
static TextureId endingTexture = -1;

static const char* const endingPictures[ENDING_LAST_SLIDE + 1] = {
    "iftex/vemoend01", "iftex/vemoend02", "iftex/vemoend03", "iftex/vemoend04", "iftex/vemoend05", "iftex/vemoend"};

void startEnding()
{
    endingSlide = 0;
    endingActive = 1;
    endingHold = 80;
    endingFade = 0;
    endingFadeStep = 0.1f;
    pilotSelectState = PILOT_LIST;
}

void skipEnding()
{
    endingSlide = ENDING_LAST_SLIDE;
    endingFade = 0;
    endingHold = 100;
    endingFadeStep = 0.05f;
}

static void loadEndingSlide()
{
    // The picture is fetched once a slide; the initial -1 matches no slide, so the first call
    // loads too.
    if (endingSlide == endingLoadedSlide)
        return;
    endingLoadedSlide = endingSlide;
    endingTexture = textureManagerPtr ? textureManagerPtr->getIdBy(endingPictures[endingSlide], 0, nullptr) : -1;
}

static void nextSlide()
{
    if (endingSlide == ENDING_LAST_SLIDE) {
        endingActive = 0;
        requestExit(0);
        return;
    }
    endingSlide++;
    endingFade = 0;
    bool last = endingSlide == ENDING_LAST_SLIDE;
    endingHold = last ? 150.0f : 80.0f;
    endingFadeStep = last ? 0.05f : 0.07f;
}

void drawEndingSlides()
{
    loadEndingSlide();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    beginQuadBatch(endingTexture, QUAD_VIRTUAL);
    setQuadColor(1, 1, 1, endingFade);
    addQuad(192, 112, 448, 368, 0, 0, 1, 1);
    endQuadBatch();
    endingFade += endingFadeStep * frameFactor;
    // While the step is positive the fade passes 1 again each frame and is clamped, so this test
    // keeps watching the hold. With under 15 units left the step turns to -0.1, and the slide
    // fades out in about 10, before the hold ends.
    if (endingFade > 1) {
        endingFade = 1;
        if (endingHold < 15)
            endingFadeStep = -0.1f;
    }
    if (endingFade < 0)
        endingFade = 0;
    endingHold -= frameFactor;
    if (endingHold < 0)
        nextSlide();
}
