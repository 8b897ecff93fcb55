#pragma once

#include "foundation/math/real_color.h"

// The colours of the text escapes "$[d..": 0 white, 1 red, 2 green, 3 blue,
// 4 cyan, 5 yellow, 6 magenta. Filled at the loading screen.
enum { TEXT_COLOR_COUNT = 7 };

extern RealColor textColorTable[TEXT_COLOR_COUNT];

void initTextColorTable();
