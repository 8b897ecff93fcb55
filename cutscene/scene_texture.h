#pragma once

#include <cstdint>

// Uploads a 24-bit BMP as the GL texture `glName`, with the alpha of its grey
// mask (the path up to its first '.', plus "_alpha.bmp") or 255 without one.
// A BMP that does not open ends the program; a damaged one is reported and
// leaves the texture without an image.
void loadSceneTextureBy(const char* path, uint32_t glName, int bottomUp);
