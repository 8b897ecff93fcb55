/*
 * Holds the state the options share and moves between the menu and its pages. Entering lays out
 * the rectangles and camera goals, which input and drawing rely on, so it has to come first.
 * Opening a page copies the live settings to working copies and starts a flight; the drawing code
 * moves the camera and marks the page open on arrival. Closing starts the flight back, and the
 * page stays current until that ends. Input goes to the menu or to the current page, and a page
 * ignores it while flying or unfolding.
 */
#include "screens/options/options_screen.h"

#include "foundation/platform/cd_audio.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/menu_region.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/camera_goals.h"
#include "screens/screen_modes.h"
#include "shell/interface_mode.h"
#include "shell/interface_sound.h"
#include "shell/menu_regions.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <cmath>
#include <cstdio>

int optionsPage = OPTIONS_MENU;
// The menu uses PAGE_OPEN too, meaning that the camera is at rest.
int optionsPageState = PAGE_OPEN;
int keyPageTab;
int keyPageRow = -1;
int keyPageCapturing;
SoundSettings workingSound;
GraphicSettings workingGraphic;
KeyBindings workingKeys;
float blinkCount;
int blinkButton = -1;
int menuSlideOn;
float menuSlideTravelled;
float optionsMenuDepth = -1400;
int crosshairLoaded = -1;
TextureId crosshairTexture = -1;
float optionsPanelAlpha;
RealColor optionsHighlightColor, optionsNormalColor;
ScreenRect soundFrame, graphicFrame, keyFrame;
ScreenRect soundRects[SOUND_RECT_COUNT];
ScreenRect graphicRects[GRAPHIC_RECT_COUNT];
ScreenRect keyRects[KEY_RECT_COUNT];
ScreenRect mouseRects[MOUSE_RECT_COUNT];
char graphicValueLabels[6][20];

// What the open page previewed on the running program, put back when the
// page closes without saving.
static int tnlAtOpening;

// The order is what the sound page's handlers count on: 0 to 2 are -, + and bar of the effect
// volume, 3 to 5 those of the music volume, 6 and 7 the switches, 8 and 9 the buttons. Each bar is
// 256 pixels wide, which the page's volume scale depends on.
static void setSoundRects()
{
    const ScreenRect& f = soundFrame;
    int l = f.left, t = f.top;
    for (int k = 0; k < 2; k++) {
        int y = t + 80 + 60 * k;
        setRect(l + 80, y, l + 143, y + 32, &soundRects[3 * k]);
        setRect(l + 401, y, l + 464, y + 32, &soundRects[3 * k + 1]);
        setRect(l + 144, y, l + 400, y + 32, &soundRects[3 * k + 2]);
        setRect(l + 116, t + 188 + 40 * k, l + 430, t + 220 + 40 * k, &soundRects[6 + k]);
        setRect(l + 144 + 140 * k, t + 275, l + 264 + 140 * k, t + 307, &soundRects[8 + k]);
    }
}

// Seven rows come first, 32 pixels high with gaps of 8, then two buttons at 7 and 8.
static void setGraphicRects()
{
    const ScreenRect& f = graphicFrame;
    for (int k = 0; k < 7; k++)
        setRect(f.left + 10, f.top + 60 + 40 * k, f.left + 390, f.top + 92 + 40 * k, &graphicRects[k]);
    for (int k = 0; k < 2; k++)
        setRect(f.left + 100 + 140 * k, f.bottom - 64, f.left + 220 + 140 * k, f.bottom - 32, &graphicRects[7 + k]);
}

