#pragma once

#include <cstdint>

// The per-vertex colour of shapes, lights and the render queue: four bytes
// r, g, b, a, the layout GL colour arrays of unsigned bytes read directly.
struct PackedColor {
    uint8_t r, g, b, a;

    // The recolouring of `RealColor` on bytes.
    void recolorBy(float hue, float saturationShift, float valueShift);

    static const PackedColor none, black, grey, white, red, green, blue, yellow;
    static const PackedColor palette[16];
};

static_assert(sizeof(PackedColor) == 4, "GL colour arrays read four bytes");
