/*
 * Turns clicks and keys on the paint tab into a selected layer or a new colour value. Both inputs
 * share the same helpers, and the rectangle numbers come from layoutPaintPanel. Slider clicks
 * write straight into the selected layer of the working colours and raise a flag to say that the
 * paint changed. The layer for the whole machine is a separate entry, which copyPaintAllToLayers
 * spreads over the parts.
 */
#include "screens/arm/arm_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_sound.h"

#include <cstring>

void openPaintTab()
{
    armTab = ARM_TAB_PAINT;
    armAutoRotate = 1;
    armPaintLayer = ARM_ALL_LAYER;
}

void copyChestPaintToAll()
{
    // Layer 1 is the chest, whose paint serves as the starting point for the whole machine.
    memcpy(armColors[ARM_ALL_LAYER], armColors[1], sizeof(PaintLayer));
}

void copyPaintAllToLayers()
{
    // Stops before the source layer, which must come after the part layers, so it is never copied
    // onto itself.
    for (int layer = 0; layer < ARM_ALL_LAYER; layer++)
        memcpy(armColors[layer], armColors[ARM_ALL_LAYER], sizeof(PaintLayer));
}

// The slider's centre is hue 0; values 1, 2, 4 and 5 run -1..1.
void setPaintValueBy(int value)
{
    // The slider rectangles span 182 to 28 from the right edge, which keeps t between about 0.02
    // and 0.99 for clicks.
    float t = (mouseX - (armPanelRect.right - 186)) / 160.0f;
    float& slot = armColors[armPaintLayer][value];
    if (value == 0 || value == 3) {
        // A quarter of the way gives -90, stored as 270, so hues stay from 0 up to 360. For the
        // other values three quarters gives 0.5.
        slot = 360 * t - 180;
        if (slot < 0)
            slot += 360;
    } else {
        slot = 2 * t - 1;
    }
    armPaintChanged = 1;
}

static void choosePaintLayer(int layer)
{
    // Choosing the current layer again makes no sound.
    if (layer == armPaintLayer)
        return;
    playInterfaceSound(2);
    armPaintLayer = layer;
}

static void chooseAllLayer()
{
    playInterfaceSound(2);
    armPaintLayer = ARM_ALL_LAYER;
    copyChestPaintToAll();
}

void handlePaintMouse()
{
    if (!leftClicked)
        return;
    int hit = hitTestPaintPanel(mouseX, mouseY);
    if (hit >= 5 && hit <= 9) {
        choosePaintLayer(hit - 5);
        return;
    }
    if (hit >= 11 && hit <= 16) {
        setPaintValueBy(hit - 11);
        return;
    }
    switch (hit) {
    case 0: playInterfaceSound(2); openPartsTab(); break;
    case 1: playInterfaceSound(2); openWeaponTab(); break;
    case 3: finishArmDesign(1, 2); break;
    case 4: finishArmDesign(0, 2); break;
    case 10:
        // Choosing it anew would overwrite the layer's edited colours with the chest's.
        if (armPaintLayer != ARM_ALL_LAYER)
            chooseAllLayer();
        break;
    case 17: toggleArmTurntable(); break;
    default: break;
    }
}

static const ArmKeyAction paintKeys[] = {
    {&keyO, [] { finishArmDesign(1, 0); }},
    {&keyC, [] { finishArmDesign(0, 0); }},
    {&keyP, [] { playInterfaceSound(2); openPartsTab(); }},
    {&keyW, [] { playInterfaceSound(2); openWeaponTab(); }},
    {&keyH, [] { choosePaintLayer(0); }},
    {&keyE, [] { choosePaintLayer(1); }},
    {&keyS, [] { choosePaintLayer(2); }},
    {&keyG, [] { choosePaintLayer(3); }},
    {&keyB, [] { choosePaintLayer(4); }},
    {&keyA, chooseAllLayer},
    {&keyR, toggleArmTurntable},
    {&keyUp, [] {
         // Up from the head wraps round to the whole machine and takes the chest's paint with it.
         if (armPaintLayer == 0) {
             chooseAllLayer();
             return;
         }
         playInterfaceSound(2);
         armPaintLayer--;
     }},
    {&keyDown, [] {
         playInterfaceSound(2);
         // Past the whole machine the selection returns to the head.
         armPaintLayer = armPaintLayer == ARM_ALL_LAYER ? 0 : armPaintLayer + 1;
     }},
    {&keyEscape, [] { finishArmDesign(0, 0); }},
};

void handlePaintKeys()
{
    // The length is taken from the table, so a new key needs only a new row.
    runArmKeyTable(paintKeys, sizeof(paintKeys) / sizeof(paintKeys[0]));
}
