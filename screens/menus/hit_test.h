#pragma once

#include "foundation/text2d/interface_primitives.h"

// The first rectangle holding the point (bounds included), or -1.
int hitTestRects(const ScreenRect* rects, int count, int x, int y);
