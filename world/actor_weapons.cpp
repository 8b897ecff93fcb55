// The item in hand through the actor update: automatic switch and
// requests, the switch sequence, the player's lock-on list, local bursts
// and the shots replayed from game messages.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/math/matrix_stack.h"
#include "foundation/math/truncation.h"
#include "foundation/model/skeleton.h"
#include "world/collision_plane.h"

enum { SOUND_THREAT = 17, SOUND_LOCK_ON = 18, SOUND_ITEM_AWAY = 20 };

static const float RAISE_RATE = 5;   // a switch: 0.2 s away, 0.2 s up
static const float FIRE_AGE = 2.0f;  // no firing during the spawn grace
static const float LOCK_BLINK = 0.25f;
static const float VIEW_ITEM_ASIDE = 600; // how far a first-person item rests aside while raised
// Just above 0, so that the firing frame itself already counts as part of a burst. The next update
// replaces it with the phase stored in next.
static const float FIRE_PHASE_START = 0.0001f;

static bool isActorSlot(int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT;
}

const ActorItemInfo* Stage::itemInHand(const Actor& actor) const
{
    if (actor.currentItem < 0 || actor.currentItem >= itemInfoCount)
        return nullptr;
    return &itemInfos[actor.currentItem];
}

void Stage::updateActorItemsBy(int slot, float)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    // The controller is compared and not the slot, so computer actors run by this machine count as
    // driven too.
    bool driven = actor.controller == playerActor;
    const ActorItemInfo* item = itemInHand(actor);
    // Switches when the ammo left cannot pay for one shot, for example 3 left at 4 a shot. Waiting
    // for a fully raised item keeps the switch from being asked for again while one is under way.
    if (driven && item && item->ammoKind >= 0 && actor.ammo[item->ammoKind] < item->ammoPerShot && actor.raise >= 1)
        selectNextItem(slot);
    if (actor.input.itemRequest >= 0)
        requestItemBy(slot, actor.input.itemRequest);
    if (actor.input.previousItem == 1)
        selectPreviousItem(slot);
    if (actor.input.nextItem == 1)
        selectNextItem(slot);

    // Variant 0 is the view actor's first-person model, variant 1 the model others see. Models are
    // rebound only when the variant changes. Leaving the view also rebinds slots 4 and 5, while
    // the hand slot's call has no effect if that slot is not the current one.
    if (slot == viewActor) {
        if (actor.itemVariant != 0) {
            actor.itemVariant = 0;
            bindItemUnitBy(slot, actor.currentSlot, 0);
        }
    } else if (actor.itemVariant != 1) {
        actor.itemVariant = 1;
        bindItemUnitBy(slot, actor.handSlot, 1);
        bindItemUnitBy(slot, 4, 1);
        bindItemUnitBy(slot, 5, 1);
    }
    // A game message changed the slot of a machine driven elsewhere.
    if (!driven && !actor.switching && actor.pendingSlot != actor.currentSlot) {
        // Making the two slots equal first means the model is rebound once per change and not on
        // every frame.
        actor.pendingSlot = actor.currentSlot;
        bindItemUnitBy(slot, actor.currentSlot, actor.itemVariant);
    }
}

void Stage::switchActorItemBy(int slot, float dt)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    // A switch lowers the old item while switching is set, and changes items only once raise has
    // reached 0, so the swap happens with the item away. With dt 0.05 raise moves 0.25 a frame:
    // four frames down, then the fifth selects and binds the new item and already raises it to
    // 0.25.
    if (actor.switching == 0) {
        if (actor.raise <= 0) {
            selectItemBy(slot, actor.pendingSlot);
            bindItemUnitBy(slot, actor.pendingSlot, actor.itemVariant);
            const ActorItemInfo* item = itemInHand(actor);
            // Set here as well because bindItemUnitBy does not touch the ammo kind for slots 4 and
            // 5.
            actor.currentAmmoKind = item ? item->ammoKind : -1;
        }
        if (actor.raise < 1) {
            actor.raise += dt * RAISE_RATE;
            if (actor.raise > 1)
                actor.raise = 1;
        }
        return;
    }
    if (actor.raise > 0) {
        // The exact comparison works because raising clamps to 1. It holds only on the first
        // lowering frame, so the sound plays once, and not at all for an item that was still
        // partly raised.
        if (actor.raise == 1.0f && slot == playerActor)
            playSoundBy(SOUND_ITEM_AWAY, 100);
        actor.raise -= dt * RAISE_RATE;
    }
    if (actor.raise <= 0) {
        actor.switching = 0;
        actor.raise = 0;
    }
}

