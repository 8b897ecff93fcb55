/*
 * Runs the graphics page of the options on workingGraphic, a copy that replaces graphicSettings
 * only when the player accepts. One number from 0 to 6 ties together a control's rectangle, its
 * setting and its label, and rectangles 7 and 8 are the OK and cancel buttons. Accepting writes
 * the config file, then either requests an exit, if a setting fixed at start-up differs, or closes
 * the page.
 */
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "screens/menus/hit_test.h"
#include "screens/menus/panel_drawing.h"
#include "screens/options/options_drawing.h"
#include "screens/options/options_screen.h"
#include "shell/config_file.h"
#include "shell/interface_sound.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/tunnel.h"

enum { GRAPHIC_OK = 7, GRAPHIC_CANCEL = 8, OFFERED_VIDEO_MODES = 5 };

static const char* const videoModeNames[OFFERED_VIDEO_MODES] = {"640 x 480", "800 x 600", "1024 x 768",
                                                                "1280 x 1024", "1600 x 1200"};

// k must be 0 to 6, as it is not checked. The order here has to match graphicRects and the labels
// from message 182 on.
static int32_t* graphicControl(int k)
{
    int32_t* controls[7] = {&workingGraphic.videoMode,       &workingGraphic.colorDepth, &workingGraphic.polygonDetail,
                            &workingGraphic.linearFiltering, &workingGraphic.mipMapping, &workingGraphic.viewFps,
                            &workingGraphic.hardwareTnL};
    return controls[k];
}

// These are fixed when the display and the textures are set up.
static bool needsRestart(const GraphicSettings& a, const GraphicSettings& b)
{
    // Polygon detail, the fps display and hardware TnL are not compared, so a change to these
    // alone just closes the page.
    return a.videoMode != b.videoMode || a.colorDepth != b.colorDepth || a.linearFiltering != b.linearFiltering ||
           a.mipMapping != b.mipMapping;
}

static void acceptGraphic()
{
    // Compared before the copy below, after which the two would be equal.
    bool restart = needsRestart(workingGraphic, graphicSettings);
    graphicSettings = workingGraphic;
    writeConfigFile();
    if (restart)
        requestExit(1);
    else
        closeOptionsPage();
}

static void cancelGraphic()
{
    playInterfaceSound(0);
    cancelOptionsPage();
}

static void changeControl(int k)
{
    int32_t* value = graphicControl(k);
    // The video mode steps from 0 to 4 and back to 0. A value outside the offered modes also goes
    // to 0, so from "512 x 384" a click leads to 640 x 480.
    if (k == 0) {
        *value = *value >= 0 && *value < OFFERED_VIDEO_MODES - 1 ? *value + 1 : 0;
        return;
    }
    *value = !*value;
    // This switch also flips the active flag at once, without waiting for the page to be accepted.
    if (k == 6)
        hardwareTnLActive = !hardwareTnLActive;
}

void handleGraphicPageMouse()
{
    if (!leftClicked)
        return;
    int hit = hitTestRects(graphicRects, GRAPHIC_RECT_COUNT, mouseX, mouseY);
    if (hit < 0)
        return;
    // Handled before the common sound, because cancelGraphic plays its own.
    if (hit == GRAPHIC_CANCEL) {
        cancelGraphic();
        return;
    }
    playInterfaceSound(2);
    if (hit == GRAPHIC_OK)
        acceptGraphic();
    else
        changeControl(hit);
}

void handleGraphicPageKeys()
{
    if (isKeyPressed(keyA)) {
        playInterfaceSound(2);
        acceptGraphic();
    } else if (isKeyPressed(keyC) || isKeyPressed(keyEscape)) {
        cancelGraphic();
    }
}

static const char* controlText(int k)
{
    int value = *graphicControl(k);
    // A mode outside the five offered ones is shown as 512 x 384.
    if (k == 0)
        return value >= 0 && value < OFFERED_VIDEO_MODES ? videoModeNames[value] : "512 x 384";
    // The labels lie in pairs, off before on: control 2 with value 0 reads entry 2, and control 5
    // switched on reads entry 2 * 2 + 1 = 5. Controls 3 to 6 share the last pair.
    int pair = k == 1 ? 0 : k == 2 ? 1 : 2; // depth 431/432, detail 433/434, switches 435/436
    return graphicValueLabels[pair * 2 + (value ? 1 : 0)];
}

void drawGraphicPage()
{
    drawOptionsFrame(graphicFrame, 181);
    for (int k = 0; k < 7; k++) {
        const ScreenRect& r = graphicRects[k];
        bool lit = cursorIn(r);
        // Labels run from message 182 to 188, followed by 189 and 190 for the buttons.
        drawOptionsLabel(r.left + 8, r.top + 12, messageLine(182 + k), lit);
        drawOptionsLabel(r.right - 110, r.top + 12, controlText(k), lit);
    }
    drawOptionsButton(graphicRects[GRAPHIC_OK], messageLine(189), false);
    drawOptionsButton(graphicRects[GRAPHIC_CANCEL], messageLine(190), false);
}
