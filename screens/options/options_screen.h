#pragma once

#include "foundation/image/texture_manager.h"
#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"
#include "shell/settings.h"

// The options (interface mode 600): a 3D menu of four items, each but the
// last flying the camera to a 2D page that edits a working copy of its
// settings record.

enum { OPTIONS_SOUND = 0, OPTIONS_GRAPHIC = 1, OPTIONS_KEYS = 2, OPTIONS_MENU = 666 };
enum { PAGE_FLYING_BACK = 0, PAGE_FLYING_IN = 1, PAGE_OPEN = 2 };
enum { KEY_TAB_COUNT = 4, KEY_ROW_COUNT = 11, MOUSE_TAB = 3 };
enum { SOUND_RECT_COUNT = 10, GRAPHIC_RECT_COUNT = 9, KEY_RECT_COUNT = 18, MOUSE_RECT_COUNT = 3 };
enum { KEY_FIRST_ROW_RECT = 7 };

extern int optionsPage;      // OPTIONS_MENU or the open page
extern int optionsPageState; // PAGE_FLYING_IN, PAGE_OPEN or PAGE_FLYING_BACK
extern int keyPageTab;           // 0 movement, 1 weapons, 2 communication and game, 3 mouse
extern int keyPageRow;           // -1 none
extern int keyPageCapturing;     // the next key or click becomes a binding

extern SoundSettings workingSound;
extern GraphicSettings workingGraphic;
extern KeyBindings workingKeys;

extern float blinkCount;     // frame units the pressed -/+ button stays down
extern int blinkButton;      // its rectangle, -1 none
extern int menuSlideOn;
extern float menuSlideTravelled;
extern float optionsMenuDepth; // -1400 at entry, slides to -1650
extern int crosshairLoaded;  // the crosshair of the preview, -1 forces a load
extern TextureId crosshairTexture;
extern float optionsPanelAlpha;
extern RealColor optionsHighlightColor, optionsNormalColor;

extern ScreenRect soundFrame, graphicFrame, keyFrame;
extern ScreenRect soundRects[SOUND_RECT_COUNT];
extern ScreenRect graphicRects[GRAPHIC_RECT_COUNT];
extern ScreenRect keyRects[KEY_RECT_COUNT];
extern ScreenRect mouseRects[MOUSE_RECT_COUNT];
extern char graphicValueLabels[6][20]; // message lines 431..436

// Copies the page's settings into its working copy and starts the flight.
void openOptionsPage(int page);
// Starts the flight back without saving: what the page previewed is undone.
void cancelOptionsPage();
// Starts the flight back after the page's OK.
void closeOptionsPage();
// A volume or sensitivity bar clicked at `offset` pixels from its left edge.
int barValue(int offset, float scale);
// The -/+ pair and bar at rectangles minus, minus + 1 and minus + 2: one
// step or a set value, the blink of the pressed button. Returns true when
// the value changed.
bool stepBarControl(int hit, int minus, const ScreenRect& bar, float scale, int32_t& value);

void handleSoundPageMouse();
void handleSoundPageKeys();
void drawSoundPage();
void handleGraphicPageMouse();
void handleGraphicPageKeys();
void drawGraphicPage();
void handleKeyPageMouse();
void handleKeyPageKeys();
void drawKeyPage();
