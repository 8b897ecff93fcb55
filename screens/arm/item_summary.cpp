// Display copies of the slot items and the shown candidate, with their
// snapshot pictures.
#include "screens/arm/arm_screen.h"

#include "control/console.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>

ItemSummary itemSummaries[ITEM_SUMMARY_COUNT];
// The seven initialisers must keep pace with ITEM_SUMMARY_COUNT: an entry without its own would
// start at 0 instead of -1.
TextureId itemSnapshots[ITEM_SUMMARY_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
int armSnapshotReload;

// The shown name is the last part of the record's path.
static void copyItemName(char* to, const char* name)
{
    // A name without a separator is kept whole, and one that ends in a separator gives an empty
    // text.
    const char* last = name;
    for (const char* c = name; *c; c++)
        if (*c == '\\' || *c == '/')
            last = c + 1;
    snprintf(to, ARM_NAME_SIZE, "%s", last);
}

void fillItemSummary(ItemSummary& s, const ActorItemInfo* item)
{
    // The reset comes first, so that nothing of the item shown before survives in a summary that
    // is filled only in part.
    s = ItemSummary();
    if (!item) {
        s.values[0] = -1;
        return;
    }
    copyItemName(s.name, item->name);
    float* v = s.values;
    v[0] = item->itemClass;
    v[1] = item->ammoKind;
    v[2] = item->ammoPerShot;
    v[3] = item->roundsPerBurst;
    v[4] = item->damageMode;
    v[5] = item->damage;
    // Stored numbers are scaled for display here and nowhere later: a range of 2500 becomes 25, a
    // scatter of 15 becomes 1.5.
    v[6] = item->range * 0.01f;
    v[7] = item->projectileSpeed * 0.01f;
    v[8] = item->scatter * 0.1f;
    v[9] = item->flashSize * 0.01f;
    v[10] = item->splashRadius * 0.01f;
    v[11] = item->projectileParameter;
    v[12] = item->burstInterval * 1000;
    v[13] = item->homing * 0.1f;
    v[14] = item->lockFactor * 1000;
    v[15] = item->weight;
}

static const ActorItemInfo* itemRecord(int item)
{
    // A negative index from the check becomes a null record, which fillItemSummary turns into the
    // empty summary.
    item = checkedItemIndex(item);
    return item < 0 ? nullptr : &consolePtr->stage.itemInfos[item];
}

void loadWeaponSlotInfo(int slot, int item)
{
    fillItemSummary(itemSummaries[slot], itemRecord(item));
}

void loadSelectedWeaponInfo(int item)
{
    fillItemSummary(itemSummaries[ITEM_CANDIDATE], itemRecord(item));
}

void loadItemSnapshot(int index)
{
    const char* name = itemSummaries[index].name;
    // The name comes from the summary, so the summary must be filled first. On this early return
    // the picture id stays as it was.
    if (strlen(name) <= 1 || !textureManagerPtr)
        return;
    char path[ARM_NAME_SIZE + 32];
    snprintf(path, sizeof(path), "Actor/item/%s/snapshot", name);
    itemSnapshots[index] = textureManagerPtr->getIdBy(path, 0, nullptr);
}

void loadSlotSummaries()
{
    for (int slot = 0; slot < ARM_SLOTS; slot++)
        loadWeaponSlotInfo(slot, armWeapons[armWeaponIndex(slot)]);
}