// The tabs take 0 to 3, the buttons 4 to 6 and the rows 7 to 17. The three mouse rectangles
// overlap row 2 of the list and are kept in an array of their own, tested after the row is known.
static void setKeyRects()
{
    const ScreenRect& f = keyFrame;
    for (int k = 0; k < 4; k++)
        setRect(f.left + 70 + 120 * k, f.top + 16, f.left + 170 + 120 * k, f.top + 36, &keyRects[k]);
    for (int k = 0; k < 3; k++)
        setRect(f.left + 80 + 140 * k, f.bottom - 48, f.left + 200 + 140 * k, f.bottom - 16, &keyRects[4 + k]);
    for (int k = 0; k < KEY_ROW_COUNT; k++)
        setRect(f.left + 48, f.top + 89 + 24 * k, f.right - 24, f.top + 112 + 24 * k, &keyRects[KEY_FIRST_ROW_RECT + k]);
    setRect(f.left + 200, f.top + 136, f.left + 264, f.top + 160, &mouseRects[0]);
    setRect(f.left + 464, f.top + 136, f.left + 528, f.top + 160, &mouseRects[1]);
    setRect(f.left + 264, f.top + 136, f.left + 464, f.top + 160, &mouseRects[2]);
}

// Sound and graphic on the left wall, keys and back on the right.
static void setCameraGoals()
{
    // The goals are indexed by menu item. The targets' distance of 70 from the middle is tied to
    // the arrival test of the camera flight, which waits for more than 69.9.
    enum { OPTION_PANELS = 4 };
    static const float eyeX[OPTION_PANELS] = {35, 35, -35, -35};
    static const float targetX[OPTION_PANELS] = {-70, -70, 70, 70};
    static const float targetY[OPTION_PANELS] = {35, -35, 35, -35};
    float z = interfaceCameraTarget[2];
    for (int k = 0; k < OPTION_PANELS; k++) {
        setPoint(cameraEyeGoal[k], eyeX[k], 0, z);
        setPoint(cameraTargetGoal[k], targetX[k], targetY[k], z);
    }
    // The place where the camera stands at entry is where each flight back ends.
    copyPoint(cameraEyeHome, interfaceCameraEye);
    copyPoint(cameraTargetHome, interfaceCameraTarget);
}

void enterOptionsScreen()
{
    optionsPage = OPTIONS_MENU;
    optionsMenuDepth = -1400;
    menuSlideTravelled = 0;
    menuSlideOn = 1;
    optionsPageState = PAGE_OPEN;
    // The frames have to be set before the three calls below, which derive their rectangles from
    // them.
    setRect(50, 60, 590, 420, &soundFrame);
    setRect(100, 30, 540, 450, &graphicFrame);
    setRect(40, 40, 590, 450, &keyFrame);
    setSoundRects();
    setGraphicRects();
    setKeyRects();
    setCameraGoals();
    optionsHighlightColor = {0, 1, 1, 1};
    optionsNormalColor = {0, 0.6f, 0.6f, 1};
    // At most 19 characters are copied, which leaves room for the terminator in the 20 byte
    // labels.
    for (int i = 0; i < 6; i++)
        snprintf(graphicValueLabels[i], sizeof(graphicValueLabels[i]), "%.19s", messageLine(431 + i));
}

// page must be 0, 1 or 2, as it also picks the camera goal. All three records are copied,
// whichever page opens.
void openOptionsPage(int page)
{
    workingSound = soundSettings;
    workingGraphic = graphicSettings;
    workingKeys = keyBindings;
    // Kept apart from the settings so that cancelling can restore the running state.
    tnlAtOpening = hardwareTnLActive;
    optionsPage = page;
    optionsPageState = PAGE_FLYING_IN;
    optionsPanelAlpha = 0.7f;
    blinkCount = 0;
    blinkButton = -1;
    // A page can be picked while the menu is still sliding in; this ends the slide at its final
    // depth, so the backdrop does not stop halfway.
    menuSlideOn = 0;
    optionsMenuDepth = -1650;
    if (page == OPTIONS_KEYS) {
        keyPageTab = 0;
        keyPageRow = -1;
        keyPageCapturing = 0;
        // Forces the preview's texture to be looked up again at the first draw.
        crosshairLoaded = -1;
    }
}

// optionsPage is left alone, since the flight and the backdrop still need it; the menu becomes
// current when the camera lands.
void closeOptionsPage()
{
    optionsPageState = PAGE_FLYING_BACK;
}

