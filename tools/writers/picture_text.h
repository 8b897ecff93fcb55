#pragma once

#include <cstdint>

// Latin labels drawn into RGBA pictures (rows top-down) at build time,
// through FreeType and Debian's DejaVu fonts.
enum PictureFont { PICTURE_FONT_SANS, PICTURE_FONT_SANS_BOLD };

// Blends the text over the picture in `color` (its alpha scales the
// coverage); false when the font cannot be loaded.
bool drawPictureText(uint8_t* rgba, int width, int height, int x, int baseline, const char* text, int pixelSize,
                     PictureFont font, const uint8_t color[4]);
int measurePictureText(const char* text, int pixelSize, PictureFont font);
// Centred on x.
bool drawPictureTextCentred(uint8_t* rgba, int width, int height, int centreX, int baseline, const char* text,
                            int pixelSize, PictureFont font, const uint8_t color[4]);
