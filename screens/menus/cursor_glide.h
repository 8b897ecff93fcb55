#pragma once

#include <cstdint>

// The mouse cursor moving by itself toward a button, so that RETURN (which
// acts on the button under the cursor) presses it.
extern int32_t cursorGlideOn;
extern float cursorGlideTarget[2];
extern float cursorGlideTime; // frame units left; the glide ends below 0

// Starts a glide of 20 frame units toward (x, y).
void startCursorGlide(int x, int y);
// One frame: the cursor moves `rate` x frameFactor of its remaining
// distance, rounded toward zero.
void runCursorGlide(float rate);
