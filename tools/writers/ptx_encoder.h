#pragma once

#include <vector>

// Writes PTX images (types 129 and 130) that the engine's decoder reads.
// Input pixels are 8-bit RGBA, rows top-down; width and height are multiples
// of 8 and width × height is at most 65,536. Output is deterministic.

// Quality 100 is the standard table unscaled; above it the steps shrink as
// 100 / quality. Up to this value every step stays at least 1.
constexpr int PTX_ENCODER_MAX_QUALITY = 1000;

// At exactly one quality; false when the size or the quality is not allowed
// or the coded data would not fit the format's limit.
bool encodePtxAt(const unsigned char* rgba, int width, int height, bool withAlpha, int quality,
                 std::vector<unsigned char>& out);

// From `quality` down until the coded data fits the limit.
bool encodePtx(const unsigned char* rgba, int width, int height, bool withAlpha, int quality,
               std::vector<unsigned char>& out);
