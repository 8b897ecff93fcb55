// The order of an actor's frame, its life state and its clocks.
#include "foundation/math/truncation.h"
#include "world/actor_motion.h"
#include "world/stage.h"

void Stage::processActorBy(int slot, float dt)
{
    Actor& actor = actors[slot];
    if (actor.age > actor.expiry) {
        removeActorBy(slot);
        if (slot == viewActor)
            viewActor = -1;
        return;
    }
    bool drivenHere = isDrivenHere(slot);
    // Remote actors get no controls; computer actors get theirs below.
    if (!drivenHere || actor.aiMode != AI_CONTROLS)
        clearActorInputBy(slot);
    updateActorItemsBy(slot, dt);
    Unit& inHand = unitInHand(actor);
    actor.current = actor.next;
    if (drivenHere) {
        checkActorThreatBy(slot, dt);
        processActorControlBy(slot, dt);
    }
    applyActorCheatBy(slot);
    actor.pendingCheat = -1;

    float rampStep = updateVelocityBy(actor, dt, drivenHere);
    if (drivenHere && actor.lifeState == ACTOR_ACTIVE)
        driveActorBy(slot, rampStep);
    else
        followRemoteTargetBy(actor, dt);
    advanceFirePhaseBy(actor, dt);

    if (actor.hidden) {
        actor.expiry = actor.age + dt + 10;
    } else {
        switchActorItemBy(slot, dt);
        poseActorBy(slot, inHand);
        lockOnActorsBy(slot, dt);
        actor.fireStart = 0;
        fireActorItemBy(slot, dt);
        updateBoostEnergyBy(actor, dt);
        if (actor.lifeState == ACTOR_ACTIVE)
            runEnginesBy(slot, dt);
        updateLifeStateBy(slot, dt);
    }

    advanceActorClocksBy(actor, dt);
    actor.displacement = actor.next.position - actor.current.position;
    actor.remoteFresh = 0;
    if (drivenHere)
        actor.fullFlags = fullFlagsOf(actor);
}

// One firing animation per burst interval; an interval of none ends it.
void Stage::advanceFirePhaseBy(Actor& actor, float dt)
{
    const ActorItemInfo* item = itemInHand(actor);
    if (!(actor.current.firePhase > 0) || !item)
        return;
    float interval = item->burstInterval;
    actor.next.firePhase = interval > 0 ? actor.next.firePhase + dt / interval : 1;
    if (actor.next.firePhase >= 1)
        actor.next.firePhase = 0;
}

// A destroyed machine shows its wreck for two seconds, then is gone and is
// removed on the next frame. Actors that this machine drives stay while
// they are updated; a remote one lives on its messages.
void Stage::updateLifeStateBy(int slot, float dt)
{
    Actor& actor = actors[slot];
    if (actor.lifeState == ACTOR_ACTIVE && actor.armor < 1)
        destroyActorBy(slot);
    else if (isDrivenHere(slot) || actor.aiMode != AI_CONTROLS)
        actor.expiry = actor.age + dt + 10;
    if (actor.lifeState == ACTOR_DESTROYED) {
        if (actor.stateTime > 2.0f) {
            actor.lifeState = ACTOR_GONE;
            actor.stateTime = 0;
        }
    } else if (actor.lifeState == ACTOR_GONE) {
        actor.age = actor.expiry;
    }
    updateGlowBy(actor);
}

static void countDownBy(float& timer, float dt)
{
    if (timer > 0) {
        timer -= dt;
        if (timer < 0)
            timer = 0;
    }
}

void advanceActorClocksBy(Actor& actor, float dt)
{
    actor.age += dt;
    actor.stateTime += dt;
    actor.playFraction += dt;
    if (actor.playFraction > 1) {
        int whole = truncateToInt(actor.playFraction);
        actor.playSeconds += whole;
        actor.playFraction -= (float)whole;
    }
    countDownBy(actor.markerTime, dt);
    countDownBy(actor.hitFlash, dt);
    countDownBy(actor.targetLockTime, dt);
    actor.pickupTime -= dt;
}

// What a pick-up could still add.
int fullFlagsOf(const Actor& actor)
{
    const ActorStats& stats = actor.stats;
    int flags = 0;
    if (actor.armor >= stats.maxArmor)
        flags |= FULL_ARMOR;
    if (actor.armor >= stats.maxArmor + 100)
        flags |= FULL_ARMOR_EXTRA;
    if (actor.shield >= stats.maxShield)
        flags |= FULL_SHIELD;
    if (actor.shield >= stats.maxShield + 100)
        flags |= FULL_SHIELD_EXTRA;
    for (int kind = 0; kind < AMMO_KIND_COUNT; kind++)
        if (actor.ammo[kind] >= stats.maxAmmo[kind])
            flags |= FULL_AMMO << kind;
    return flags;
}
