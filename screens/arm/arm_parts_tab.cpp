/*
 * Turns clicks and key presses on the parts tab into edits of the working design. A hit from
 * hitTestPartsPanel, or the first pressed key of partsKeys, selects a part kind, steps the index
 * chosen for that kind, switches tab, toggles the turntable or closes the screen. Stepping only
 * writes armParts and raises armPartsChanged; drawPartsPreview later passes the selected kind's
 * part to the Console and clears the flag.
 */
#include "screens/arm/arm_screen.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_sound.h"

void openPartsTab()
{
    armTab = ARM_TAB_PARTS;
}

// Direction 1 steps down and any other value steps up, wrapping over 0..armPartMax with both ends
// included. With armPartMax at 9, index 0 stepped down becomes -1 and then 9, and index 9 stepped
// up becomes 10 and then 0.
void cyclePartBy(int kind, int direction)
{
    if (kind < 0 || kind >= ARM_PART_KINDS)
        return;
    int& part = armParts[kind];
    part += direction == 1 ? -1 : 1;
    if (part < 0)
        part = armPartMax;
    if (part > armPartMax)
        part = 0;
    // The preview pushes only the part whose kind is armPartKind, so the kind stepped here must be
    // the selected one, as it is in cycleSelectedPart.
    armPartsChanged = 1;
}

static void choosePartKind(int kind)
{
    if (kind == armPartKind)
        return;
    playInterfaceSound(2);
    armPartKind = kind;
}

static void cycleSelectedPart(int direction)
{
    if (armPartKind == ARM_SUMMARY_KIND)
        return;
    playInterfaceSound(8);
    cyclePartBy(armPartKind, direction);
}

void toggleArmTurntable()
{
    playInterfaceSound(2);
    armAutoRotate = 1 - armAutoRotate;
}

void finishArmDesign(int accept, int sound)
{
    playInterfaceSound(sound);
    leaveArmScreen(accept);
}

void handlePartsMouse()
{
    if (!leftClicked)
        return;
    int hit = hitTestPartsPanel(mouseX, mouseY);
    // Hits 6..11 become kinds 0..5, so hit 11 selects ARM_SUMMARY_KIND.
    if (hit >= 6 && hit <= 11) {
        choosePartKind(hit - 6);
        return;
    }
    switch (hit) {
    case 1: playInterfaceSound(2); openWeaponTab(); break;
    case 2: playInterfaceSound(2); openPaintTab(); break;
    case 3: finishArmDesign(1, 0); break;
    case 4: finishArmDesign(0, 0); break;
    case 14: cycleSelectedPart(1); break;
    case 15: cycleSelectedPart(2); break;
    case 16: toggleArmTurntable(); break;
    default: break;
    }
}

// Up adds 5 instead of subtracting 1 to keep the remainder from going negative: from kind 0 it
// gives 5, the summary, and from 3 it gives 8 % 6 = 2.
static const ArmKeyAction partsKeys[] = {
    {&keyW, [] { playInterfaceSound(2); openWeaponTab(); }},
    {&keyL, [] { playInterfaceSound(2); openPaintTab(); }},
    {&keyR, toggleArmTurntable},
    {&keyH, [] { choosePartKind(0); }},
    {&keyE, [] { choosePartKind(1); }},
    {&keyS, [] { choosePartKind(2); }},
    {&keyG, [] { choosePartKind(3); }},
    {&keyB, [] { choosePartKind(4); }},
    {&keyA, [] { playInterfaceSound(2); armPartKind = ARM_SUMMARY_KIND; }},
    {&keyUp, [] { playInterfaceSound(2); armPartKind = (armPartKind + 5) % 6; }},
    {&keyDown, [] { playInterfaceSound(2); armPartKind = (armPartKind + 1) % 6; }},
    {&keyLeft, [] { cycleSelectedPart(1); }},
    {&keyRight, [] { cycleSelectedPart(2); }},
    {&keyO, [] { finishArmDesign(1, 0); }},
    {&keyC, [] { finishArmDesign(0, 0); }},
    {&keyEscape, [] { finishArmDesign(0, 0); }},
};

void handlePartsKeys()
{
    runArmKeyTable(partsKeys, sizeof(partsKeys) / sizeof(partsKeys[0]));
}
