#pragma once

#include <cstdint>

// A hit polygon of the 3D menus: points relative to the screen centre with
// y up (x - 320, 240 - y), listed clockwise, the fifth repeating the first.
struct MenuRegion {
    int32_t count;
    int32_t x[5];
    int32_t y[5];
};

// 1 when the virtual point is inside the region or on its edge, else 0.
int isPointInPolygon(int x, int y, const MenuRegion* region);
