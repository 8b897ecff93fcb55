/*
 * Finds the rectangle under a point; where rectangles overlap, the lowest index wins.
 */
#include "screens/menus/hit_test.h"

int hitTestRects(const ScreenRect* rects, int count, int x, int y)
{
    for (int i = 0; i < count; i++)
        if (rects[i].left <= x && x <= rects[i].right && rects[i].top <= y && y <= rects[i].bottom)
            return i;
    return -1;
}