void cancelOptionsPage()
{
    hardwareTnLActive = tnlAtOpening;
    setCDLineVolumeBy(soundSettings.musicVolume);
    closeOptionsPage();
}

// An offset of 0 gives 1, so a click on the bar's left edge does not reach 0; the - button does.
// At a scale of 0.5, offset 199 gives 1 + 99 = 100.
int barValue(int offset, float scale)
{
    int value = 1 + (int)floorf(offset * scale);
    return value > 100 ? 100 : value;
}

bool stepBarControl(int hit, int minus, const ScreenRect& bar, float scale, int32_t& value)
{
    int before = value;
    // At 0 the - button and at 100 the + button match no branch, so they return false and do not
    // blink.
    if (hit == minus && value > 0) {
        value--;
    } else if (hit == minus + 1 && value < 100) {
        value++;
    } else if (hit == minus + 2) {
        // A click on the bar sets the value without a blink, and reports false if it lands on the
        // value already set.
        value = barValue(mouseX - bar.left, scale);
        return value != before;
    } else {
        return false;
    }
    // Counted down as the page is drawn. The index is that of the page's own rectangles, so with
    // minus at 3 the + button is stored as 4.
    blinkCount = 5.0f;
    blinkButton = hit;
    return true;
}

static void leaveOptions()
{
    setTransition(TRANSITION_START_BACKWARD);
    nextInterfaceMode = 300;
    interfaceTicks = 0;
}

// Items 0 to 2 equal the page numbers and can be passed on directly; item 3 leaves the options,
// and -1, a click beside the items, does nothing.
static void chooseMenuItem(int item)
{
    if (item == 3) {
        leaveOptions();
    } else if (item >= 0) {
        playInterfaceSound(0);
        openOptionsPage(item);
    }
}

static int hoveredMenuItem()
{
    for (int i = 0; i < 4; i++)
        if (isPointInPolygon(mouseX, mouseY, &optionMenuRegions[i]))
            return i;
    return -1;
}

static void handleMenuMouse()
{
    if (leftClicked)
        chooseMenuItem(hoveredMenuItem());
    else if (rightClicked && tunnelDepth > 0)
        leaveOptions();
}

static void handleMenuKeys()
{
    if (isKeyPressed(keyEscape) && tunnelDepth >= 1)
        leaveOptions();
    else if (isKeyPressed(keyS))
        chooseMenuItem(OPTIONS_SOUND);
    else if (isKeyPressed(keyG))
        chooseMenuItem(OPTIONS_GRAPHIC);
    else if (isKeyPressed(keyC))
        chooseMenuItem(OPTIONS_KEYS);
    else if (isKeyPressed(keyX))
        leaveOptions();
}

// On arrival the page is marked open and its panel starts unfolding at the same moment, so both
// have to be checked.
static bool pageTakesInput()
{
    return optionsPageState == PAGE_OPEN && !panelAnimating;
}

void handleOptionsMouse()
{
    if (optionsPage == OPTIONS_MENU) {
        handleMenuMouse();
        return;
    }
    if (!pageTakesInput())
        return;
    // A right click cancels whichever page is open, except during a capture, where it has to reach
    // the key page to be bound.
    if (rightClicked && !(optionsPage == OPTIONS_KEYS && keyPageCapturing)) {
        cancelOptionsPage();
        return;
    }
    if (optionsPage == OPTIONS_SOUND)
        handleSoundPageMouse();
    else if (optionsPage == OPTIONS_GRAPHIC)
        handleGraphicPageMouse();
    else
        handleKeyPageMouse();
}

void handleOptionsKeys()
{
    if (optionsPage == OPTIONS_MENU) {
        handleMenuKeys();
        return;
    }
    if (!pageTakesInput())
        return;
    if (optionsPage == OPTIONS_SOUND)
        handleSoundPageKeys();
    else if (optionsPage == OPTIONS_GRAPHIC)
        handleGraphicPageKeys();
    else
        handleKeyPageKeys();
}
