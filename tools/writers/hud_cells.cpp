/*
 * Describes the HUD textures as coloured rectangles and paints them as opaque test pictures.
 * allHudCells builds the whole table, hudCellsOf filters it by texture number, and the other two
 * functions work from that filtered list.
 */
#include "tools/writers/hud_cells.h"

#include <cstddef>

// Where the HUD reads its pieces; the colours only need to differ.
static std::vector<HudCell> allHudCells()
{
    // Each entry gives the texture, the left, top, right and bottom texel edges, then red, green
    // and blue. Right and bottom are exclusive.
    std::vector<HudCell> cells = {
        {1, 32, 160, 64, 192, 40, 200, 40},    // team mate
        {1, 0, 192, 64, 256, 250, 210, 20},    // first place
        {1, 0, 128, 32, 160, 200, 100, 250},   // talking to all
        {1, 0, 160, 32, 192, 100, 250, 250},   // talking to the team
        {1, 64, 128, 128, 192, 250, 60, 60},   // shrinking lock ring
        {1, 192, 192, 256, 256, 250, 140, 60}, // lock held
        {3, 0, 182, 256, 256, 60, 90, 160},    // status panel
        {4, 0, 0, 39, 8, 250, 250, 100},       // current item slot
        {4, 39, 0, 78, 8, 90, 90, 90},         // other item slot
    };
    for (int k = 0; k < 4; k++) {
        cells.push_back({3, 61 * k, 48, 61 * k + 61, 87, (uint8_t)(200 + 15 * k), 200, 60}); // current ammunition
        cells.push_back({3, 61 * k, 87, 61 * k + 61, 126, (uint8_t)(100 + 15 * k), 100, 60});
    }
    for (int icon = 0; icon < 8; icon++)
        cells.push_back({5, 32 * icon, 96, 32 * icon + 32, 128, (uint8_t)(60 + 20 * icon), 220, 120});
    for (int level = 0; level < 20; level++) {
        // Ten cells a row from texel row 224: level 13 lies at s 72, t 240. Over the 20 levels red
        // rises to 229 and blue falls to 69, so the casts lose nothing.
        int s = level % 10 * 24, t = (level / 10 + 14) * 16;
        cells.push_back({5, s, t, s + 24, t + 16, (uint8_t)(20 + 11 * level), 60, (uint8_t)(240 - 9 * level)});
    }
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
            cells.push_back({6, 32 * column, 32 * row, 32 * column + 32, 32 * row + 32,
                             (uint8_t)(60 + 70 * column), (uint8_t)(60 + 70 * row), 200});
    return cells;
}

std::vector<HudCell> hudCellsOf(int texture)
{
    std::vector<HudCell> cells;
    for (const HudCell& cell : allHudCells())
        if (cell.texture == texture)
            cells.push_back(cell);
    return cells;
}

bool isHudTexture(int texture)
{
    return !hudCellsOf(texture).empty();
}

void paintHudCellsBy(int texture, std::vector<unsigned char>& rgba)
{
    const int size = HUD_TEXTURE_SIZE;
    // Texels outside the cells are not written: they are zero, hence transparent, only if the
    // vector came in empty. A texture without cells is just resized.
    rgba.resize((size_t)size * size * 4);
    for (const HudCell& cell : hudCellsOf(texture))
        for (int t = cell.t0; t < cell.t1; t++)
            for (int s = cell.s0; s < cell.s1; s++) {
                unsigned char* p = &rgba[((size_t)t * size + s) * 4];
                p[0] = cell.r;
                p[1] = cell.g;
                p[2] = cell.b;
                p[3] = 255;
            }
}
