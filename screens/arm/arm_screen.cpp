// The design screen's frame: the flight, the panel opening, the model build
// behind its notice, then the open tab.
#include "screens/arm/arm_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/panel_drawing.h"
#include "screens/screen_modes.h"
#include "shell/message_table.h"
#include "shell/panel_opening.h"
#include "shell/tunnel.h"

#include <GL/gl.h>

// The order of the table settles ties: with W and L both pressed on the parts tab, only W's action
// runs, as its row comes first. The rows hold addresses of key variables, so a constant table
// still reads their current values on each call.
void runArmKeyTable(const ArmKeyAction* table, int count)
{
    for (int i = 0; i < count; i++)
        if (isKeyPressed(*table[i].key)) {
            table[i].action();
            return;
        }
}

void drawArmLoadNotice()
{
    setProjection(PROJECTION_ORTHO);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setColor(&primitiveColor, 0.2f, 0.2f, 0.7f, 0.7f);
    drawRect(100, 200, 540, 280, 1);
    setTextColor(1, 1, 0, 1);
    drawTextCentred(105, 220, 535, messageTable[297]);
    drawTextCentred(105, 244, 535, messageTable[298]);
}

static void drawEntryBackdrop()
{
    if (armEntryMode == 1)
        drawArmBackdrop();
    else if (armEntryMode == 3)
        drawArmBackdropOnline();
}

static void drawOpenTab()
{
    drawArmPreview();
    drawArmTabs();
    drawArmPanel();
}

void drawArmScreen()
{
    if (armShowTunnel && armEntryMode != 2)
        drawInterfaceBackground();
    if (armPhase != ARM_OPEN)
        drawEntryBackdrop();
    updateArmCamera();
    // The phase is read again here, not remembered from above, so a change made during the camera
    // update counts in this same frame.
    if (armPhase != ARM_OPEN)
        return;
    // While the panel opens, nothing below runs: the model build and the tab both wait for the
    // animation, and armInputOpen holds back input for the same time.
    if (panelAnimating) {
        const ScreenRect& f = armPanelRect;
        drawPanelOpening(f.left, f.top, f.right, f.bottom);
        return;
    }
    // The build takes two passes. The first draws the notice at the end of this function and sets
    // armLoadNoticeShown; the next finds the flag set and builds. Without the flag the build would
    // start before the notice had ever been drawn.
    if (armLoadNoticeShown && !armModelReady[0])
        buildDesignModel();
    if (!armLeaving) {
        tweenArmCamera();
        applyArmPerspective();
        drawSpiralFloor();
    }
    if (armTab == 0)
        return;
    drawOpenTab();
    // The weight line compares against totals read from the preview actor, so the notice takes its
    // place until the model is ready.
    if (armModelReady[0]) {
        drawWeightLine();
    } else {
        drawArmLoadNotice();
        armLoadNoticeShown = 1;
    }
}

// Both keys and mouse pass through this test, so no tab handler runs during a flight or while the
// panel is opening.
static bool armInputOpen()
{
    return armPhase == ARM_OPEN && !panelAnimating;
}

void handleArmKeys()
{
    if (!armInputOpen())
        return;
    switch (armTab) {
    case ARM_TAB_PARTS: handlePartsKeys(); break;
    case ARM_TAB_WEAPONS: handleWeaponKeys(); break;
    case ARM_TAB_PAINT: handlePaintKeys(); break;
    default: break;
    }
}

void handleArmMouse()
{
    if (!armInputOpen())
        return;
    switch (armTab) {
    case ARM_TAB_PARTS: handlePartsMouse(); break;
    case ARM_TAB_WEAPONS: handleWeaponMouse(); break;
    case ARM_TAB_PAINT: handlePaintMouse(); break;
    default: break;
    }
}
