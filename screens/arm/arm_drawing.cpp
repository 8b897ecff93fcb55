// The tab row, the buttons every tab shares and the parts and paint tabs'
// columns.
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/panel_drawing.h"
#include "shell/interface_skin.h"
#include "shell/message_table.h"
#include "shell/startup.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

static void useColor(const RealColor& c)
{
    setTextColor(c.r, c.g, c.b, c.a);
}

// A message line picked by a table value; a line the table lacks is empty.
const char* armMessageLine(int line)
{
    return line >= 0 && line < MESSAGE_LINE_COUNT ? messageTable[line] : "";
}

void drawLocalText(int x, int y, const char* text)
{
    // Language 2 uses a smaller text size, and drawLocalTextRight must use a character width that
    // suits it.
    drawTextBySize(x, y, text, language == 2 ? 5 : 8);
}

// The width is reckoned as a fixed step for each byte of the text: ten characters start 60 left of
// x in language 2 and 80 left of it otherwise.
void drawLocalTextRight(int x, int y, const char* text)
{
    int width = language == 2 ? 6 : 8;
    drawLocalText(x - width * (int)strlen(text), y, text);
}

void drawArmTabs()
{
    setProjection(PROJECTION_ORTHO);
    // The first three rectangles are laid out alike for every tab, so the parts tab's array serves
    // whichever tab is open.
    const ScreenRect* rects = partsPanelRects;
    for (int k = 0; k < 3; k++) {
        // Tabs count from 1 and rectangles from 0, so with armTab at 0 no tab is lit.
        bool active = armTab == k + 1;
        bindInterfaceSkin(active ? 0.8f : 0.4f);
        drawSkinButton(rects[k].left, rects[k].top, rects[k].right, rects[k].bottom, 1);
        glDisable(GL_TEXTURE_2D);
        useColor(active ? armSelectedColor : armNormalColor);
        // The button begins 8 above the panel's top edge, so the label sits 8 below the button's
        // own edge.
        drawTextCentred(rects[k].left, armPanelRect.top, rects[k].right, messageTable[271 + k]);
    }
}

// OK, Cancel and the turntable switch, alike on every tab.
static void drawCommonButtons(const ScreenRect* rects)
{
    const ScreenRect& f = armPanelRect;
    for (int k = 0; k < 2; k++) {
        // Entries 3 and 4 are OK and Cancel in each tab's array, so the pair can be drawn from
        // whichever array the caller passes.
        const ScreenRect& r = rects[3 + k];
        bool lit = cursorIn(r);
        bindInterfaceSkin(lit ? 1 : 0.4f);
        drawSkinButton(r.left, r.top, r.right, r.bottom, 0);
        glDisable(GL_TEXTURE_2D);
        useColor(lit ? armSelectedColor : armNormalColor);
        drawTextCentred(r.left, f.bottom - 24, r.right, messageTable[115 + k]);
    }
    bindInterfaceSkin(0.7f);
    // Placed from the panel and not from the array, because the switch has a different index on
    // each tab: 16, 14 and 17. The numbers must agree with the layout functions.
    drawSkinButton(f.right - 160, f.bottom - 32, f.right, f.bottom, 0);
    glDisable(GL_TEXTURE_2D);
    // Room for two full message lines, the space between them and the closing zero.
    char label[2 * MESSAGE_LINE_SIZE + 2];
    snprintf(label, sizeof(label), "%s %s", messageTable[287], messageTable[118 + (armAutoRotate ? 1 : 0)]);
    useColor(armSelectedColor);
    drawTextCentred(f.right - 160, f.bottom - 24, f.right, label);
}

// The six kind or layer bars with their labels and, once built, the part
// names under the first five.
static void drawKindColumn(int selected)
{
    const ScreenRect& f = armPanelRect;
    // These bars repeat the numbers of layoutKindColumn, so a change here needs the same change
    // there or clicks will miss the bars. Each is 44 high at a step of 48: bar 2 runs from 160 to
    // 204 below the panel's top.
    for (int k = 0; k < 6; k++) {
        bindInterfaceSkin(k == selected ? 0.8f : 0.4f);
        drawSkinBar(f.left + 16, f.top + 64 + 48 * k, f.left + 176, f.top + 108 + 48 * k, 0);
    }
    glDisable(GL_TEXTURE_2D);
    for (int k = 0; k < 5; k++) {
        useColor(k == selected ? armSelectedColor : armNormalColor);
        drawText(f.left + 24, f.top + 68 + 48 * k, messageTable[281 + k]);
        // The names come from armPartStats and are shown only after the design model has been
        // built; entering the screen clears this flag.
        if (armModelReady[0]) {
            useColor(armSelectedColor);
            drawTextSmall(f.left + 40, f.top + 84 + 48 * k, armPartStats.names[k]);
        }
    }
    useColor(selected == 5 ? armSelectedColor : armNormalColor);
    // The sixth bar starts at 64 + 48 * 5 = 304 and has no part name, so its single label sits
    // lower in the bar, at 317.
    drawTextCentred(f.left + 16, f.top + 317, f.left + 176, messageTable[286]);
}

static void drawPartNumberField()
{
    const ScreenRect* r = partsPanelRects;
    bindInterfaceSkin(1);
    drawSkinButton(r[13].left, r[13].top, r[13].right, r[13].bottom, 0);
    // The arrows on either side of the number field are entries 14 and 15, and light up while the
    // cursor is over them.
    drawSkinArrowLeft(r[14].left, r[14].top, r[14].right, r[14].bottom, cursorIn(r[14]) ? 1 : 0);
    drawSkinArrowRight(r[15].left, r[15].top, r[15].right, r[15].bottom - 2, cursorIn(r[15]) ? 1 : 0);
    glDisable(GL_TEXTURE_2D);
    useColor(armSelectedColor);
    drawTextCentred(r[13].left, armPanelRect.bottom - 24, r[13].right, messageTable[277]);
}

static void drawPartsPanel()
{
    drawKindColumn(armPartKind);
    drawPartNumberField();
    drawCommonButtons(partsPanelRects);
    drawPartStatsPanel();
}

void drawArmPanel()
{
    setProjection(PROJECTION_ORTHO);
    switch (armTab) {
    case ARM_TAB_PARTS: drawPartsPanel(); break;
    case ARM_TAB_WEAPONS: drawWeaponPanel(); drawCommonButtons(weaponPanelRects); break;
    // Paint layers follow the order of the part kinds, so the same column serves both, with the
    // layer as the selected bar.
    case ARM_TAB_PAINT: drawPaintPanel(); drawKindColumn(armPaintLayer); drawCommonButtons(paintPanelRects); break;
    default: break;
    }
}
