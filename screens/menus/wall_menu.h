#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/real_color.h"

// The 3D menus' wall panels in the tunnel, their shared animation and the
// white fade that leads into a game.

extern int menuHovering;        // a panel is under the cursor
extern int menuLastHover;       // the panel hovered last
extern float menuHoverGlow;     // 2..38 while hovered, 40 when the hovered panel changes
extern float menuHoverGlowStep;
extern float menuPulse;         // 0..100 and back: the base layer's alpha
extern float menuPulseStep;
extern float menuScroll;        // 0..200, wrapping: the light strip along the walls
extern float menuScrollSpeed;
extern float startFadeLevel;    // alpha of the white start fade

enum { WALL_MENU_MAX_PANELS = 6 };

// Where each panel stands and what its four layers show. Panels with
// side -1 stand on the left wall (x = -30), +1 on the right.
struct WallMenuLayout {
    int count;
    int side[WALL_MENU_MAX_PANELS];
    float angle[WALL_MENU_MAX_PANELS]; // degrees about the viewing direction
    float baseHalfHeight;              // layers 0 and 1: y from +h to -h, z -40..40
    float labelHalfHeight;             // layers 2 and 3: y from +h to -h
    float labelLeftZ, labelRightZ;     // their z half-span on the left and on the right wall
    float stripHeight;                 // v height of panel k's strip in layers 2 and 3
    TextureId base, lit, label;        // layers 0 and 1, layer 2, layer 3
    float depth;                       // translation along z
    float baseAlpha = 0.5f;            // layer 0 before the pulse takes its share
    // The layers' tints; the lobby paints its menu in its own colours.
    RealColor baseColor = {1, 1, 1, 1};     // layer 0 (its alpha is baseAlpha's)
    RealColor scrollColor = {1, 1, 10, 0.4f};
    RealColor litColor = {1, 1, 1, 1};      // layer 2 (its alpha follows the glow)
    float labelAlpha = -1;                  // layer 3 on every panel; below 0 it follows the hover
};

// The four-panel form of the multiplayer and options menus: two panels on
// each wall, labels in quarter strips of `label` and `lit`.
WallMenuLayout fourPanelMenuLayout(TextureId lit, TextureId label, float depth);
// The six-panel form of the main menu and the online lobby: three panels on
// each wall, labels in strips of 5/32 of their textures.
WallMenuLayout sixPanelMenuLayout(TextureId lit, TextureId label, float depth);

// Draws the panels; `hovered` -1 for none. The backdrop form behind an open
// page leaves layer 2 out and shows layer 3 at `backdropLabelAlpha`.
void drawWallPanels(const WallMenuLayout& layout, int hovered, bool backdrop, float backdropLabelAlpha);
// The glow (while hovering), the pulse and the scroll, once a frame.
void stepWallMenuAnimation();
// One frame of a menu's glide in after entry: the offset eases toward
// -1650 (the distance covered, `speed`, eases toward 250) and the glide
// ends there.
void stepMenuSlide(float& offset, float& speed, int& active);
// The glow alone, for a backdrop that leaves the pulse and the scroll as
// the previous screen left them.
void stepMenuHoverGlow();
// Sets the hover state for the panel under the cursor (-1 none).
void setMenuHover(int hovered);

void drawStartFade(); // the launch overlay drawGameConnectScreen is a mode handler
