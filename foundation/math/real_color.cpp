/*
 * Splits a colour into hue, saturation and value and builds it again, with hue in degrees and the
 * other two in 0..1. `recolorBy` runs both conversions in turn on its own r, g and b, clamping the
 * shifted saturation and value in between. The two conversions share one rule: a saturation below
 * EPSILON means grey, so the hue is then neither computed nor read.
 */
#include "foundation/math/real_color.h"

#include "foundation/platform/error_reporter.h"

static ErrorReporter errorReporter("struct RealColor");

static const float EPSILON = 9.99999993922529e-09f;

const float UNDEFINED_HUE = 3.4028235e38f;

const RealColor RealColor::none = {0, 0, 0, 0};
const RealColor RealColor::black = {0, 0, 0, 1};
const RealColor RealColor::grey = {0.5f, 0.5f, 0.5f, 1};
const RealColor RealColor::white = {1, 1, 1, 1};
const RealColor RealColor::red = {1, 0, 0, 1};
const RealColor RealColor::green = {0, 1, 0, 1};
const RealColor RealColor::blue = {0, 0, 1, 1};
const RealColor RealColor::yellow = {1, 1, 0, 1};

#define PALETTE_ENTRY(r, g, b) {r / 255.0f, g / 255.0f, b / 255.0f, 1}
const RealColor RealColor::palette[16] = {
    PALETTE_ENTRY(255, 255, 255), PALETTE_ENTRY(243, 84, 84),   PALETTE_ENTRY(253, 183, 231),
    PALETTE_ENTRY(102, 84, 243),  PALETTE_ENTRY(0, 204, 255),   PALETTE_ENTRY(60, 211, 35),
    PALETTE_ENTRY(204, 255, 166), PALETTE_ENTRY(255, 240, 0),   PALETTE_ENTRY(200, 200, 211),
    PALETTE_ENTRY(144, 144, 160), PALETTE_ENTRY(152, 154, 133), PALETTE_ENTRY(133, 0, 0),
    PALETTE_ENTRY(12, 0, 255),    PALETTE_ENTRY(210, 0, 255),   PALETTE_ENTRY(46, 50, 58),
    PALETTE_ENTRY(0, 255, 162),
};
#undef PALETTE_ENTRY

void rgbToHsvBy(float r, float g, float b, float* hue, float* saturation, float* value)
{
    float max = r > g ? r : g;
    if (b > max)
        max = b;
    float min = r < g ? r : g;
    if (b < min)
        min = b;
    *value = max;
    *saturation = max > EPSILON ? (max - min) / max : 0;
    // Leaves before the division by `max - min`, which is 0 for a grey. Black ends here too, since
    // its saturation was set to 0.
    if (*saturation < EPSILON) {
        *hue = UNDEFINED_HUE;
        return;
    }
    float d = max - min;
    float h;
    // The largest component picks the third of the colour circle, and the other two place the hue
    // within it. Pure blue gives (0 - 0) / 1 + 4 = 4, times 60 = 240 degrees.
    if (r == max)
        h = (g - b) / d;
    else if (g == max)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    // The red third runs from -60 to 60: (1, 0, 0.5) gives -30, stored as 330.
    if (h < 0)
        h += 360;
    *hue = h;
}

void hsvToRgbBy(float hue, float saturation, float value, float* r, float* g, float* b)
{
    if (saturation < EPSILON) {
        *r = *g = *b = value;
        return;
    }
    // 360 is the same hue as 0, but would fail the sector test below.
    if (hue == 360)
        hue = 0;
    float h = hue * 0.01666666753590107f;
    // A hue outside the sectors writes nothing; one far outside (or not a
    // number) must not reach the integer conversion at all.
    if (!(h > -1.0f && h < 6.0f))
        return;
    int i = (int)h;
    float f = h - i;
    // `p` is the lowest component, `q` falls across a sector and `t` rises. Hue 90 at full
    // saturation and value gives i = 1, f = 0.5 and so (0.5, 1, 0).
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * f);
    float t = value * (1 - saturation * (1 - f));
    switch (i) {
    case 0: *r = value; *g = t; *b = p; break;
    case 1: *r = q; *g = value; *b = p; break;
    case 2: *r = p; *g = value; *b = t; break;
    case 3: *r = p; *g = q; *b = value; break;
    case 4: *r = t; *g = p; *b = value; break;
    case 5: *r = value; *g = p; *b = q; break;
    }
}

// A shift that is not a number leaves 0, not a value no byte can hold.
static float clampUnit(float v)
{
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

void RealColor::recolorBy(float hue, float saturationShift, float valueShift)
{
    float ignored, saturation, value;
    rgbToHsvBy(r, g, b, &ignored, &saturation, &value);
    // Corrects by one turn at most: -30 becomes 330, but 800 becomes 440, for which `hsvToRgbBy`
    // leaves a colour that is not grey unchanged.
    if (hue < 0)
        hue += 360;
    else if (hue >= 360)
        hue -= 360;
    saturation = clampUnit(saturation + saturationShift);
    value = clampUnit(value + valueShift);
    hsvToRgbBy(hue, saturation, value, &r, &g, &b);
}
