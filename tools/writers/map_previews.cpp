/*
 * Computes a map's ground picture from its index alone, then writes the name over it. The index
 * selects the hue and shifts the path grid, so neighbouring maps look different.
 */
#include "tools/writers/map_previews.h"

#include "tools/writers/menu_pictures.h"
#include "tools/writers/picture_text.h"

#include <cmath>
#include <cstdint>

enum { SIZE = MENU_PICTURE_SIZE };

// Ground in the map's hue, darker towards the edges, with a bright ring
// where the play area ends and a grid of paths.
static void paintGround(int mapIndex, std::vector<unsigned char>& rgba)
{
    static const float hues[][3] = {{0.55f, 0.45f, 0.3f}, {0.6f, 0.35f, 0.2f}, {0.25f, 0.4f, 0.55f}, {0.35f, 0.5f, 0.3f}};
    // Hues repeat every four maps: map 5 shares map 1's. The index must not be negative.
    const float* hue = hues[mapIndex % 4];
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            // Pixel centres scaled to -1..1, so x = 0 gives about -0.996.
            float dx = (x - SIZE / 2 + 0.5f) / (SIZE / 2), dy = (y - SIZE / 2 + 0.5f) / (SIZE / 2);
            float d = sqrtf(dx * dx + dy * dy);
            // Distance reaches about 1.41 in the corners; the cap keeps the shade there at 0.5.
            float shade = 1 - 0.5f * fminf(d, 1.0f);
            // About 5 pixels wide, at a radius of about 102.
            bool ring = fabsf(d - 0.8f) < 0.02f;
            bool path = (x + 8 * mapIndex) % 64 < 3 || (y + 8 * mapIndex) % 64 < 3;
            unsigned char* p = &rgba[(y * SIZE + x) * 4];
            for (int c = 0; c < 3; c++) {
                float v = ring ? 1.0f : hue[c] * shade * (path ? 1.4f : 1.0f);
                p[c] = (unsigned char)(fminf(v, 1.0f) * 255);
            }
            p[3] = 255;
        }
}

bool drawMapPreview(int mapIndex, const std::string& mapName, std::vector<unsigned char>& rgba)
{
    // Discards whatever size and content the caller's buffer had.
    rgba.assign(SIZE * SIZE * 4, 0);
    paintGround(mapIndex, rgba);
    static const uint8_t white[4] = {255, 255, 255, 255};
    return drawPictureTextCentred(rgba.data(), SIZE, SIZE, SIZE / 2, SIZE - 20, mapName.c_str(), 28,
                                  PICTURE_FONT_SANS_BOLD, white);
}
