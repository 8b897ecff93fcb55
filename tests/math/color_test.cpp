/*
 * Checks colour conversion between RGB and hue, saturation and value, and the recolouring built on
 * it, for both the float and the byte colour type. Recolouring sets the hue, adds the two shifts,
 * clamps them to 0..1 and leaves alpha alone. The tests compare worked colours, go there and back
 * over the hue circle, and hold the two palettes against each other.
 */
#include "foundation/math/packed_color.h"
#include "foundation/math/real_color.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Color, RecolourCases)
{
    // A hue is corrected by one turn at most: -90 becomes 270 and 400 becomes 40, whose green is
    // 40 / 60 = 2/3. What is still outside after that, such as 800, matches no sector and r, g, b
    // stay. The colour 0.5, 0.25, 0.25 has saturation 0.5 and value 0.5, so a value shift of 5
    // clamps to 1 and gives 1, 0.5, 0.5.
    struct Case {
        const char* what;
        RealColor in;
        float hue, saturationShift, valueShift;
        RealColor expected;
    } cases[] = {
        {"white to red", RealColor::white, 0, 1, 0, {1, 0, 0, 1}},
        {"white stays white", RealColor::white, 0, 0, 0, {1, 1, 1, 1}},
        {"black stays black", RealColor::black, 120, 1, 0, {0, 0, 0, 1}},
        {"black, value down", RealColor::black, 240, 0.5f, -0.5f, {0, 0, 0, 1}},
        {"hue -90 is 270", RealColor::red, -90, 0, 0, {0.5f, 0, 1, 1}},
        {"hue 400 is 40", RealColor::red, 400, 0, 0, {1, 2.0f / 3, 0, 1}},
        {"hue 720 is 360, then 0", RealColor::blue, 720, 0, 0, {1, 0, 0, 1}},
        {"hue above 720 keeps r, g, b", {0.2f, 0.4f, 0.6f, 0.5f}, 800, 0, 0, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"hue far above keeps r, g, b", {0.2f, 0.4f, 0.6f, 0.5f}, 3e38f, 0, 0, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"hue far below keeps r, g, b", {0.2f, 0.4f, 0.6f, 0.5f}, -3e38f, 0, 0, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"infinite hue keeps r, g, b", {0.2f, 0.4f, 0.6f, 0.5f}, INFINITY, 0, 0, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"hue not a number keeps r, g, b", {0.2f, 0.4f, 0.6f, 0.5f}, NAN, 0, 0, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"shifts not a number clamp to 0", {0.5f, 0.25f, 0.25f, 1}, 120, NAN, NAN, {0, 0, 0, 1}},
        {"saturation clamps to 1", {0.5f, 0.25f, 0.25f, 1}, 120, 5, 0, {0, 0.5f, 0, 1}},
        {"saturation clamps to 0", {0.5f, 0.25f, 0.25f, 1}, 120, -5, 0, {0.5f, 0.5f, 0.5f, 1}},
        {"value clamps to 1", {0.5f, 0.25f, 0.25f, 0.3f}, 0, 0, 5, {1, 0.5f, 0.5f, 0.3f}},
        {"value clamps to 0", {0.5f, 0.25f, 0.25f, 1}, 0, 0, -5, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        RealColor color = c.in;
        color.recolorBy(c.hue, c.saturationShift, c.valueShift);
        EXPECT_NEAR(color.r, c.expected.r, 1e-6) << c.what;
        EXPECT_NEAR(color.g, c.expected.g, 1e-6) << c.what;
        EXPECT_NEAR(color.b, c.expected.b, 1e-6) << c.what;
        // Compared exactly, unlike r, g and b, because alpha takes no part in the arithmetic.
        EXPECT_EQ(color.a, c.expected.a) << c.what;
    }
}

TEST(Color, HsvConversion)
{
    float h, s, v;
    rgbToHsvBy(0.5f, 0.5f, 0.5f, &h, &s, &v);
    // A grey has equal channels and therefore no hue; the marker value says so, and saturation is
    // 0.
    EXPECT_EQ(h, UNDEFINED_HUE);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0.5f);
    rgbToHsvBy(1, 0, 1, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 300);
    EXPECT_FLOAT_EQ(s, 1);
    // Steps of 7.5 are exact in float and give eight hues in each of the six 60-degree sectors,
    // including every sector border.
    for (float hue = 0; hue < 360; hue += 7.5f) {
        float r, g, b, backHue, backS, backV;
        hsvToRgbBy(hue, 0.75f, 0.8f, &r, &g, &b);
        rgbToHsvBy(r, g, b, &backHue, &backS, &backV);
        EXPECT_NEAR(backHue, hue, 1e-3) << hue;
        EXPECT_NEAR(backS, 0.75f, 1e-5) << hue;
        EXPECT_NEAR(backV, 0.8f, 1e-6) << hue;
    }
}

TEST(Color, BytesSurviveTheFloatRoundTrip)
{
    // All 256 bytes must come back unchanged, so a conversion that loses one step by truncation
    // would be caught.
    for (int k = 0; k < 256; k++) {
        PackedColor grey = {(uint8_t)k, (uint8_t)k, (uint8_t)k, (uint8_t)k};
        grey.recolorBy(0, 0, 0); // a grey keeps its colour: only the conversion acts
        EXPECT_EQ(grey.r, k);
        EXPECT_EQ(grey.g, k);
        EXPECT_EQ(grey.b, k);
        EXPECT_EQ(grey.a, k);
    }
    PackedColor white = PackedColor::white;
    white.recolorBy(0, 1, 0);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 0);
    EXPECT_EQ(white.b, 0);
    EXPECT_EQ(white.a, 255);
}

TEST(Color, PalettesAgree)
{
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(PackedColor::palette[i].a, 255);
        EXPECT_EQ(RealColor::palette[i].a, 1);
        // Exact comparison: each float entry has to be the byte entry divided by 255, without
        // tolerance.
        EXPECT_EQ(RealColor::palette[i].r, PackedColor::palette[i].r / 255.0f) << i;
        EXPECT_EQ(RealColor::palette[i].g, PackedColor::palette[i].g / 255.0f) << i;
        EXPECT_EQ(RealColor::palette[i].b, PackedColor::palette[i].b / 255.0f) << i;
    }
    EXPECT_EQ(PackedColor::palette[12].r, 12);
    EXPECT_EQ(PackedColor::palette[12].b, 255);
    // The named greys are set separately: 127 / 255 is about 0.498, not 0.5, so one is not the
    // conversion of the other.
    EXPECT_EQ(PackedColor::grey.r, 127);
    EXPECT_EQ(RealColor::grey.r, 0.5f);
}
