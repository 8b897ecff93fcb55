// The statistics the design screen copies from the preview actor.
#include "screens/arm/arm_screen.h"

#include "control/console.h"
#include "foundation/text2d/text_renderer.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/message_table.h"
#include "shell/startup.h"

#include <cmath>
#include <cstdio>

ArmPartStats armPartStats;
ArmUnitTotals armUnitTotals;
float armPreviousWeight;

// The pointer refers to the Console's own stage array, so callers do not own it. It is null when
// playerSlot lies outside the actor array, and callers test for that.
Actor* previewActor()
{
    int slot = consolePtr->playerSlot;
    return slot >= 0 && slot < ACTOR_COUNT ? &consolePtr->stage.actors[slot] : nullptr;
}

ActorType* previewActorType()
{
    // Both indices are checked, the player's slot and then the actor's type, before the type table
    // is read.
    Actor* actor = previewActor();
    if (!actor || actor->type < 0 || actor->type >= ACTOR_TYPE_COUNT)
        return nullptr;
    return &consolePtr->stage.actorTypes[actor->type];
}

// A part index the table does not hold shows nothing.
template <typename Info> static const Info* partInfo(const Info* table, int count, int index)
{
    return index >= 0 && index < count ? &table[index] : nullptr;
}

// Slashes of a path read as dashes in the panel.
static void copyPartName(char* to, const char* name)
{
    // The buffer must hold ARM_NAME_SIZE bytes; a longer name is cut to 63 characters and the
    // terminator, which the loop below relies on to stop.
    snprintf(to, ARM_NAME_SIZE, "%s", name);
    for (char* c = to; *c; c++)
        if (*c == '\\' || *c == '/')
            *c = '-';
}

void loadSelectedPartStats()
{
    const ActorType* type = previewActorType();
    // Without a preview actor type the function leaves before the reset, so the earlier statistics
    // stay in place.
    if (!type)
        return;
    const Stage& s = consolePtr->stage;
    ArmPartStats& st = armPartStats;
    // Everything is cleared first because each block below is skipped when its part index is
    // outside the table. Such a part then shows an empty name and zeros, not the values of the
    // part before it.
    st = ArmPartStats();
    if (const ActorHeadInfo* h = partInfo(s.headInfos, s.headInfoCount, type->partIndex[0])) {
        copyPartName(st.names[0], h->name);
        st.head[0] = h->radarRange * 0.01f;
        st.head[1] = h->lockAngle * 0.1f;
        st.headRating = h->rating;
        st.head[2] = h->lockTime * 100;
        st.head[3] = h->lockHoldTime * 1000;
        st.weights[0] = h->weight;
    }
    if (const ActorChestInfo* c = partInfo(s.chestInfos, s.chestInfoCount, type->partIndex[1])) {
        copyPartName(st.names[1], c->name);
        // The chest's weight is not copied, so weights[1] keeps the 0 of the reset.
        st.chestCapacity = c->capacity;
        st.chestArmor = c->armor;
        st.chestShield = c->shield;
    }
    if (const ActorArmInfo* a = partInfo(s.armInfos, s.armInfoCount, type->partIndex[2])) {
        copyPartName(st.names[2], a->name);
        st.armRating = a->rating;
        for (int i = 0; i < 4; i++)
            st.armAmmo[i] = a->ammoCapacity[i];
        st.weights[2] = a->weight;
    }
    if (const ActorLegInfo* l = partInfo(s.legInfos, s.legInfoCount, type->partIndex[3])) {
        copyPartName(st.names[3], l->name);
        st.leg[0] = l->throttleRate;
        st.leg[1] = l->acceleration;
        // Bonuses are stored as fractions and shown in percent: 0.15 becomes 15.
        st.leg[2] = l->speedBonus * 100;
        st.leg[3] = l->boostForwardBonus * 100;
        st.leg[4] = l->boostStrafeBonus * 100;
        st.leg[5] = l->boostBackwardBonus * 100;
        st.weights[3] = l->weight;
    }
    if (const ActorBoosterInfo* b = partInfo(s.boosterInfos, s.boosterInfoCount, type->partIndex[4])) {
        copyPartName(st.names[4], b->name);
        st.boosterRating = b->thrustKind;
        st.booster[0] = b->boostDuration;
        st.booster[1] = b->boostRechargeTime;
        st.booster[2] = b->boostRechargeDelay;
        // The factor 0.036 turns the stored speed into km/h: 1000 becomes 36.
        st.booster[3] = b->speed * 0.036f;
        st.booster[4] = b->boostForward * 0.036f;
        // The sign is turned so that a negative backward speed shows as a positive figure: -1000
        // becomes 36.
        st.booster[5] = b->boostBackward * -0.036f;
        st.booster[6] = b->boostStrafe * 0.036f;
        st.weights[4] = b->weight;
    }
}

// Reads the statistics held by the actor, not the part tables, so it has to follow
// resetPlayerActorBy, as in pushChangedPart and showCandidate. Called before it, the totals would
// be those the actor had before the reset.
void loadUnitTotals()
{
    const Actor* actor = previewActor();
    if (!actor)
        return;
    const ActorStats& a = actor->stats;
    ArmUnitTotals& t = armUnitTotals;
    // The actor keeps the range squared, so the root comes before the scaling: 100000000 gives
    // 10000 and then 100.
    t.radarRange = sqrtf(a.radarRangeSquared) * 0.01f;
    t.headRating = a.headRating;
    t.maxArmor = a.maxArmor;
    t.maxShield = a.maxShield;
    t.armRating = a.armRating;
    for (int i = 0; i < 4; i++)
        t.maxAmmo[i] = a.maxAmmo[i];
    t.throttleRate = a.throttleRate;
    t.speed = a.maxSpeed * 0.036f;
    t.boostForward = a.boostForward;
    t.boostLeft = a.boostLeft;
    t.boostBackward = a.boostBackward;
    t.boostDuration = a.boostDuration;
    t.boostRechargeTime = a.boostRechargeTime;
    t.maxLoad = a.maxLoad;
}

// The chest carries the rest and adds nothing.
float armTotalWeight()
{
    const ArmPartStats& st = armPartStats;
    float total = st.weights[0] + st.weights[2] + st.weights[3] + st.weights[4];
    const Stage& stage = consolePtr->stage;
    for (int i = 0; i < ARM_SLOTS; i++) {
        // An empty slot comes back as a negative index and is skipped, which also keeps it from
        // indexing itemInfos.
        int item = checkedItemIndex(armWeapons[i]);
        if (item >= 0)
            total += stage.itemInfos[item].weight;
    }
    return total;
}

void drawWeightLine()
{
    const int top = armPanelRect.top;
    float total = armTotalWeight();
    armPreviousWeight = total;
    char text[32];
    setTextColor(1, 1, 0, 1);
    drawTextBySize(544, top, messageTable[299], 16);
    // Only a total above the limit turns red; an equal one stays green. The comparison uses the
    // unrounded values, so 1000.4 against 1000 is drawn in red although both figures read 1000.
    bool over = total > armUnitTotals.maxLoad;
    setTextColor(over ? 1 : 0, over ? 0 : 1, 0, 1);
    snprintf(text, sizeof(text), "%.0f", total);
    drawText(542, top + 16, text);
    setTextColor(1, 1, 1, 1);
    snprintf(text, sizeof(text), "/%.0f", armUnitTotals.maxLoad);
    drawText(584, top + 16, text);
}
