#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"

// Pieces the 2D panels of the menus share.

bool cursorIn(const ScreenRect& r);
// "iftex/boxscreen" over the frame at `alpha`, with the frame's corners.
void drawPanelBox(const ScreenRect& frame, float alpha);
// The interface skin bound for its pieces, at `alpha`.
void bindInterfaceSkin(float alpha);
// A skin button with its text centred, lit in the first colour.
void drawPanelButton(const ScreenRect& r, const char* text, bool lit, const RealColor& litColor,
                     const RealColor& normalColor);
// A texture cell as a quad on the screen.
void drawTextureCell(TextureId texture, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                     float v2);
