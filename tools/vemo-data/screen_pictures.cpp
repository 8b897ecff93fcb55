/*
 * Draws the crosshairs and one preview for each map of the sample list, and hands them over as
 * textures. The drawing functions start from a plain RGBA buffer and set single pixels through
 * plot. A picture depends only on its index, so the same map list gives the same pictures on each
 * build. The build step stops at the first texture that cannot be added.
 */
#include "tools/vemo-data/registry.h"
#include "tools/vemo-data/sample_tables.h"

#include "tools/writers/sample_textures.h"

#include <cmath>
#include <string>

enum { CROSSHAIR_SIZE = 64, PREVIEW_SIZE = 128, CROSSHAIR_KINDS = 8 };

static void plot(std::vector<unsigned char>& rgba, int size, int x, int y, const uint8_t c[4])
{
    // Points outside the square are dropped, so callers may draw across the edge without checks of
    // their own.
    if (x < 0 || y < 0 || x >= size || y >= size)
        return;
    // Rows follow each other with four bytes for each pixel. In a 64-pixel picture, x 2 and y 1
    // start at (64 + 2) * 4 = 264.
    for (int i = 0; i < 4; i++)
        rgba[((size_t)y * size + x) * 4 + i] = c[i];
}

// Eight crosshairs on a clear ground: a ring and arms, their gap, thickness
// and colour changing with the index.
static std::vector<unsigned char> drawCrosshair(int index)
{
    std::vector<unsigned char> rgba = drawSolid(CROSSHAIR_SIZE, CROSSHAIR_SIZE, 0, 0, 0, 0);
    // The three low bits of the index pick the colour. Index 5 has bits 1 and 4 set, which gives
    // red 255, green 120 and blue 120.
    const uint8_t ink[4] = {(uint8_t)(index & 1 ? 255 : 80), (uint8_t)(index & 2 ? 255 : 120),
                            (uint8_t)(index & 4 ? 120 : 255), 255};
    // At index 2 the arms run from 5 to 13 pixels off the centre, the ring has radius 12 and the
    // arms are five pixels wide. Even at index 7 the arm limit of 24 stays below the centre
    // distance of 32.
    int c = CROSSHAIR_SIZE / 2, gap = 3 + index, arm = 10 + index * 2, ring = 8 + index * 2;
    for (int d = gap; d < arm && d < c; d++)
        for (int w = -(index % 3); w <= index % 3; w++) {
            plot(rgba, CROSSHAIR_SIZE, c + d, c + w, ink);
            plot(rgba, CROSSHAIR_SIZE, c - d, c + w, ink);
            plot(rgba, CROSSHAIR_SIZE, c + w, c + d, ink);
            plot(rgba, CROSSHAIR_SIZE, c + w, c - d, ink);
        }
    // Only even indexes have a ring. The largest radius is 20, about 126 pixels around, so 360
    // steps leave no gaps.
    if (index % 2 == 0)
        for (int a = 0; a < 360; a++) {
            float t = a * 3.14159265f / 180;
            plot(rgba, CROSSHAIR_SIZE, c + (int)lroundf(ring * cosf(t)), c + (int)lroundf(ring * sinf(t)), ink);
        }
    return rgba;
}

// A map's preview: a sky over ground in the map's own colours, its horizon
// at a height of its own, framed.
static std::vector<unsigned char> drawPreview(int index)
{
    std::vector<unsigned char> rgba = drawSolid(PREVIEW_SIZE, PREVIEW_SIZE, 0, 0, 0);
    int horizon = 40 + 14 * index;
    for (int y = 0; y < PREVIEW_SIZE; y++)
        for (int x = 0; x < PREVIEW_SIZE; x++) {
            // The sine moves the horizon by up to 6 pixels, and the index shifts its phase as well
            // as its height.
            bool sky = y < horizon - (int)(6 * sinf(x * 0.1f + index));
            // The casts keep the low eight bits. The ground's red, 90 + 35 * index, fits in a byte
            // up to index 4, where it is 230.
            uint8_t c[4] = {(uint8_t)(sky ? 70 + 30 * index : 90 + 35 * index), (uint8_t)(sky ? 120 : 80 + 20 * index),
                            (uint8_t)(sky ? 200 - 20 * index : 50), 255};
            // The three outer pixels on each side are painted grey over whatever was chosen above,
            // and alpha stays 255.
            if (x < 3 || y < 3 || x >= PREVIEW_SIZE - 3 || y >= PREVIEW_SIZE - 3)
                c[0] = c[1] = c[2] = 40;
            plot(rgba, PREVIEW_SIZE, x, y, c);
        }
    return rgba;
}

static bool buildScreenPictures(const std::string&)
{
    for (int i = 0; i < CROSSHAIR_KINDS; i++)
        if (!addSampleTexture("texture/crosshair/crosshair" + std::to_string(i), CROSSHAIR_SIZE, CROSSHAIR_SIZE,
                              drawCrosshair(i)))
            return false;
    const std::vector<MapInfoEntry>& maps = sampleMapList();
    for (size_t i = 0; i < maps.size(); i++) {
        // A map's place in the list picks its colours and its name picks the path: "arena" gives
        // "stage/arena/arena".
        const std::string& name = maps[i].name;
        if (!addSampleTexture("stage/" + name + "/" + name, PREVIEW_SIZE, PREVIEW_SIZE, drawPreview((int)i)))
            return false;
    }
    return true;
}

static BuildStep screenPicturesStep(35, "crosshairs and map previews", buildScreenPictures);
