// Binding an actor's eight model units to its type's parts and items.
#include "world/actor_part_record.h"
#include "world/stage.h"

// Points into the actor and owns nothing; it keeps a unit together with the buffer and size that
// belong to it.
struct PartUnit {
    Unit* unit;
    uint8_t* memory;
    int size;
};

static PartUnit partUnitOf(Actor& actor, int part)
{
    switch (part) {
    case ACTOR_HEAD:
        return {&actor.headUnit, actor.headUnitMemory, HEAD_UNIT_MEMORY};
    case ACTOR_CHEST:
        return {&actor.chestUnit, actor.chestUnitMemory, CHEST_UNIT_MEMORY};
    case ACTOR_ARM:
        return {&actor.armUnit, actor.armUnitMemory, ARM_UNIT_MEMORY};
    case ACTOR_LEG:
        return {&actor.legUnit, actor.legUnitMemory, LEG_UNIT_MEMORY};
    default:
        return {&actor.boosterUnit, actor.boosterUnitMemory, BOOSTER_UNIT_MEMORY};
    }
}

// Lit by the world's light when drawn, so the units keep no colours.
static void loadUnitBy(Unit& unit, ShapeManager& shapes, SkeletonManager& skeletons, int partCount,
                       const UnitPartInfo* parts, int poseCount, const UnitPoseInfo* poses, uint8_t* memory,
                       int size)
{
    unit.loadFrom(&shapes, &skeletons, partCount, parts, poseCount, poses, 0, nullptr, nullptr, memory, size);
}

// A slot that is out of range or unused is ignored, but part must be a valid part number, since it
// indexes the type's arrays unchecked.
void Stage::bindPartUnitBy(int slot, int part)
{
    if (slot < 0 || slot >= ACTOR_COUNT || !actors[slot].inUse)
        return;
    Actor& actor = actors[slot];
    ActorType& type = actorTypes[actor.type];
    PartUnit target = partUnitOf(actor, part);
    int index = type.partIndex[part];
    // A negative index means the type has no such part. Freeing the unit keeps the model of an
    // earlier binding from staying on the actor.
    if (index < 0) {
        target.unit->free();
        return;
    }
    PartRecord record = partRecordOf(*this, part, index);
    loadUnitBy(*target.unit, type.partShapes[part], type.partSkeletons[part], record.partCount, record.parts,
               record.poseCount, record.poses, target.memory, target.size);
}

void Stage::bindHeadUnitBy(int slot)
{
    bindPartUnitBy(slot, ACTOR_HEAD);
}

void Stage::bindChestUnitBy(int slot)
{
    bindPartUnitBy(slot, ACTOR_CHEST);
}

void Stage::bindArmUnitBy(int slot)
{
    bindPartUnitBy(slot, ACTOR_ARM);
}

void Stage::bindLegUnitBy(int slot)
{
    bindPartUnitBy(slot, ACTOR_LEG);
}

void Stage::bindBoosterUnitBy(int slot)
{
    bindPartUnitBy(slot, ACTOR_BOOSTER);
}

// Slot 5 shows the item's shoulder model; slot 4 and the hands its first.
void Stage::bindItemUnitBy(int slot, int itemSlot, int variant)
{
    if (slot < 0 || slot >= ACTOR_COUNT || !actors[slot].inUse || itemSlot < 0 ||
        itemSlot >= ACTOR_ITEM_SLOT_COUNT || variant < 0 || variant >= ITEM_VARIANT_COUNT)
        return;
    Actor& actor = actors[slot];
    // Slots 0 to 3 share the one hand unit, so a hand slot is bound only while it is the current
    // one. With slot 0 in hand, a call for slot 2 does nothing, as it would replace the model
    // being held.
    bool inHand = itemSlot < 4;
    if (inHand && itemSlot != actor.currentSlot)
        return;
    Unit& unit = itemSlot == 5 ? actor.slot5Unit : itemSlot == 4 ? actor.slot4Unit : actor.handUnit;
    uint8_t* memory = itemSlot == 5 ? actor.slot5UnitMemory
                      : itemSlot == 4 ? actor.slot4UnitMemory
                                      : actor.handUnitMemory;
    int index = actorTypes[actor.type].itemIndex[itemSlot];
    if (index < 0) {
        // The unit is emptied rather than left with its old item, and an empty hand also has no
        // ammo kind.
        unit.free();
        if (inHand)
            actor.currentAmmoKind = -1;
        return;
    }
    const ActorItemInfo& item = itemInfos[index];
    const ItemModelSetInfo& models = itemSlot == 5 ? item.models5 : item.models;
    loadUnitBy(unit, actorShapes, actorSkeletons, models.partCount[variant], models.parts[variant],
               models.poseCount[variant], models.poses[variant], memory, ITEM_UNIT_MEMORY);
    // Slots 4 and 5 have units of their own and can be rebound while another item is in hand, so
    // they leave the ammo kind alone; switchActorItemBy sets it when one of them is taken up.
    if (inHand)
        actor.currentAmmoKind = item.ammoKind;
}
