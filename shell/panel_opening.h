#pragma once

// The opening of a panel: lines sweep in along its edges, then its
// background fills from the top-left corner. Screens ignore input while
// `panelAnimating` is set; they start an opening by setting it.

extern int panelAnimating;
extern int panelPhase; // 1..3
extern int panelCount; // frames into the phase

// One frame of the opening, while panelAnimating is set.
void drawPanelOpening(int x1, int y1, int x2, int y2);
