#pragma once

// Pieces of the interface skin (the caller binds the skin texture; state 1
// picks a piece's second picture) and the panel corners of "iftex/corner".

void drawSkinButton(float x1, float y1, float x2, float y2, int state);
void drawSkinBar(float x1, float y1, float x2, float y2, int state);
void drawSkinArrowLeft(float x1, float y1, float x2, float y2, int state);
void drawSkinArrowRight(float x1, float y1, float x2, float y2, int state);
void drawSkinUpperCell(float x1, float y1, float x2, float y2, int state);
void drawSkinLowerCell(float x1, float y1, float x2, float y2, int state);

// The top-left and bottom-right corners of a panel.
void drawFrameQuarters(float x1, float y1, float x2, float y2);
// The top-right corner.
void drawFrameQuarter(float x1, float y1, float x2, float y2);
