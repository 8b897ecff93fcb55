/*
 * Selects a slot, steps through the items offered for it and fits them to the working design.
 * Hands and shoulders have separate candidate lists, and armCandidateIndex is a position in the
 * list of armWeaponSlot, so the index means nothing without the slot. A step moves the index,
 * showCandidate wraps it and loads the item's summary, and equipCandidate stores the item and
 * pushes the design if the model is ready. Mouse and keys use the same routines.
 */
#include "screens/arm/arm_screen.h"

#include "control/console.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "screens/input/input_dispatch.h"
#include "shell/interface_sound.h"
#include "shell/startup.h"

// Screen slots 0..3 are the hands (armWeapons [2..5]), 4 and 5 the
// shoulders (armWeapons [0] and [1]).
int armWeaponIndex(int slot)
{
    return slot < 4 ? slot + 2 : slot - 4;
}

static const int* slotCandidates(int slot, int* count)
{
    *count = slot < 4 ? handCandidateCount : shoulderCandidateCount;
    return slot < 4 ? handCandidates : shoulderCandidates;
}

static int firstPosition(const int* list, int count, int item)
{
    for (int i = 0; i < count; i++)
        if (list[i] == item)
            return i;
    // An item missing from the list gives position 0, so the caller gets the first candidate and
    // not an error value.
    return 0;
}

void openWeaponTab()
{
    armTab = ARM_TAB_WEAPONS;
    loadSlotSummaries();
    armCandidateIndex = firstPosition(handCandidates, handCandidateCount, armWeapons[2]);
    loadSelectedWeaponInfo(handCandidates[armCandidateIndex]);
    for (int i = 0; i < ITEM_SUMMARY_COUNT; i++)
        loadItemSnapshot(i);
    // selectWeaponSlot returns at once when the slot is already selected. Clearing the selection
    // makes the call below run in full even if slot 0 was selected when the tab was last open.
    armWeaponSlot = -1;
    selectWeaponSlot(0);
}

void selectWeaponSlot(int slot)
{
    if (slot == armWeaponSlot)
        return;
    playInterfaceSound(2);
    armWeaponSlot = slot;
    int count;
    const int* list = slotCandidates(slot, &count);
    // Searching from the end finds the last position of an item listed twice. If the item is not
    // listed, the index keeps its value from the previous slot, and showCandidate brings it into
    // the new list's range.
    for (int i = count - 1; i >= 0; i--)
        if (list[i] == armWeapons[armWeaponIndex(slot)]) {
            armCandidateIndex = i;
            break;
        }
    if (slot < 4 && armModelReady[0])
        consolePtr->stage.requestItemBy(consolePtr->playerSlot, slot);
    showCandidate();
}

void showCandidate()
{
    int count;
    const int* list = slotCandidates(armWeaponSlot, &count);
    // The index wraps at both ends: with 5 candidates, 5 becomes 0 and -1 becomes 4.
    if (armCandidateIndex >= count)
        armCandidateIndex = 0;
    if (armCandidateIndex < 0)
        armCandidateIndex = count - 1;
    loadSelectedWeaponInfo(list[armCandidateIndex]);
    loadItemSnapshot(ITEM_CANDIDATE);
    if (!armModelReady[0])
        return;
    // The actor is reset before its totals are read, so that loadUnitTotals copies the statistics
    // as they stand after the reset.
    consolePtr->resetPlayerActorBy(armWeaponSlot);
    loadUnitTotals();
}

void equipCandidate()
{
    int count;
    const int* list = slotCandidates(armWeaponSlot, &count);
    // The index must already be in range here; stepCandidate sees to that by calling showCandidate
    // first.
    armWeapons[armWeaponIndex(armWeaponSlot)] = list[armCandidateIndex];
    loadWeaponSlotInfo(armWeaponSlot, list[armCandidateIndex]);
    armSnapshotReload = 1;
    playInterfaceSound(8);
    if (armModelReady[0])
        pushArmDesign();
    int slot = armWeaponSlot;
    // The slot is selected afresh to refresh the candidate and the preview after the change;
    // without the -1 the call would return at once.
    armWeaponSlot = -1;
    selectWeaponSlot(slot);
}

static void stepCandidate(int step)
{
    if (armWeaponSlot < 0)
        return;
    // The index may leave the list by one here, and showCandidate wraps it before equipCandidate
    // reads the list. Stepping therefore fits the item at once, with no separate confirmation.
    armCandidateIndex += step;
    playInterfaceSound(8);
    showCandidate();
    equipCandidate();
}

// The parts tab with the first armed hand selected, so that the preview
// holds a weapon.
static void leaveForPartsTab()
{
    playInterfaceSound(2);
    // With all four hands empty the loop selects nothing and the current slot stays. The P key
    // skips this search and opens the parts tab directly.
    for (int slot = 0; slot < 4; slot++)
        if (itemSummaries[slot].values[0] != -1) {
            selectWeaponSlot(slot);
            break;
        }
    openPartsTab();
}

void handleWeaponMouse()
{
    if (!leftClicked)
        return;
    int hit = hitTestWeaponPanel(mouseX, mouseY);
    if (hit >= 6 && hit <= 11) {
        selectWeaponSlot(hit - 6);
        return;
    }
    switch (hit) {
    case 0: leaveForPartsTab(); break;
    case 2: playInterfaceSound(2); openPaintTab(); break;
    case 3: finishArmDesign(1, 0); break;
    case 4: finishArmDesign(0, 0); break;
    case 12: stepCandidate(-1); break;
    case 13: stepCandidate(1); break;
    case 14: toggleArmTurntable(); break;
    default: break;
    }
}

// Up adds 5 so that the remainder stays positive: slot 0 goes to 5 and slot 4 to 9 % 6 = 3, from
// the shoulders back to the hands.
static const ArmKeyAction weaponKeys[] = {
    {&keyEscape, [] { finishArmDesign(0, 0); }},
    {&keyO, [] { finishArmDesign(1, 0); }},
    {&keyC, [] { finishArmDesign(0, 0); }},
    {&keyP, [] { playInterfaceSound(2); openPartsTab(); }},
    {&keyL, [] { playInterfaceSound(2); openPaintTab(); }},
    {&keyR, toggleArmTurntable},
    {&key1, [] { selectWeaponSlot(0); }},
    {&key2, [] { selectWeaponSlot(1); }},
    {&key3, [] { selectWeaponSlot(2); }},
    {&key4, [] { selectWeaponSlot(3); }},
    {&key5, [] { selectWeaponSlot(4); }},
    {&key6, [] { selectWeaponSlot(5); }},
    {&keyRight, [] { stepCandidate(1); }},
    {&keyLeft, [] { stepCandidate(-1); }},
    {&keyUp, [] { selectWeaponSlot((armWeaponSlot + 5) % 6); }},
    {&keyDown, [] { selectWeaponSlot((armWeaponSlot + 1) % 6); }},
};

void handleWeaponKeys()
{
    runArmKeyTable(weaponKeys, sizeof(weaponKeys) / sizeof(weaponKeys[0]));
}
