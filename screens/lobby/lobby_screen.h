#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "screens/menus/cursor_glide.h"

// The online lobby screen (interface mode 800): the log-in pages, the 3D
// menu of six items and the pages it opens with a camera flight.

extern int lobbyPanelState; // a PanelState of the multiplayer screen
extern float lobbySlideOffset; // the menu's glide: -1400 at entry to -1650
extern float lobbySlideSpeed;
extern int lobbySlideActive;
extern int focusItem; // keyboard focus among a page's buttons, 0 none
// The cursor glide (screens/menus/cursor_glide.h) runs at 0.25.
extern RealColor lobbyHighlightColor, lobbyNormalColor;

// The frame of a page (66, 77, 88, 0, 1, 2 or 4).
const ScreenRect& lobbyPageFrame(int page);
