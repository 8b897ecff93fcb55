/*
 * Tests a point against a convex clockwise polygon, one edge at a time.
 */
#include "foundation/text2d/menu_region.h"

int isPointInPolygon(int x, int y, const MenuRegion* region)
{
    int px = x - 320;
    int py = 240 - y;
    // The limit of 4 keeps i + 1 inside the five stored points.
    for (int i = 0; i < region->count && i < 4; i++) {
        int edgeX = region->x[i + 1] - region->x[i];
        int edgeY = region->y[i + 1] - region->y[i];
        // Left of a clockwise edge is outside.
        if (edgeX * (py - region->y[i]) - (px - region->x[i]) * edgeY > 0)
            return 0;
    }
    return 1;
}
