/*
 * Fills the four menus' region tables through their init functions and tests points against them
 * with isPointInPolygon. Corners are stored relative to the screen's centre with y upwards, while
 * the points tested are virtual screen points with y downwards, so the helpers and cases convert
 * around 320, 240.
 */
#include "shell/menu_regions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RegionTable {
    const char* name;
    const MenuRegion* regions;
    int count;
};

// The first region of the table a virtual point hits, as the screens test
// them; -1 for none.
int firstHit(const RegionTable& table, int x, int y)
{
    for (int i = 0; i < table.count; i++)
        if (isPointInPolygon(x, y, &table.regions[i]))
            return i;
    return -1;
}

// The middle of a region in virtual points (x right, y down).
void centreOf(const MenuRegion& r, int* x, int* y)
{
    // The average of the four corners, moved to the screen's centre with y turned over: an average
    // of -220, 0 becomes the point 100, 240.
    int sx = 0, sy = 0;
    for (int i = 0; i < 4; i++)
        sx += r.x[i], sy += r.y[i];
    *x = 320 + sx / 4;
    *y = 240 - sy / 4;
}

class ShellMenuRegions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fill replaces the first four regions of each table with junk, so values left by an
        // earlier test cannot pass for freshly set ones.
        for (MenuRegion* table : {mainMenuRegions, lobbyMenuRegions, multiMenuRegions, optionMenuRegions})
            memset(table, 0x7F, sizeof(MenuRegion) * 4);
        initMainMenuRegions();
        initLanLobbyRegions();
        initOnlineLobbyRegions();
        initOptionMenuRegions();
    }
    // The entries point at the global tables, so they can be set up before SetUp fills the
    // regions.
    const RegionTable tables[4] = {{"main", mainMenuRegions, 6},
                                   {"lobby", lobbyMenuRegions, 6},
                                   {"multi", multiMenuRegions, 4},
                                   {"option", optionMenuRegions, 4}};
};

TEST_F(ShellMenuRegions, EachItemIsHitAtItsMiddleAndOnlyThere)
{
    for (const RegionTable& t : tables)
        for (int i = 0; i < t.count; i++) {
            const MenuRegion& r = t.regions[i];
            SCOPED_TRACE(std::string(t.name) + " item " + std::to_string(i));
            EXPECT_EQ(r.count, 4);
            // The fifth point repeats the first and closes the outline, although count stays 4.
            EXPECT_EQ(r.x[4], r.x[0]);
            EXPECT_EQ(r.y[4], r.y[0]);
            int x, y;
            centreOf(r, &x, &y);
            EXPECT_EQ(firstHit(t, x, y), i);
            // firstHit stops at the first match and would hide an overlap with a later item, so
            // all hits are counted here.
            int hits = 0;
            for (int j = 0; j < t.count; j++)
                hits += isPointInPolygon(x, y, &t.regions[j]);
            EXPECT_EQ(hits, 1) << "items do not overlap";
            // Each item has its twin across the screen's middle.
            EXPECT_NE(firstHit(t, 640 - x, y), -1);
            // Mirroring x around 320 turns 100 into 540. An item reaching across the middle could
            // be hit at both points, which this rules out.
            EXPECT_NE(firstHit(t, 640 - x, y), i);
        }
}

TEST_F(ShellMenuRegions, PointsAPlayerClicks)
{
    const struct {
        int table, x, y, item;
    } cases[] = {
        {0, 100, 240, 1},  // the left middle item
        {0, 320, 240, -1}, // the centre is no item
        {0, 540, 240, 4},
        {0, 320 - 145, 240 - 232, 0}, // a corner counts
        {0, 320 - 72, 240 + 111, 2},
        {1, 100, 240, 1},
        {2, 320 - 150, 240 - 150, 0},
        {2, 320 + 200, 240 + 120, 3},
        {2, 320, 240, -1},
        {3, 320 - 200, 240 + 120, 1},
        {3, 320 + 155, 240 - 231, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstHit(tables[c.table], c.x, c.y), c.item) << tables[c.table].name << " " << c.x << "," << c.y;
}

TEST_F(ShellMenuRegions, TheLobbyAndOptionMenusTakeTheShapesOfTheirModels)
{
    // The comparison is byte for byte, so the regions must agree in order and in every coordinate,
    // not just in what they hit.
    EXPECT_EQ(memcmp(lobbyMenuRegions, mainMenuRegions, sizeof(MenuRegion) * 6), 0);
    EXPECT_EQ(memcmp(optionMenuRegions, multiMenuRegions, sizeof(MenuRegion) * 4), 0);
}

} // namespace
