// Actor slots: allocation, building an actor from its type and pilot,
// spawning, removal and the tracked, viewed and test-drive actors.
#include "world/stage.h"

#include "foundation/math/truncation.h"
#include "foundation/platform/bounded_text.h"

#include <cstdio>
#include <cstring>

// Equals 100000 / 3600, so a spawn speed of 36 becomes 1000 units per second.
static const float KMH_TO_UNITS = 27.777779f;

// The empty part of a slot a type has not been given yet: a machine of no
// weight, no armour and no speed.
static const ActorHeadInfo noHead = {};
static const ActorChestInfo noChest = {};
static const ActorArmInfo noArm = {};
static const ActorLegInfo noLeg = {};
static const ActorBoosterInfo noBooster = {};

// Only a negative index selects `none`; any other must lie inside the table. The result is a
// reference, so `none` has to outlive the call, as the static empty parts do.
template <class Info> static const Info& partOr(const Info* table, int index, const Info& none)
{
    return index >= 0 ? table[index] : none;
}

// None of the five pointers is ever null, which lets computeActorStatsBy dereference them without
// a test. They point into the stage's tables or at the static empty parts and copy nothing.
static ActorParts partsOf(const Stage& stage, const ActorType& type)
{
    const int32_t* index = type.partIndex;
    return {&partOr(stage.headInfos, index[ACTOR_HEAD], noHead),
            &partOr(stage.chestInfos, index[ACTOR_CHEST], noChest),
            &partOr(stage.armInfos, index[ACTOR_ARM], noArm), &partOr(stage.legInfos, index[ACTOR_LEG], noLeg),
            &partOr(stage.boosterInfos, index[ACTOR_BOOSTER], noBooster)};
}

// A type without a pilot (character -1) flies with all-zero stats.
static const int32_t* pilotStatsOf(int character)
{
    // An index past the table gives null as well. Null and a row of zeros have the same effect on
    // the statistics: each bonus is a factor of 1.
    return character >= 0 && character < CHARACTER_PROFILE_COUNT ? characterProfiles[character].stats : nullptr;
}

static bool isSlot(int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT;
}

// Needs the computed statistics, since the spawn speed is copied from them. spawnActorBy later
// replaces all of these values with those of its spawn record.
static void setComputerDefaults(Actor& actor)
{
    actor.spawnSpeed = actor.stats.maxSpeed;
    actor.aiTurnRate = 900;
    actor.aiAimError = 10;
    actor.aiStrafeRange = 1000;
    actor.aiHeightRange = 500;
    actor.aiStrafeInterval = 2.0f;
    actor.aiHeightInterval = 1.0f;
    actor.aiKeepDistance = 4000;
    actor.aiFirePause = 5.0f;
    actor.aiFireBurst = 1.0f;
}

// Current, next and remote state all start at the placement. A remote target left from the slot's
// previous user would otherwise draw the new machine towards it in followRemoteTargetBy. The goal
// is the actor's own position.
static void setMotionBy(Actor& actor, const ActorPlacement& placement)
{
    actor.current = ActorMotion{};
    actor.current.position = placement.position;
    actor.current.pitch = placement.pitch;
    actor.current.heading = placement.heading;
    actor.next = actor.current;
    actor.remoteTarget = ActorRemoteMotion{};
    actor.remoteTarget.position = placement.position;
    actor.remoteTarget.pitch = placement.pitch;
    actor.remoteTarget.heading = placement.heading;
    actor.aiGoal = placement.position;
    actor.aiPitch = placement.pitch;
    actor.aiHeading = placement.heading;
}

static void clearFiringAndMovement(Actor& actor)
{
    actor.remoteFresh = actor.fireStart = actor.burstRounds = 0;
    actor.burstTime = 0;
    for (int i = 0; i < WEAPON_RECORD_COUNT; i++) {
        actor.weaponRecords[i].active = actor.weaponRecords[i].newShot = 0;
        actor.weaponBullets[i] = -1;
    }
    actor.velocity = actor.displacement = Vec3{0, 0, 0};
    // The sphere used for moving and for the drawing distance. Two machines of this radius stop
    // 0.75 * (500 + 500) = 750 units apart in slideAlongActorsBy.
    actor.radius = 500;
    actor.talkState = actor.fullFlags = 0;
    actor.input = ActorInput{};
    // Item slots count from 0, so a cleared request needs -1 rather than the zero of the empty
    // input.
    actor.input.itemRequest = -1;
}

static void clearEquipmentState(Actor& actor, int itemVariant)
{
    actor.switching = 0;
    // Fully raised: a first-person item is shifted aside by (1 - raise) * 600 units, here none.
    actor.raise = 1.0f;
    actor.pendingSlot = 0;
    actor.itemVariant = itemVariant;
    actor.thrustSize = actor.soundTime = 0;
    actor.boostEnergy = actor.rechargeDelay = 1.0f;
    actor.boostExhausted = actor.boostLow = 0;
    actor.lastDamageMode = actor.lastAttacker = actor.pendingCheat = -1;
    actor.bigHead = 0;
    actor.glow = 0;
    actor.pickupText[0] = 0;
    actor.pickupTime = -10000;
}

