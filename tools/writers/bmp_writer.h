#pragma once

#include <vector>

// An uncompressed 24-bit BMP of 8-bit RGBA pixels (rows top-down; alpha is
// dropped), bottom row first with rows padded to 4 bytes, as the engine reads.
void encodeBmp(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out);