// Locks are held for a while after the enemy leaves the cone; the list
// runs longest-held first.
void Stage::lockOnActorsBy(int slot, float dt)
{
    if (!isActorSlot(slot) || slot != playerActor)
        return;
    Actor& player = actors[slot];
    const ActorItemInfo* item = itemInHand(player);
    if (!item)
        return;
    // An item that cannot lock drops all held locks at once instead of letting them run out.
    if (item->lockFactor <= 0) {
        for (int j = 0; j < actorCount; j++)
            lockTimers[j] = 0;
    } else {
        for (int j = 0; j < actorCount; j++) {
            Actor& other = actors[j];
            if (j == slot || !other.inUse || other.lifeState != ACTOR_ACTIVE)
                continue;
            other.lockBlink = other.lockBlink > dt ? other.lockBlink - dt : 0;
            // The item scales the pilot's lock time: with lockTime 2 and lockFactor 0.5, an enemy
            // locks once its lockOnTime exceeds 1.
            if (player.stats.lockTime * item->lockFactor < other.lockOnTime && other.team != player.team) {
                // Only a lock that had run out sounds and blinks; one that is still held is
                // refreshed silently.
                if (lockTimers[j] <= 0) {
                    playSoundBy(SOUND_LOCK_ON, 100);
                    other.lockBlink = LOCK_BLINK;
                }
                // Refilled on every frame the lock condition holds, so current locks all tie at
                // the full hold time and sort ahead of those running out.
                lockTimers[j] = player.stats.lockHoldTime;
            } else {
                lockTimers[j] = lockTimers[j] > dt ? lockTimers[j] - dt : 0;
            }
        }
    }
    // The list is rebuilt on every call, with lockOrderTimes[i] belonging to the actor in
    // lockOrder[i].
    lockCount = 0;
    for (int j = 0; j < actorCount; j++)
        if (lockTimers[j] > 0) {
            lockOrderTimes[lockCount] = lockTimers[j];
            lockOrder[lockCount++] = j;
        }
    // Exchanges of neighbours only, so equal times keep their order.
    for (int pass = 1; pass < lockCount; pass++)
        for (int i = 0; i + pass < lockCount; i++)
            if (lockOrderTimes[i + 1] > lockOrderTimes[i]) {
                // Time and actor are exchanged together to keep the two arrays matched. Times 1,
                // 3, 3 for actors 0, 1, 2 become 3, 3, 1 for actors 1, 2, 0.
                float time = lockOrderTimes[i];
                lockOrderTimes[i] = lockOrderTimes[i + 1];
                lockOrderTimes[i + 1] = time;
                int order = lockOrder[i];
                lockOrder[i] = lockOrder[i + 1];
                lockOrder[i + 1] = order;
            }
}

// Slots 0 to 3 share handUnit, which is also the answer when no valid slot is selected.
Unit& Stage::unitInHand(Actor& actor)
{
    if (actor.currentSlot == 4)
        return actor.slot4Unit;
    if (actor.currentSlot == 5)
        return actor.slot5Unit;
    return actor.handUnit;
}

// Where round `round` leaves the muzzle, as if the weapon sat on the
// machine's body: the first-person offset of the view actor's item is
// taken back out. None when the item unit has no such part.
const Matrix4* Stage::muzzlePointBy(Actor& actor, const ActorItemInfo& item, int round, Vec3* point)
{
    int slot5 = actor.currentSlot == 5;
    // Any variant other than 0 is read as 1, so the value can always index the two-way tables
    // below.
    int variant = actor.itemVariant == 0 ? 0 : 1;
    int part = slot5 ? item.muzzleParts5[variant][0] : item.muzzleParts[variant][0];
    Unit& unit = unitInHand(actor);
    if (part < 0 || part >= unit.partCount || !unit.parts)
        return nullptr;
    Matrix4 node;
    setIdentityMatrix(node);
    if (unit.poseCount > 0 && unit.poses && unit.poses[0])
        unit.poses[0]->getNodeMatrixBy(node, part, 0);
    Matrix4 inverseNode;
    // A node matrix that cannot be inverted is answered with the identity, so the calculation goes
    // on with a defined matrix.
    if (!invertMatrixBy(inverseNode, node))
        setIdentityMatrix(inverseNode);
    MatrixStack stack;
    stack.loadMatrix(unit.parts[part].matrix);
    // The inverse and the node matrix enclose the translation, so the offset acts in the model's
    // axes and not in those of the muzzle part. For actors other than the view actor there is no
    // translation and the two cancel out.
    stack.multiply(inverseNode);
    if (&actor - actors == viewActor) {
        const Vec3& o = slot5 ? item.viewOffset5[variant] : item.viewOffset[variant];
        // Follows the raise: 0 aside when fully raised, 300 at half, 600 when away. Slot 5 moves
        // to the opposite side.
        float aside = (1 - actor.raise) * VIEW_ITEM_ASIDE;
        stack.translate(o.x + (slot5 ? -aside : aside), o.y, o.z);
    }
    stack.multiply(node);
    Vec3 p = item.barrelStep * (float)round;
    transformVertexBy(*point, stack.top(), p);
    // Points into the unit's own part array, so it is good only as long as the unit keeps these
    // parts.
    return &unit.parts[part].matrix;
}

