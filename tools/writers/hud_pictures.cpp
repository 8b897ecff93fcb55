/*
 * Turns one row of a shape table into a picture by asking, pixel by pixel, whether that point
 * carries a mark. The test works in offsets from the picture's centre, and its answer goes into
 * alpha alone. Changing a look therefore means changing its table row, not the drawing loop.
 */
#include "tools/writers/hud_pictures.h"

#include <cmath>
#include <cstdlib>

// What one crosshair shows: a ring, a gap in the cross arms, diagonal arms
// instead of straight ones, and a centre dot.
struct CrosshairLook {
    float ring; // radius, 0 none
    int gap;
    bool diagonal;
    bool dot;
};

static const CrosshairLook looks[CROSSHAIR_PICTURES] = {
    {0, 4, false, false}, {0, 8, false, true}, {14, 6, false, false}, {20, 0, false, true},
    {0, 6, true, false},  {12, 4, true, true}, {24, 10, false, false}, {10, 0, false, false},
};

static bool onCrosshair(const CrosshairLook& look, int x, int y)
{
    int dx = x - CROSSHAIR_SIZE / 2, dy = y - CROSSHAIR_SIZE / 2;
    // Arms end before 28 pixels from the centre, short of the border at 32.
    int reach = CROSSHAIR_SIZE / 2 - 4;
    if (look.dot && std::abs(dx) <= 1 && std::abs(dy) <= 1)
        return true;
    if (look.ring > 0) {
        float r = sqrtf((float)(dx * dx + dy * dy));
        if (fabsf(r - look.ring) < 1.0f)
            return true;
    }
    // Returning here keeps straight arms out of a diagonal look, whose own arms stop at d = 20.
    if (look.diagonal) {
        int d = std::abs(dx);
        return std::abs(std::abs(dx) - std::abs(dy)) <= 1 && d > look.gap && d < reach * 3 / 4;
    }
    bool horizontal = std::abs(dy) <= 1 && std::abs(dx) > look.gap && std::abs(dx) < reach;
    bool vertical = std::abs(dx) <= 1 && std::abs(dy) > look.gap && std::abs(dy) < reach;
    return horizontal || vertical;
}

std::vector<unsigned char> drawCrosshair(int index)
{
    // The double remainder also wraps negative indices: -1 becomes 7.
    const CrosshairLook& look = looks[((index % CROSSHAIR_PICTURES) + CROSSHAIR_PICTURES) % CROSSHAIR_PICTURES];
    std::vector<unsigned char> rgba((size_t)CROSSHAIR_SIZE * CROSSHAIR_SIZE * 4);
    for (int y = 0; y < CROSSHAIR_SIZE; y++)
        for (int x = 0; x < CROSSHAIR_SIZE; x++) {
            unsigned char* p = &rgba[((size_t)y * CROSSHAIR_SIZE + x) * 4];
            bool ink = onCrosshair(look, x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = ink ? 255 : 0;
        }
    return rgba;
}
