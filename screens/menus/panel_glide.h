#pragma once

// The glide of the one-panel screens (stage select, mission viewer): from
// the main menu's tunnel up to the panel, and back home.

enum { GLIDE_OUT = 0, GLIDE_IN = 1, GLIDE_SHOWN = 2 };

// The camera values at entry: at the main menu, gliding towards the panel.
void startPanelGlide();
// Jumps to the panel's goal and glides home from there.
void startPanelGlideOut();
// One frame of the glide in `state`; the tunnel is drawn while `showTunnel`.
// Returns true in the frame the glide out reaches home.
bool updatePanelGlide(int& state, int& showTunnel);
