#pragma once

#include <vector>

enum { CROSSHAIR_PICTURES = 8, CROSSHAIR_SIZE = 64 };

// Crosshair `index` 0..7: a 64x64 RGBA picture, white marks on a clear
// ground, each of its own shape.
std::vector<unsigned char> drawCrosshair(int index);
