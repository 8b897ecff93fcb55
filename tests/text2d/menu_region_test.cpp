#include "foundation/text2d/menu_region.h"

#include <gtest/gtest.h>

// Main menu item 1 and multiplayer item 0, as the menus define them.
static const MenuRegion mainItem1 = {4, {-260, -127, -127, -260, -260}, {86, 40, -40, -83, 86}};
static const MenuRegion multiItem0 = {4, {-155, -74, -130, -270, -155}, {231, 110, 31, 66, 231}};

TEST(MenuRegion, PointsInsideOutsideAndOnEdges)
{
    struct Case {
        const MenuRegion* region;
        int x, y; // virtual points
        int inside;
    } cases[] = {
        {&mainItem1, 100, 240, 1},
        {&mainItem1, 320, 240, 0},       // the centre
        {&mainItem1, 320 - 127, 240, 1}, // on the right edge
        {&mainItem1, 320 - 126, 240, 0}, // just past it
        {&mainItem1, 320 - 127, 200, 1}, // a corner
        {&mainItem1, 320 - 260, 240 - 86, 1},
        {&mainItem1, 320 - 261, 240, 0},
        {&mainItem1, 100, 240 - 86, 0},  // above the slanted top edge
        {&multiItem0, 320 - 155, 240 - 231, 1},
        {&multiItem0, 320 - 150, 240 - 150, 1},
        {&multiItem0, 320 - 74, 240 - 200, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPointInPolygon(c.x, c.y, c.region), c.inside) << c.x << "," << c.y;
}