// An angle off by a random -error .. error - 1, worked out wide: a spawn
// record's aim error may have saturated to the integer limit.
static int aimedAngleBy(int angle, int error)
{
    // An error of 50 gives a span of 100 and an offset from -50 to 49. The span is computed in 64
    // bits because doubling a saturated error would overflow an int.
    int64_t span = 2 * (int64_t)error;
    int64_t off = -(int64_t)error + drawRandomModulo(span > INT32_MAX ? INT32_MAX : (int32_t)span);
    // The remainder is taken before the cast so that the wide sum fits an int; it can still be
    // negative, which is left to wrapAngle.
    return wrapAngle((int)((angle + off) % FULL_TURN));
}

static Vec3 shotDirectionOf(const Actor& actor)
{
    int pitch = truncateToInt(actor.current.pitch), heading = truncateToInt(actor.current.heading);
    // Only computer actors miss on purpose, with separate random errors for pitch and heading.
    if (actor.aiMode != AI_CONTROLS) {
        pitch = aimedAngleBy(pitch, actor.aiAimError);
        heading = aimedAngleBy(heading, actor.aiAimError);
    }
    Vec3 d = {0, 0, 1};
    // Pitch has to come before heading: turned the other way round, the pitch would tilt about an
    // axis the machine no longer faces across.
    d.rotateBy(1, pitch);
    d.rotateBy(2, heading);
    return d;
}

static void startFirePhaseBy(Actor& actor, const ActorItemInfo& item, float dt)
{
    actor.current.firePhase = FIRE_PHASE_START;
    float phase = item.burstInterval > 0 ? dt / item.burstInterval : 1;
    // With dt 0.02 and a burst interval of 0.1 the next frame starts at phase 0.2. A frame as long
    // as the interval, or an item without one, stores 0, which lets fireLocalBy start a new burst
    // on the next frame.
    actor.next.firePhase = phase < 1 ? phase : 0;
}

// The rounds a burst delivers this frame: a new burst's first rounds at
// once, the rest at the round interval on later frames.
int Stage::roundsThisFrameBy(Actor& actor, const ActorItemInfo& item, float dt)
{
    int rounds = item.roundsPerBurst;
    // Also protects fireRoundBy, which takes the round number modulo roundsPerBurst.
    if (rounds < 1) {
        actor.burstRounds = 0;
        return 0;
    }
    float interval = item.roundInterval;
    if (actor.fireStart == 1) {
        // A burst interval of 0 or less is one burst a frame.
        int bursts = item.burstInterval > 0 ? truncateToInt(dt / item.burstInterval) : 0;
        // A frame longer than the burst interval delivers the bursts it spans: dt 0.25 at interval
        // 0.1 gives 2 more besides the new one. Rounds still owed from the previous burst are
        // added so that they are not lost.
        int n = rounds * (bursts + 1) + actor.burstRounds;
        actor.burstRounds = 0;
        if (interval > 0) {
            float t = dt - (float)bursts * item.burstInterval;
            if (item.burstInterval <= 0)
                t = dt;
            // The first round leaves at time 0, hence the + 1. For 5 rounds at interval 0.05 with
            // dt 0.12 and a longer burst interval, k is 3: three rounds leave now, 2 stay in
            // burstRounds and burstTime keeps the remaining 0.02.
            int k = truncateToInt(t / interval) + 1;
            if (k < rounds) {
                actor.burstTime = t - (float)(k - 1) * interval;
                actor.burstRounds = rounds - k;
                n -= actor.burstRounds;
            }
        }
        return n;
    }
    if (actor.burstRounds <= 0 || interval <= 0)
        return 0;
    actor.burstTime += dt;
    if (actor.burstTime < interval)
        return 0;
    // A long frame can owe several rounds. Continuing from burstTime 0.02 with 2 rounds left, a dt
    // of 0.04 makes 0.06, so one round leaves and 0.01 is carried over, which keeps the rate
    // independent of the frame length.
    int k = truncateToInt(actor.burstTime / interval);
    if (k >= actor.burstRounds) {
        int n = actor.burstRounds;
        actor.burstRounds = 0;
        actor.burstTime = 0;
        return n;
    }
    actor.burstRounds -= k;
    actor.burstTime -= (float)k * interval;
    return k;
}

