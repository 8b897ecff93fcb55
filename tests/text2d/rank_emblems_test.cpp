#include "tools/writers/glyph_textures.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The ranking reads emblem cell (class - 1) as 24 x 16 texels from v 0.875,
// ten a row: each of the 19 must show, differ from the others, and keep
// clear of the glyphs above it.
TEST(RankEmblems, NineteenDistinctEmblemsSitBelowTheGlyphs)
{
    std::vector<unsigned char> coverage(GLYPH_TEXTURE_BYTES);
    ASSERT_TRUE(drawEnglish8Glyphs(coverage.data()));
    auto inked = [&](int x, int y) { return coverage[y * GLYPH_TEXTURE_SIZE + x] >= 128; };
    int stray = 0;
    for (int y = 160; y < 224; y++)
        for (int x = 0; x < GLYPH_TEXTURE_SIZE; x++)
            stray += inked(x, y);
    EXPECT_EQ(stray, 0) << "ink between the small font and the emblems";
    std::set<std::string> looks;
    for (int cell = 0; cell < 20; cell++) {
        int left = 24 * (cell % 10), top = 224 + 16 * (cell / 10);
        std::string look;
        for (int y = top; y < top + 16; y++)
            for (int x = left; x < left + 24; x++)
                look += inked(x, y) ? '#' : '.';
        bool any = look.find('#') != std::string::npos;
        EXPECT_EQ(any, cell < 19) << "cell " << cell;
        if (any)
            looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 19u);
    for (int y = 224; y < 256; y++)
        for (int x = 240; x < GLYPH_TEXTURE_SIZE; x++)
            EXPECT_FALSE(inked(x, y)) << x << ", " << y;
}

} // namespace
