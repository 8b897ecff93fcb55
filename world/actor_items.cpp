// The item in hand and the control block of an actor.
#include "world/stage.h"

static bool isSlot(int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT;
}

static bool isItemSlot(int itemSlot)
{
    return itemSlot >= 0 && itemSlot < ACTOR_ITEM_SLOT_COUNT;
}

void Stage::selectItemBy(int slot, int itemSlot)
{
    if (!isSlot(slot) || !isItemSlot(itemSlot))
        return;
    Actor& actor = actors[slot];
    if (itemSlot == actor.currentSlot)
        return;
    actor.currentSlot = itemSlot;
    if (itemSlot < 4)
        actor.handSlot = itemSlot;
    actor.currentItem = actorTypes[actor.type].itemIndex[itemSlot];
}

// The switch itself runs in the actor update.
void Stage::requestItemBy(int slot, int itemSlot)
{
    if (!isSlot(slot) || !isItemSlot(itemSlot))
        return;
    Actor& actor = actors[slot];
    if (itemSlot == actor.currentSlot || actorTypes[actor.type].itemIndex[itemSlot] < 0)
        return;
    actor.switching = 1;
    actor.pendingSlot = itemSlot;
}

// The first slot after (step 1) or before (step -1) the current one whose
// item has ammunition for a shot; the sixth candidate is the current slot.
void Stage::requestUsableItemBy(int slot, int step)
{
    if (!isSlot(slot))
        return;
    const Actor& actor = actors[slot];
    const ActorType& type = actorTypes[actor.type];
    int candidate = actor.currentSlot;
    for (int tries = 0; tries < ACTOR_ITEM_SLOT_COUNT; tries++) {
        candidate = (candidate + step + ACTOR_ITEM_SLOT_COUNT) % ACTOR_ITEM_SLOT_COUNT;
        int index = type.itemIndex[candidate];
        if (index < 0)
            continue;
        const ActorItemInfo& item = itemInfos[index];
        // An item of no ammunition kind fires without any.
        int kind = item.ammoKind;
        if (kind < 0 || actor.ammo[kind] >= item.ammoPerShot) {
            requestItemBy(slot, candidate);
            return;
        }
    }
}

void Stage::selectNextItem(int slot)
{
    requestUsableItemBy(slot, 1);
}

void Stage::selectPreviousItem(int slot)
{
    requestUsableItemBy(slot, -1);
}

void Stage::clearActorInputBy(int slot)
{
    if (!isSlot(slot))
        return;
    actors[slot].input = ActorInput{};
    actors[slot].input.itemRequest = -1;
}

void Stage::setActorInputBy(int slot, const ActorInput& input)
{
    if (isSlot(slot))
        actors[slot].input = input;
}