// A negative bullet index marks a free record. When none is free the result is -1 and fireRoundBy
// refuses the round, so the record count limits an actor's tracked shots.
static int freeWeaponRecordOf(const Actor& actor)
{
    for (int k = 0; k < WEAPON_RECORD_COUNT; k++)
        if (actor.weaponBullets[k] < 0)
            return k;
    return -1;
}

// One round of a local burst; false when no further round can leave this frame.
bool Stage::fireRoundBy(int slot, const ActorItemInfo& item, int round, float dt)
{
    Actor& actor = actors[slot];
    int k = freeWeaponRecordOf(actor);
    if (k < 0)
        return false;
    // An item without an ammo kind creates no bullet and uses nothing; it only starts the fire
    // phase below.
    if (item.ammoKind >= 0) {
        if (actor.ammo[item.ammoKind] < item.ammoPerShot && actor.aiMode != AI_COMPUTER_UNLIMITED)
            return false;
        Vec3 muzzle;
        const Matrix4* matrix = muzzlePointBy(actor, item, round % item.roundsPerBurst, &muzzle);
        if (!matrix)
            return false;
        Vec3 d = shotDirectionOf(actor);
        Vec3 hit;
        // The line runs from the machine's position to the muzzle. If something lies between them
        // the muzzle is on its far side, and a bullet started there would pass through the
        // obstacle.
        if (checkLineBy(actor.current.position, muzzle, &hit))
            return false;
        // A computer actor holding fire returns true with no bullet made and no ammo used, so the
        // caller's loop still tries the rounds that follow.
        bool computer = actor.aiMode != AI_CONTROLS;
        int target = -1;
        // The player's rounds go round the lock list, longest-held first: with 3 locks, rounds 0
        // to 4 take entries 0, 1, 2, 0, 1.
        if (slot == playerActor)
            target = lockCount > 0 ? lockOrder[round % lockCount] : -1;
        else
            target = actor.target;
        // A computer actor holds fire on a target it cannot see; without
        // a target there is nothing to check.
        if (computer && isActorSlot(actor.target) && actors[actor.target].inUse &&
            checkLineBy(muzzle, actors[actor.target].current.position, &hit))
            return true;
        // The leading 0 goes with a local shot that carries a direction and no plane;
        // replayShotsBy passes 1 with the reported plane and aim point.
        actor.shotOrders[k] = {0, actor.currentItem, muzzle, -1, d, matrix};
        actor.weaponBullets[k] = addBulletBy(-1, slot, target, actor.shotOrders[k], round);
        actor.weaponRecords[k].newShot = 1;
        if (actor.aiMode != AI_COMPUTER_UNLIMITED)
            actor.ammo[item.ammoKind] -= item.ammoPerShot;
    }
    startFirePhaseBy(actor, item, dt);
    return true;
}

void Stage::fireLocalBy(int slot, const ActorItemInfo& item, float dt)
{
    Actor& actor = actors[slot];
    // A burst starts only when the previous phase has ended and the item is fully raised.
    // processActorBy clears fireStart before each call, so it marks the starting frame alone.
    if (actor.input.fire == 1 && actor.age > FIRE_AGE && actor.currentSlot >= 0 && actor.current.firePhase <= 0 &&
        actor.raise >= 1.0f && actor.switching == 0 && actor.armor > 0)
        actor.fireStart = 1;
    // Called even when no burst starts, because rounds owed from an earlier frame still have to
    // leave after the trigger is released.
    int n = roundsThisFrameBy(actor, item, dt);
    for (int i = 0; i < n; i++)
        if (!fireRoundBy(slot, item, i, dt))
            break;
}

