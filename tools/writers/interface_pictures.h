#pragma once

// The interface pictures the 2D layer draws besides the fonts, drawn at
// build time: "iftex/corner" (panel corner brackets in three quarters) and
// "iftex/mouse" (fifteen cursor frames in a 4 x 4 grid). 256 x 256 RGBA,
// rows top-down.

void drawCornerPicture(unsigned char* rgba);
void drawMousePicture(unsigned char* rgba);