static void clearScreenAndOrders(Actor& actor)
{
    memset(actor.screenPoint, 0, sizeof(actor.screenPoint));
    memset(actor.markerCorners, 0, sizeof(actor.markerCorners));
    actor.onScreen = 0;
    actor.viewCosine = actor.lockOnTime = actor.lockBlink = actor.markerTime = 0;
    actor.aiStatus = 0;
    actor.pathTrigger = actor.pathWayPoint = -1;
    actor.pathReverse = 0;
    actor.orderWait = 0;
    actor.orderWaitTrigger = -1;
    actor.invulnerable = 0;
    actor.orderFaceActor = actor.orderFaceTrigger = actor.orderFaceWayPoint = actor.orderFollowActor = -1;
    actor.target = -1;
    actor.targetCheckTime = actor.firePauseTime = actor.fireBurstTime = actor.strafeTime = actor.heightTime = 0;
    actor.wanderTime = 0;
    actor.pathSearchRadius = 3000;
    actor.hidden = actor.hitFlag = 0;
    actor.hitFlash = actor.targetLockTime = 0;
    actor.knockback = Vec3{0, 0, 0};
    actor.destroyed = 0;
    actor.stuckTime = 1.0f;
    actor.lastPathTrigger = -1;
    actor.stuckTravel = Vec3{0, 0, 0};
}

// Returns the slot, or -1 when slot or type is out of range. A slot already in use is not refused
// but built anew.
int Stage::allocActorBy(int slot, int id, int controller, const ActorPlacement& placement)
{
    if (!isSlot(slot) || placement.type < 0 || placement.type >= ACTOR_TYPE_COUNT)
        return -1;
    if (slot >= actorCount) {
        // Loops over the actors run up to actorCount and test inUse, so the skipped slots must be
        // marked unused. With a count of 2, taking slot 5 clears 2, 3 and 4 and makes the count 6.
        for (int free = actorCount; free < slot; free++)
            actors[free].inUse = 0;
        actorCount = slot + 1;
    }
    initActorBy(slot, id, controller, placement);
    return slot;
}

// The statistics group from `rank` on belongs to the player, not to one
// life, and is left as it is.
void Stage::initActorBy(int slot, int id, int controller, const ActorPlacement& placement)
{
    if (!isSlot(slot) || placement.type < 0 || placement.type >= ACTOR_TYPE_COUNT)
        return;
    Actor& actor = actors[slot];
    const ActorType& type = actorTypes[placement.type];
    // The statistics come first: the computer defaults read the top speed and resupplyActorBy
    // reads the armour, shield and ammunition limits.
    actor.stats = computeActorStatsBy(partsOf(*this, type), pilotStatsOf(type.character), rocketArena);
    setComputerDefaults(actor);

    copyBoundedText(actor.name, sizeof(actor.name), type.name);
    actor.present = 1;
    // A given id is kept and leaves the counter alone; a negative one draws the next number.
    actor.id = id >= 0 ? id : actorIdCounter++;
    // Must be set before the resupply below, which ignores a slot that is not in use.
    actor.inUse = 1;
    actor.type = placement.type;
    actor.controller = controller;
    actor.character = type.character;
    actor.team = type.team;
    actor.aiMode = placement.aiMode;
    actor.age = 0;
    actor.expiry = 1.0f;
    memset(actor.ammo, 0, sizeof(actor.ammo));
    actor.currentSlot = actor.handSlot = 0;
    actor.currentItem = type.itemIndex[0];
    resupplyActorBy(slot);

    actor.lifeState = ACTOR_ACTIVE;
    actor.stateTime = 0;
    setMotionBy(actor, placement);
    clearFiringAndMovement(actor);
    // The viewed actor gets variant 0, the others 1, judged by viewActor at this moment. The same
    // variant is handed to the item binding below.
    clearEquipmentState(actor, slot == viewActor ? 0 : 1);

    for (int part = 0; part < ACTOR_PART_COUNT; part++)
        bindPartUnitBy(slot, part);
    // Runs downwards so that slot 0, the current and hand slot set above, is bound last.
    for (int itemSlot = ACTOR_ITEM_SLOT_COUNT - 1; itemSlot >= 0; itemSlot--)
        bindItemUnitBy(slot, itemSlot, actor.itemVariant);

    clearScreenAndOrders(actor);
    teamChanged = 1;
}

// The count shrinks only when the last slot goes, and then past all unused slots below it. With 0
// and 3 in use, removing 3 takes it from 4 to 1, while removing 0 leaves it at 4. Clearing inUse
// first lets the loop pass the removed slot too.
void Stage::removeActorBy(int slot)
{
    if (!isSlot(slot) || !actors[slot].inUse)
        return;
    Actor& actor = actors[slot];
    actor.inUse = 0;
    actor.lifeState = ACTOR_FREE;
    actor.onScreen = 0;
    lockTimers[slot] = 0;
    if (slot == actorCount - 1)
        while (actorCount > 0 && !actors[actorCount - 1].inUse)
            actorCount--;
}

