#include "tools/writers/interface_pictures.h"

#include "tools/writers/glyph_textures.h"

#include <cmath>
#include <cstring>

static void putPixel(unsigned char* rgba, int x, int y, const unsigned char colour[4])
{
    if (x < 0 || y < 0 || x >= GLYPH_TEXTURE_SIZE || y >= GLYPH_TEXTURE_SIZE)
        return;
    memcpy(rgba + (y * GLYPH_TEXTURE_SIZE + x) * 4, colour, 4);
}

static void fillBox(unsigned char* rgba, int x1, int y1, int x2, int y2, const unsigned char colour[4])
{
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            putPixel(rgba, x, y, colour);
}

// An L bracket with its corner at (x, y); the arms run towards dx and dy
// (+1 or -1), with a thin inner line beside the thick outer one.
static void drawBracket(unsigned char* rgba, int x, int y, int dx, int dy)
{
    static const unsigned char outer[4] = {0, 200, 255, 255};
    static const unsigned char inner[4] = {120, 230, 255, 160};
    auto box = [&](int ax, int ay, int bx, int by, const unsigned char colour[4]) {
        fillBox(rgba, x + (dx > 0 ? ax : -bx), y + (dy > 0 ? ay : -by), x + (dx > 0 ? bx : -ax),
                y + (dy > 0 ? by : -ay), colour);
    };
    box(0, 0, 80, 4, outer);
    box(0, 0, 4, 80, outer);
    box(8, 8, 60, 10, inner);
    box(8, 8, 10, 60, inner);
}

void drawCornerPicture(unsigned char* rgba)
{
    memset(rgba, 0, GLYPH_TEXTURE_BYTES * 4);
    // Quarters as the panels place them: top-left corner at (30, 18) of the
    // first, bottom-right at (102, 100) of the second, top-right at (114, 18)
    // of the fourth.
    drawBracket(rgba, 30, 18, 1, 1);
    drawBracket(rgba, 128 + 102, 100, -1, -1);
    drawBracket(rgba, 128 + 114, 128 + 18, -1, 1);
}

// Even-odd test of a pixel centre against a polygon.
static bool insidePolygon(const float* points, int count, float x, float y)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

enum { MOUSE_CELL = 64, MOUSE_FRAMES = 15 };

// An arrow whose fill pulses, with a spark circling its tip.
static void drawMouseFrame(unsigned char* rgba, int frame)
{
    static const float arrow[] = {3, 3, 3, 40, 12, 31, 19, 46, 25, 43, 18, 28, 30, 28};
    static const float outline[] = {1, 0, 1, 44, 12, 34, 18, 49, 28, 45, 22, 31, 35, 31};
    int cellX = MOUSE_CELL * (frame % 4), cellY = MOUSE_CELL * (frame / 4);
    float pulse = 0.5f + 0.5f * cosf(frame * 2 * 3.14159265f / (float)MOUSE_FRAMES);
    unsigned char fill[4] = {(unsigned char)(160 + 95 * pulse), 255, (unsigned char)(160 + 95 * pulse), 255};
    static const unsigned char edge[4] = {0, 90, 40, 255};
    static const unsigned char spark[4] = {255, 255, 120, 230};
    float angle = frame * 2 * 3.14159265f / (float)MOUSE_FRAMES;
    float sparkX = 5 + 7 * cosf(angle), sparkY = 5 + 7 * sinf(angle);
    for (int y = 0; y < MOUSE_CELL; y++)
        for (int x = 0; x < MOUSE_CELL; x++) {
            float px = x + 0.5f, py = y + 0.5f;
            if (insidePolygon(arrow, 7, px, py))
                putPixel(rgba, cellX + x, cellY + y, fill);
            else if (insidePolygon(outline, 7, px, py))
                putPixel(rgba, cellX + x, cellY + y, edge);
            if ((px - sparkX) * (px - sparkX) + (py - sparkY) * (py - sparkY) <= 4)
                putPixel(rgba, cellX + x, cellY + y, spark);
        }
}

void drawMousePicture(unsigned char* rgba)
{
    memset(rgba, 0, GLYPH_TEXTURE_BYTES * 4);
    for (int frame = 0; frame < MOUSE_FRAMES; frame++)
        drawMouseFrame(rgba, frame);
}
