#pragma once

// The main menu (interface mode 300): six wall panels, the replay hint and
// the replay list.
enum { MAIN_MENU_ITEMS = 6 };

extern float mainMenuSlideOffset; // -300 at entry, glides to -550
extern float autoPlayIdleTime;    // frame units since the cursor left the items
extern float autoPlayHintAlpha, autoPlayHintStep;

void drawMainMenu();
struct WallMenuLayout;
// The six panels at a depth: their places and textures, and their drawing
// with the given one hovered (-1 none).
WallMenuLayout mainMenuLayout(float depth);
void drawMainMenuPanels(int hovered, float depth);
// The hint's fade, once a frame while nothing is hovered.
void stepAutoPlayHint();
