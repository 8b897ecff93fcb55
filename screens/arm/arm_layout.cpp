/*
 * Lays out the clickable rectangles of the three tabs and finds the one under a point. A
 * rectangle's index is its meaning: 0 to 2 are the tabs, 3 and 4 OK and Cancel, and the rest
 * depend on the tab. The mouse handlers and the drawing code use the same numbers, so an index
 * cannot move here alone. The panel rectangle must be set before any layout runs.
 */
#include "screens/arm/arm_screen.h"

#include "screens/menus/hit_test.h"

#include <cstring>

ScreenRect partsPanelRects[ARM_TAB_RECTS], weaponPanelRects[ARM_TAB_RECTS], paintPanelRects[ARM_TAB_RECTS];

// Each count is the tab's highest index plus one, and ARM_TAB_RECTS must be no smaller than the
// largest.
enum { PARTS_RECTS = 17, WEAPON_RECTS = 15, PAINT_RECTS = 18 };

// The tab row and OK / Cancel every tab shares; the rest stay unset.
static void layoutCommon(ScreenRect* rects)
{
    const ScreenRect& f = armPanelRect;
    // Unused entries stay all zero, such as 5 and 12 of the parts tab, which keeps the other
    // numbers in place.
    memset(rects, 0, sizeof(ScreenRect) * ARM_TAB_RECTS);
    for (int k = 0; k < 3; k++)
        setRect(f.left + 16 + 100 * k, f.top - 8, f.left + 112 + 100 * k, f.top + 24, &rects[k]);
    for (int k = 0; k < 2; k++)
        setRect(f.left + 16 + 100 * k, f.bottom - 32, f.left + 112 + 100 * k, f.bottom, &rects[3 + k]);
}

// Fills six entries from `first` on: 6 to 11 on the parts tab, 5 to 10 on the paint tab.
static void layoutKindColumn(ScreenRect* rects, int first)
{
    const ScreenRect& f = armPanelRect;
    for (int k = 0; k < 6; k++)
        setRect(f.left + 16, f.top + 64 + 48 * k, f.left + 176, f.top + 108 + 48 * k, &rects[first + k]);
}

void layoutPartsPanel()
{
    const ScreenRect& f = armPanelRect;
    layoutCommon(partsPanelRects);
    layoutKindColumn(partsPanelRects, 6);
    // The number field and its two arrows touch edge to edge: 228 to 276, 276 to 372 and 372 to
    // 420 from the left.
    setRect(f.left + 276, f.bottom - 32, f.left + 372, f.bottom, &partsPanelRects[13]);
    setRect(f.left + 228, f.bottom - 28, f.left + 276, f.bottom - 4, &partsPanelRects[14]);
    setRect(f.left + 372, f.bottom - 28, f.left + 420, f.bottom - 4, &partsPanelRects[15]);
    setRect(f.right - 160, f.bottom - 32, f.right, f.bottom, &partsPanelRects[16]);
}

void layoutWeaponPanel()
{
    const ScreenRect& f = armPanelRect;
    layoutCommon(weaponPanelRects);
    for (int k = 0; k < 6; k++)
        setRect(f.left + 16, f.top + 40 + 63 * k, f.left + 160, f.top + 84 + 63 * k, &weaponPanelRects[6 + k]);
    setRect(f.right - 234, f.top + 354, f.right - 194, f.top + 386, &weaponPanelRects[12]);
    setRect(f.right - 34, f.top + 354, f.right + 6, f.top + 386, &weaponPanelRects[13]);
    setRect(f.right - 160, f.bottom - 32, f.right, f.bottom, &weaponPanelRects[14]);
}

void layoutPaintPanel()
{
    const ScreenRect& f = armPanelRect;
    layoutCommon(paintPanelRects);
    layoutKindColumn(paintPanelRects, 5);
    for (int k = 0; k < 3; k++) {
        // The sliders of both colour boxes get consecutive indices, 11 to 13 and 14 to 16, so the
        // index less 11 is the value's place in a PaintLayer. The second group lies 176 lower, as
        // the second box does.
        setRect(f.right - 182, f.top + 88 + 48 * k, f.right - 28, f.top + 108 + 48 * k, &paintPanelRects[11 + k]);
        setRect(f.right - 182, f.top + 264 + 48 * k, f.right - 28, f.top + 284 + 48 * k, &paintPanelRects[14 + k]);
    }
    setRect(f.right - 160, f.bottom - 32, f.right, f.bottom, &paintPanelRects[17]);
}

int hitTestPartsPanel(int x, int y)
{
    return hitTestRects(partsPanelRects, PARTS_RECTS, x, y);
}

int hitTestWeaponPanel(int x, int y)
{
    return hitTestRects(weaponPanelRects, WEAPON_RECTS, x, y);
}

int hitTestPaintPanel(int x, int y)
{
    return hitTestRects(paintPanelRects, PAINT_RECTS, x, y);
}
