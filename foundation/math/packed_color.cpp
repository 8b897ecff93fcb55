/*
 * Defines the named byte colours and a 16-entry opaque palette, and recolours a packed colour in
 * place. recolorBy() widens the four bytes to floats, leaves the hue, saturation and value work to
 * RealColor, and packs the result again.
 */
#include "foundation/math/packed_color.h"

#include "foundation/math/real_color.h"
#include "foundation/platform/error_reporter.h"

static ErrorReporter errorReporter("struct PackedColor");

const PackedColor PackedColor::none = {0, 0, 0, 0};
const PackedColor PackedColor::black = {0, 0, 0, 255};
const PackedColor PackedColor::grey = {127, 127, 127, 255};
const PackedColor PackedColor::white = {255, 255, 255, 255};
const PackedColor PackedColor::red = {255, 0, 0, 255};
const PackedColor PackedColor::green = {0, 255, 0, 255};
const PackedColor PackedColor::blue = {0, 0, 255, 255};
const PackedColor PackedColor::yellow = {255, 255, 0, 255};

const PackedColor PackedColor::palette[16] = {
    {255, 255, 255, 255}, {243, 84, 84, 255},   {253, 183, 231, 255}, {102, 84, 243, 255},
    {0, 204, 255, 255},   {60, 211, 35, 255},   {204, 255, 166, 255}, {255, 240, 0, 255},
    {200, 200, 211, 255}, {144, 144, 160, 255}, {152, 154, 133, 255}, {133, 0, 0, 255},
    {12, 0, 255, 255},    {210, 0, 255, 255},   {46, 50, 58, 255},    {0, 255, 162, 255},
};

static const float BYTE_TO_UNIT = 0.003921568859368563f;

// Truncates instead of rounding, so 0.5 gives 127 and only 1.0 gives 255. v must lie in 0..1, as
// nothing clamps it: 1.1 becomes 280, which wraps to 24.
static uint8_t toByte(float v)
{
    return (uint8_t)(int)(v * 255);
}

void PackedColor::recolorBy(float hue, float saturationShift, float valueShift)
{
    // All four channels are read before the first is written back.
    RealColor c = {r * BYTE_TO_UNIT, g * BYTE_TO_UNIT, b * BYTE_TO_UNIT, a * BYTE_TO_UNIT};
    c.recolorBy(hue, saturationShift, valueShift);
    r = toByte(c.r);
    g = toByte(c.g);
    b = toByte(c.b);
    a = toByte(c.a);
}