// The in-use actor driven here that a game message names by id.
int Stage::drivenActorOfId(int id) const
{
    // Gives -1 for a target driven elsewhere, so a replayed bullet names a hit actor only on the
    // machine that drives it.
    for (int j = 0; j < actorCount; j++)
        if (actors[j].inUse && actors[j].controller == playerActor && actors[j].id == id)
            return j;
    return -1;
}

// Shots of a machine driven elsewhere, followed on its reports.
void Stage::replayShotsBy(int slot, const ActorItemInfo& item, float dt)
{
    Actor& actor = actors[slot];
    for (int k = 0; k < WEAPON_RECORD_COUNT; k++) {
        WeaponRecord& record = actor.weaponRecords[k];
        if (record.active != 1)
            continue;
        if (record.newShot == 1) {
            // The record's previous bullet is removed before its index is overwritten, as the
            // record can follow only one.
            if (actor.weaponBullets[k] >= 0)
                removeBulletBy(actor.weaponBullets[k]);
            Vec3 muzzle;
            const Matrix4* matrix = muzzlePointBy(actor, item, 0, &muzzle);
            // Unlike a local shot, a reported one is not dropped for want of a muzzle part; it
            // starts at the machine's position.
            if (!matrix)
                muzzle = actor.current.position;
            actor.shotOrders[k] = {1, actor.currentItem, muzzle, record.planeIndex, record.aim, matrix};
            actor.weaponBullets[k] = addBulletBy(-1, slot, -1, actor.shotOrders[k], 0);
            actor.current.firePhase = FIRE_PHASE_START;
            if (item.burstInterval > 0)
                actor.next.firePhase += dt / item.burstInterval;
            // Cleared so that later reports steer this bullet instead of adding another.
            record.newShot = 0;
        }
        int b = actor.weaponBullets[k];
        if (b < 0 || b >= BULLET_COUNT || !bullets[b].active)
            continue;
        Bullet& bullet = bullets[b];
        bullet.hitActor = drivenActorOfId(record.targetId);
        bullet.hitPlane = collisionPlaneBy(record.planeIndex);
        if (record.held == 1)
            bullet.travelTime = bullet.age - dt;
        bullet.remoteAim = bullet.end = record.aim;
        bullet.updated = 1;
    }
}

void Stage::fireActorItemBy(int slot, float dt)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    const ActorItemInfo* item = itemInHand(actor);
    if (!item)
        return;
    // Remote shots are handled only on a frame with a fresh report; processActorBy clears
    // remoteFresh at the end of the update, so no report is replayed twice.
    if (actor.controller == playerActor) {
        if (actor.lifeState == ACTOR_ACTIVE)
            fireLocalBy(slot, *item, dt);
    } else if (actor.remoteFresh == 1) {
        replayShotsBy(slot, *item, dt);
    }
}

// Shots of machines driven elsewhere aimed at this one warn its pilot and
// give a computer pilot without a target someone to fight.
void Stage::checkActorThreatBy(int slot, float dt)
{
    if (!isActorSlot(slot))
        return;
    Actor& actor = actors[slot];
    bool found = false;
    for (int b = 0; b < bulletCount; b++) {
        const Bullet& bullet = bullets[b];
        // Shooters driven by this machine are passed over, its computer actors included, so only
        // remote fire counts as a threat.
        if (bullet.target != slot || !isActorSlot(bullet.shooter) || actors[bullet.shooter].controller == playerActor)
            continue;
        found = true;
        // threatened still holds the previous frame's result here, so a target is taken only when
        // a threat begins, and an existing target is kept.
        if (actor.threatened != 1 && actor.aiMode != AI_CONTROLS && actor.target < 0) {
            actor.target = bullet.shooter;
            actor.targetLockTime = 10.5f;
            chooseActorItemBy(slot);
        }
        break;
    }
    actor.threatened = found ? 1 : 0;
    if (slot != playerActor)
        return;
    if (actor.threatened) {
        // The timer rests at 0 without a threat, so the first threatened frame takes it below 0
        // and sounds at once; after that the warning repeats about every half second.
        actor.threatWarningTime -= dt;
        if (actor.threatWarningTime < 0) {
            playSoundBy(SOUND_THREAT, 100);
            actor.threatWarningTime = 0.5f;
        }
    } else {
        actor.threatWarningTime = 0;
    }
}
