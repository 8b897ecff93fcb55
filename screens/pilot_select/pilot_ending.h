#pragma once

// The slides shown when the player quits, before the program ends.
extern int endingSlide, endingLoadedSlide;
extern float endingFade, endingFadeStep, endingHold;

void startEnding();
void drawEndingSlides();
void skipEnding(); // straight to the last slide