// The id counter runs on, unlike in resetActors.
void Stage::removeAllActors()
{
    for (int slot = actorCount - 1; slot >= 0; slot--)
        removeActorBy(slot);
}

// Covers the whole array, not just the slots below actorCount, and starts the ids from 0 again.
void Stage::resetActors()
{
    actorCount = actorIdCounter = 0;
    for (int slot = 0; slot < ACTOR_COUNT; slot++) {
        resetActorStatsBy(slot);
        actors[slot].inUse = 0;
        actors[slot].lifeState = ACTOR_FREE;
    }
}

void Stage::spawnPlayerActorBy(int slot, int id, int controller, const ActorPlacement& placement)
{
    // A refused placement leaves the previous player actor in force.
    if (allocActorBy(slot, id, controller, placement) < 0)
        return;
    playerActor = slot;
    requestItemBy(slot, 0);
}

// The player's type index is its slot.
void Stage::respawnPlayerActor()
{
    // The id of -1 draws a fresh number. Without a player actor the slot is negative and
    // allocActorBy refuses it.
    ActorPlacement placement = {playerActor, AI_CONTROLS, {0, 0, 0}, 0, 0};
    spawnPlayerActorBy(playerActor, -1, playerActor, placement);
}

void Stage::spawnActorBy(int slot, const ActorSpawnInfo& spawn)
{
    if (playerActor < 0)
        stageErrorReporter.reportTerminationBy("invalid player actor slot(%d) - spawnActorBy()", playerActor);
    ActorPlacement placement = {spawn.type, spawn.aiMode, spawn.position, spawn.pitch, spawn.heading};
    if (allocActorBy(slot, -1, playerActor, placement) < 0)
        return;
    Actor& actor = actors[slot];
    // These lines must follow allocActorBy, which has just derived the statistics and resupplied
    // the actor from its type. Maximum and present value are set together, so the actor starts
    // full.
    actor.stats.maxArmor = actor.armor = spawn.armor;
    actor.stats.maxShield = actor.shield = spawn.shield;
    // Acceleration and the boost limits keep what was derived from the type's own speed.
    actor.spawnSpeed = actor.stats.maxSpeed = spawn.speed * KMH_TO_UNITS;
    actor.aiTurnRate = spawn.turnRate * 10;
    // The range is scaled by 100 before squaring, hence 10000: a range of 50 means 5000 units and
    // is stored as 25000000.
    actor.stats.radarRangeSquared = spawn.radarRange * spawn.radarRange * 10000;
    actor.aiAimError = truncateToInt(spawn.aimError * 10);
    // Both ranges are scaled by 100, so 10 gives 1000 units; the distance to keep is taken
    // unscaled.
    actor.aiStrafeRange = spawn.strafeRange * 100;
    actor.aiHeightRange = spawn.heightRange * 100;
    actor.aiStrafeInterval = spawn.strafeInterval;
    actor.aiHeightInterval = spawn.heightInterval;
    actor.aiKeepDistance = spawn.keepDistance;
    actor.aiFirePause = spawn.firePause;
    actor.aiFireBurst = spawn.fireBurst;
    actor.pathTrigger = actor.pathWayPoint = -1;
}

void Stage::clearActorFlags()
{
    memset(teamScores, 0, sizeof(teamScores));
}

// The range test comes first, so the array is never read outside its bounds.
static bool isActive(const Actor* actors, int slot)
{
    return isSlot(slot) && actors[slot].lifeState == ACTOR_ACTIVE;
}

// Any negative slot means no viewed actor and is stored as -1. A slot that is not active leaves
// the view as it was.
void Stage::setViewActorBy(int slot)
{
    if (slot < 0 || isActive(actors, slot))
        viewActor = slot < 0 ? -1 : slot;
}

void Stage::setTestDriveActorBy(int slot)
{
    testDriveActor = slot;
}

// The old tracked actor is shown again first, even if the new slot is then refused. This order
// also lets the same actor be tracked again with `hide` set. A hidden actor is neither drawn nor
// an obstacle to other machines.
void Stage::setTrackedActorBy(int slot, int value, int hide)
{
    if (isSlot(trackedActor))
        actors[trackedActor].hidden = 0;
    if (slot >= 0 && !isActive(actors, slot))
        return;
    trackedActor = slot < 0 ? -1 : slot;
    trackedValue = value;
    if (slot >= 0)
        actors[slot].hidden = hide;
}

// Armour and shield are filled, but ammunition is set to half its limit whatever was left: a limit
// of 200 gives 100.
void Stage::resupplyActorBy(int slot)
{
    if (!isSlot(slot) || !actors[slot].inUse)
        return;
    Actor& actor = actors[slot];
    actor.armor = actor.stats.maxArmor;
    actor.shield = actor.stats.maxShield;
    for (int kind = 0; kind < AMMO_KIND_COUNT; kind++)
        actor.ammo[kind] = actor.stats.maxAmmo[kind] / 2;
}
