/*
 * Draws simple RGBA pictures in memory, encodes them and adds them to the sample pack that matches
 * their exact size. The draw functions only fill buffers of four bytes per pixel, row after row.
 * Each picture then goes through addSampleTexture, which encodes it and picks the pack from the
 * same size table that decides whether the size is allowed. A failure stops the run, but items
 * added before it are not taken back.
 */
#include "tools/writers/sample_textures.h"

#include "tools/writers/pack_writer.h"
#include "tools/writers/ptx_encoder.h"

#include <cmath>

// Both the size check and the choice of pack read this table. Orientation counts: 128x64 has a
// pack, 64x128 has none.
static const struct {
    int width, height;
    const char* pack;
} pools[] = {{64, 64, "Data\\Image0.dat"},   {128, 64, "Data\\Image1.dat"},  {256, 64, "Data\\Image2.dat"},
             {128, 128, "Data\\Image3.dat"}, {256, 128, "Data\\Image4.dat"}, {256, 256, "Data\\Image5.dat"}};

std::string texturePackFor(int width, int height)
{
    // Only an exact match counts, so a 100x64 picture is refused rather than padded to 128x64.
    for (const auto& pool : pools)
        if (pool.width == width && pool.height == height)
            return pool.pack;
    return "";
}

// The buffer comes without a length, so the caller must supply width * height * 4 bytes. The
// output is assigned only after encoding succeeds and keeps its old content on failure.
bool encodePoolTexture(const unsigned char* rgba, int width, int height, std::vector<uint8_t>& out)
{
    std::vector<unsigned char> bytes;
    if (texturePackFor(width, height).empty() || !encodePtx(rgba, width, height, true, 90, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool addSampleTexture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba)
{
    std::vector<uint8_t> bytes;
    if (!encodePoolTexture(rgba.data(), width, height, bytes))
        return false;
    // The pack name cannot be empty here, because encoding has already refused sizes without a
    // pool.
    addSamplePackItem(texturePackFor(width, height), name, std::move(bytes));
    return true;
}

// Pool images keep no alpha of their own: the grey levels of an "_ALPHA"
// companion are the picture's opacity.
static std::vector<unsigned char> alphaMaskOf(const std::vector<unsigned char>& rgba)
{
    std::vector<unsigned char> mask(rgba.size());
    // Adding 3 to the index, rather than subtracting it from the size, keeps an empty picture from
    // wrapping the unsigned size round to a huge value.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // A pixel of 255, 230, 160 with alpha 64 becomes 64, 64, 64 with alpha 255.
        mask[i] = mask[i + 1] = mask[i + 2] = rgba[i + 3];
        mask[i + 3] = 255;
    }
    return mask;
}

bool addSampleTextureWithAlpha(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba)
{
    // The picture goes in first, so it stays added even if its companion fails.
    return addSampleTexture(name, width, height, rgba) &&
           addSampleTexture(name + "_ALPHA", width, height, alphaMaskOf(rgba));
}

std::vector<unsigned char> drawSolid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return rgba;
}

std::vector<unsigned char> drawChecker(int width, int height, int cell, const uint8_t one[3], const uint8_t two[3])
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The parity of the cell column plus the cell row picks the colour. With cells of 16,
            // pixel (20, 5) gives 1 + 0, odd, so `two`; pixel (20, 20) gives 1 + 1, even, so
            // `one`. The cell size must not be zero.
            const uint8_t* c = ((x / cell + y / cell) & 1) ? two : one;
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return rgba;
}

std::vector<unsigned char> drawColorMask(int width, int height)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            // Doubling x avoids halving the width. At width 128 the test is |2x - 128| < 16, which
            // makes columns 57 to 71 black.
            int band = std::abs(2 * x - width) < width / 8;
            p[0] = !band && x < width / 2 ? 255 : 0;
            p[1] = !band && x >= width / 2 ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    return rgba;
}

// A soft round spot: grey levels for an "_ALPHA" companion.
static std::vector<unsigned char> drawSpot(int width, int height)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // Pixel centres are mapped to -1..1, which keeps the spot symmetric: at width 64 the
            // outer columns lie at -0.984 and +0.984.
            float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
            float v = 1 - sqrtf(dx * dx + dy * dy);
            // Corners lie further than 1 from the centre, so v is negative there and must be cut
            // to 0 before the conversion to a byte. At 64x64 the four middle pixels reach 249.
            unsigned char level = (unsigned char)(v > 0 ? v * 255 : 0);
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    return rgba;
}

// Vertical bands that scroll well as an animated texture.
static std::vector<unsigned char> drawWaves(int width, int height)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The shade depends on y alone, and two whole sine periods fill the height, so the
            // last row leads smoothly into the first when the picture repeats. At height 64 it
            // peaks at row 8 and is darkest at row 24.
            float s = 0.5f + 0.5f * sinf(y * 6.2831853f / height * 2);
            unsigned char* p = &rgba[((size_t)y * width + x) * 4];
            p[0] = (unsigned char)(20 + 40 * s);
            p[1] = (unsigned char)(80 + 80 * s);
            p[2] = (unsigned char)(160 + 90 * s);
            p[3] = 255;
        }
    return rgba;
}

bool addSampleTextures()
{
    static const uint8_t grey[3] = {150, 150, 150}, dark[3] = {70, 70, 80};
    static const uint8_t sand[3] = {190, 170, 120}, earth[3] = {120, 100, 70};
    static const uint8_t steel[3] = {170, 175, 185}, rivet[3] = {110, 115, 125};
    // Each size is given twice, to the entry and to its draw call, and the two must agree because
    // the encoder receives no buffer length.
    const struct {
        const char* name;
        int width, height;
        std::vector<unsigned char> rgba;
    } textures[] = {
        {"CHECKER", 64, 64, drawChecker(64, 64, 8, grey, dark)},
        {"SPOT", 64, 64, drawSolid(64, 64, 255, 230, 160)},
        {"SPOT_ALPHA", 64, 64, drawSpot(64, 64)},
        {"WATER_ANI", 64, 64, drawWaves(64, 64)},
        {"PANEL", 128, 64, drawChecker(128, 64, 16, steel, rivet)},
        {"STRIP", 256, 64, drawChecker(256, 64, 32, sand, earth)},
        {"WALL", 128, 128, drawChecker(128, 128, 32, grey, dark)},
        {"HULL", 128, 128, drawChecker(128, 128, 16, steel, rivet)},
        {"HULL_COLOR", 128, 128, drawColorMask(128, 128)},
        {"BANNER", 256, 128, drawChecker(256, 128, 64, sand, steel)},
        {"GROUND", 256, 256, drawChecker(256, 256, 32, sand, earth)},
    };
    for (const auto& t : textures)
        if (!addSampleTexture(t.name, t.width, t.height, t.rgba))
            return false;
    // Each part kind has a hull and panels of its own, so that painting one
    // part leaves the others as they are.
    for (const char* kind : {"HEAD", "CHEST", "ARM", "LEG", "BOOSTER"}) {
        // HEAD, for example, yields HULL_HEAD, HULL_HEAD_COLOR and PANEL_HEAD; the panels get no
        // colour mask.
        std::string hull = std::string("HULL_") + kind, panel = std::string("PANEL_") + kind;
        if (!addSampleTexture(hull, 128, 128, drawChecker(128, 128, 16, steel, rivet)) ||
            !addSampleTexture(hull + "_COLOR", 128, 128, drawColorMask(128, 128)) ||
            !addSampleTexture(panel, 128, 64, drawChecker(128, 64, 16, steel, rivet)))
            return false;
    }
    return true;
}
