#pragma once

// A filled box on the 640x480 virtual screen, drawn in window pixels.
void fillVirtualRectangle(float x1, float y1, float x2, float y2);
