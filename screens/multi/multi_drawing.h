#pragma once

#include "foundation/text2d/interface_primitives.h"

// What the multiplayer screen's panels draw alike: the box, the title, the
// skin buttons, hovered values and the two-button prompts.

// A pair of skin pieces over two rectangles, each lit while hovered.
typedef void (*SkinPiece)(float x1, float y1, float x2, float y2, int state);
void drawSkinPair(SkinPiece first, const ScreenRect& a, bool aLit, SkinPiece second, const ScreenRect& b, bool bLit);

// "iftex/boxscreen" over the frame at `alpha` and the title.
void drawTitledPanel(const ScreenRect& frame, float alpha, int titleLine);
void drawPanelCorners(const ScreenRect& frame);
// A skin button or bar with its line centred 8 points below its top; lit is
// drawn at `litAlpha` with the highlighted colour, else at `dimAlpha` in the
// normal.
void drawLabelledButton(const ScreenRect& r, bool lit, float litAlpha, int line, bool bar, float dimAlpha = 0.4f);
// Dark at its place, then gold one point up and to the left.
void drawHoveredValue(int x, int y, const char* text);
// The prompt box over (100, 180)-(540, 320): two lines and the buttons of
// lines 115 and 116.
void drawPrompt(float r, float g, float b, int firstLine, int secondLine);
