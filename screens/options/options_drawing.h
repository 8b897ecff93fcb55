#pragma once

#include "foundation/text2d/interface_primitives.h"

// Pieces the options' pages share.

// The page's frame and its title (-1 none).
void drawOptionsFrame(const ScreenRect& frame, int titleLine);
// A button lit under the cursor or when `lit`.
void drawOptionsButton(const ScreenRect& r, const char* text, bool lit);
void drawOptionsLabel(int x, int y, const char* text, bool lit);
// A bar holding value/100 of its width.
void drawValueBar(const ScreenRect& bar, int value);
// The -/+ buttons of a bar; the blinking one is drawn pressed.
void drawStepButtons(const ScreenRect& minus, const ScreenRect& plus, int minusIndex);
