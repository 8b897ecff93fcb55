// Computer control: the machines this one drives fill their control block
// here from their orders, path and target, as a player's controls would;
// the stuck check also runs for the player's own machine.
#include "world/stage.h"

#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/math/truncation.h"

#include <cmath>
#include <cstdint>

static const float TARGET_CHECK_PERIOD = 0.5f;
static const float HIT_TARGET_HOLD = 10.5f;
static const float WAY_POINT_REACH_SQUARED = 1000.0f * 1000.0f;
static const float FOLLOW_NEAR_SQUARED = 3000.0f * 3000.0f;
static const float DRIVE_THRESHOLD = 500;
static const float STUCK_PERIOD = 1.0f;
static const float STUCK_TRAVEL_SQUARED = 500.0f * 500.0f;
static const float WANDER_PERIOD = 2.0f;
static const float LOW_ARMOR_FRACTION = 0.3f;
static const float RADIANS_TO_ANGLE = 572.95776f;

// `aiStatus` bits.
enum { AI_LOW_ARMOR = 1, AI_OUT_OF_AMMO = 2 };

static bool isLiveActorOf(const Stage& stage, int slot)
{
    return slot >= 0 && slot < ACTOR_COUNT && stage.actors[slot].inUse &&
           stage.actors[slot].lifeState == ACTOR_ACTIVE;
}

static const WayPoint* wayPointOf(const Stage& stage, int trigger, int wayPoint)
{
    if (trigger < 0 || trigger >= stage.triggerCount || trigger >= TRIGGER_COUNT)
        return nullptr;
    const Trigger& t = stage.triggers[trigger];
    if (!t.wayPoints || wayPoint < 0 || wayPoint >= t.wayPointCount)
        return nullptr;
    return &t.wayPoints[wayPoint];
}

// The way point a path or a face order names; one that names no way point
// of the zone (mission commands can set any value) ends.
static const WayPoint* orderedWayPointOf(const Stage& stage, int32_t& trigger, int32_t& wayPoint)
{
    if (trigger < 0)
        return nullptr;
    const WayPoint* point = wayPointOf(stage, trigger, wayPoint);
    if (!point)
        trigger = wayPoint = -1;
    return point;
}

// The way point the actor heads for.
static const WayPoint* pathPointOf(const Stage& stage, Actor& actor)
{
    return orderedWayPointOf(stage, actor.pathTrigger, actor.pathWayPoint);
}

// The live actor an order names; an order naming a dead actor or no slot
// at all ends.
static const Actor* orderedActorOf(const Stage& stage, int32_t& order)
{
    if (order < 0)
        return nullptr;
    if (!isLiveActorOf(stage, order)) {
        order = -1;
        return nullptr;
    }
    return &stage.actors[order];
}

static float squaredDistance(const Vec3& a, const Vec3& b)
{
    Vec3 d = a - b;
    return dotProduct(d, d);
}

// Whether the item of this slot has no shot left; an empty slot has none,
// an item of no ammunition kind never runs out.
static bool isOutOfAmmo(const Stage& stage, const Actor& actor, int itemSlot)
{
    int index = stage.actorTypes[actor.type].itemIndex[itemSlot];
    if (index < 0 || index >= stage.itemInfoCount)
        return true;
    const ActorItemInfo& item = stage.itemInfos[index];
    return item.ammoKind >= 0 && actor.ammo[item.ammoKind] <= item.ammoPerShot;
}

static int aiStatusOf(const Stage& stage, const Actor& actor)
{
    if (actor.aiMode == AI_CONTROLS)
        return 0;
    int status = 0;
    if (actor.armor < truncateToInt(actor.stats.maxArmor * LOW_ARMOR_FRACTION))
        status |= AI_LOW_ARMOR;
    if (isOutOfAmmo(stage, actor, 0) && isOutOfAmmo(stage, actor, 4))
        status |= AI_OUT_OF_AMMO;
    return status;
}

// The first other live machine of another team in radar range and sight.
static int findRadarTarget(Stage& stage, int slot)
{
    const Actor& actor = stage.actors[slot];
    for (int other = 0; other < stage.actorCount; other++) {
        if (other == slot || !isLiveActorOf(stage, other))
            continue;
        const Actor& candidate = stage.actors[other];
        if (candidate.team == actor.team)
            continue;
        const Vec3& to = candidate.current.position;
        if (squaredDistance(to, actor.current.position) > actor.stats.radarRangeSquared)
            continue;
        Vec3 hit;
        if (!stage.checkLineBy(actor.current.position, to, &hit))
            return other;
    }
    return -1;
}

static bool isTargetLost(Stage& stage, const Actor& actor)
{
    const Vec3& to = stage.actors[actor.target].current.position;
    if (squaredDistance(to, actor.current.position) > actor.stats.radarRangeSquared)
        return true;
    Vec3 hit;
    return stage.checkLineBy(actor.current.position, to, &hit) != nullptr;
}

// A hit makes the attacker the target at once and holds it; otherwise the
// radar looks for a target, or lets one go, every half second.
static void updateTargetBy(Stage& stage, int slot, float dt)
{
    Actor& actor = stage.actors[slot];
    actor.targetCheckTime -= dt;
    int attacker = actor.lastAttacker;
    if (actor.hitFlash > 0 && attacker != slot && attacker != actor.target && isLiveActorOf(stage, attacker)) {
        actor.target = attacker;
        actor.targetLockTime = HIT_TARGET_HOLD;
        stage.chooseActorItemBy(slot);
        return;
    }
    if (actor.targetCheckTime > 0 || (actor.aiStatus & AI_OUT_OF_AMMO))
        return;
    if (actor.target < 0) {
        actor.target = findRadarTarget(stage, slot);
        if (actor.target >= 0)
            stage.chooseActorItemBy(slot);
    } else if (actor.targetLockTime <= 0 && isTargetLost(stage, actor)) {
        actor.target = -1;
    }
    actor.targetCheckTime = TARGET_CHECK_PERIOD;
}

// Bursts of `aiFireBurst` seconds after pauses of `aiFirePause`.
static void fireAtTarget(Actor& actor, float dt)
{
    if (actor.target < 0)
        return;
    actor.firePauseTime -= dt;
    if (actor.firePauseTime > 0)
        return;
    if (actor.fireBurstTime > 0) {
        actor.input.fire = 1;
        actor.fireBurstTime -= dt;
    }
    if (actor.fireBurstTime <= 0) {
        actor.firePauseTime = actor.aiFirePause;
        actor.fireBurstTime = actor.aiFireBurst;
    }
}

// A machine that has hardly moved for a second gives up its path and will
// not take that trigger's path again next.
static void checkStuckBy(Stage& stage, Actor& actor, float dt)
{
    actor.stuckTime -= dt;
    actor.stuckTravel = actor.stuckTravel + actor.displacement;
    if (actor.stuckTime > 0)
        return;
    if (pathPointOf(stage, actor) && dotProduct(actor.stuckTravel, actor.stuckTravel) < STUCK_TRAVEL_SQUARED) {
        actor.lastPathTrigger = actor.pathTrigger;
        actor.pathTrigger = -1;
    }
    actor.stuckTime = STUCK_PERIOD;
    actor.stuckTravel = Vec3{0, 0, 0};
}

// At a way point its commands run; then the actor heads for the next one
// of its path, which the commands may have replaced.
static void advancePathBy(Stage& stage, int slot)
{
    Actor& actor = stage.actors[slot];
    const WayPoint* point = pathPointOf(stage, actor);
    if (!point || squaredDistance(actor.current.position, point->position) >= WAY_POINT_REACH_SQUARED)
        return;
    stage.processCommandBy(slot, actor.pathTrigger, actor.pathWayPoint);
    if (!pathPointOf(stage, actor))
        return;
    actor.pathWayPoint += actor.pathReverse ? -1 : 1;
    if (!wayPointOf(stage, actor.pathTrigger, actor.pathWayPoint))
        actor.pathTrigger = actor.pathWayPoint = -1;
}

static void countDownOrdersBy(const Stage& stage, Actor& actor, float dt)
{
    if (actor.orderWait > 0)
        actor.orderWait -= dt;
    int trigger = actor.orderWaitTrigger;
    if (trigger >= 0 && (trigger >= stage.triggerCount || trigger >= TRIGGER_COUNT || stage.triggerFired[trigger]))
        actor.orderWaitTrigger = -1;
}

// Twice the whole part of a range, as the modulus of its random offset; a
// range below 1 draws 0 and a huge one cannot overflow.
static int32_t offsetModulusOf(float range)
{
    int64_t twice = 2 * (int64_t)truncateToInt(range);
    if (twice <= 0)
        return 0;
    return twice > INT32_MAX ? INT32_MAX : (int32_t)twice;
}

// Circling a target: a point `aiKeepDistance` from it on the actor's side,
// moved a random way sideways and up or down, each at its own interval.
static void circleTargetBy(const Stage& stage, Actor& actor, float dt)
{
    const Vec3& target = stage.actors[actor.target].current.position;
    actor.strafeTime -= dt;
    if (actor.strafeTime <= 0) {
        Vec3 v = actor.current.position - target;
        v.normalize();
        v = v * actor.aiKeepDistance;
        v.y = 0;
        Vec3 side = crossProduct(v, unitVectorY);
        side.normalize();
        float r = (float)drawRandomModulo(offsetModulusOf(actor.aiStrafeRange));
        side = side * (r - actor.aiStrafeRange);
        actor.aiGoal.x = target.x + v.x + side.x;
        actor.aiGoal.z = target.z + v.z + side.z;
        actor.strafeTime = actor.aiStrafeInterval;
    }
    actor.heightTime -= dt;
    if (actor.heightTime <= 0) {
        float r = (float)drawRandomModulo(offsetModulusOf(actor.aiHeightRange));
        actor.aiGoal.y = actor.current.position.y + r - actor.aiHeightRange;
        actor.heightTime = actor.aiHeightInterval;
    }
}

static void chooseGoalBy(Stage& stage, Actor& actor, float dt)
{
    const Vec3& position = actor.current.position;
    if (const Actor* followed = orderedActorOf(stage, actor.orderFollowActor)) {
        const Vec3& leader = followed->current.position;
        actor.aiGoal = squaredDistance(leader, position) <= FOLLOW_NEAR_SQUARED ? position : leader;
    } else if (const WayPoint* point = pathPointOf(stage, actor)) {
        actor.aiGoal = squaredDistance(point->position, position) < WAY_POINT_REACH_SQUARED ? position
                                                                                            : point->position;
    } else if (actor.target >= 0) {
        circleTargetBy(stage, actor, dt);
    }
}

static void faceBy(Actor& actor, const Vec3& point)
{
    Vec3 d = point - actor.current.position;
    actor.aiPitch = atan2f(-d.y, sqrtf(d.x * d.x + d.z * d.z)) * RADIANS_TO_ANGLE;
    actor.aiHeading = atan2f(d.x, d.z) * RADIANS_TO_ANGLE;
}

static void chooseAnglesBy(Stage& stage, Actor& actor, float dt)
{
    const Actor* other;
    const WayPoint* point;
    if ((other = orderedActorOf(stage, actor.orderFaceActor))) {
        faceBy(actor, other->current.position);
    } else if ((point = orderedWayPointOf(stage, actor.orderFaceTrigger, actor.orderFaceWayPoint))) {
        faceBy(actor, point->position);
    } else if ((other = orderedActorOf(stage, actor.orderFollowActor))) {
        faceBy(actor, other->current.position);
    } else if (actor.target >= 0) {
        faceBy(actor, stage.actors[actor.target].current.position);
    } else if ((point = pathPointOf(stage, actor))) {
        faceBy(actor, point->position);
    } else {
        actor.wanderTime -= dt;
        if (actor.wanderTime <= 0) {
            actor.aiPitch = (float)(drawRandomModulo(900) - 450);
            actor.aiHeading = (float)drawRandomModulo(3600);
            actor.wanderTime = WANDER_PERIOD;
        }
    }
}

// Climbing or sinking when the goal lies mostly above or below.
static void driveVerticallyBy(ActorInput& input, const Vec3& g)
{
    if (g.y > DRIVE_THRESHOLD) {
        input.lift = 1;
        input.moveForward = 1;
    } else if (-g.y > DRIVE_THRESHOLD) {
        input.lift = 1;
        input.moveBackward = 1;
    }
}

static void driveTowardsGoalBy(Actor& actor)
{
    Vec3 g = actor.aiGoal - actor.current.position;
    g.rotateBy(2, truncateToInt(-actor.current.heading));
    g.rotateBy(1, truncateToInt(-actor.current.pitch));
    if (g.length() <= DRIVE_THRESHOLD)
        return;
    ActorInput& input = actor.input;
    float ax = fabsf(g.x), ay = fabsf(g.y);
    if (g.z > ax) {
        if (g.z > ay && g.z > DRIVE_THRESHOLD)
            input.moveForward = 1;
        else
            driveVerticallyBy(input, g);
    } else if (-g.z > ax) {
        if (-g.z > ay && -g.z > DRIVE_THRESHOLD)
            input.moveBackward = 1;
        else
            driveVerticallyBy(input, g);
    } else if (g.x > 0 && g.x > ay && g.x > DRIVE_THRESHOLD) {
        input.strafeLeft = 1;
    } else if (g.x <= 0 && -g.x > ay && -g.x > DRIVE_THRESHOLD) {
        input.strafeRight = 1;
    } else {
        driveVerticallyBy(input, g);
    }
}

static float clampTurn(float delta, float limit)
{
    return delta > limit ? limit : delta < -limit ? -limit : delta;
}

static void turnTowardsAnglesBy(Actor& actor, float dt)
{
    float limit = dt * actor.aiTurnRate;
    actor.input.pitchDelta = clampTurn(getAngleDifference(actor.current.pitch, actor.aiPitch), limit);
    actor.input.headingDelta = clampTurn(getAngleDifference(actor.current.heading, actor.aiHeading), limit);
}

static void endLostOrdersBy(const Stage& stage, Actor& actor)
{
    orderedActorOf(stage, actor.orderFaceActor);
    orderedActorOf(stage, actor.orderFollowActor);
}

static bool isComputer(const Actor& actor)
{
    return actor.aiMode != AI_CONTROLS;
}

void Stage::processActorControlBy(int slot, float dt)
{
    if (slot < 0 || slot >= ACTOR_COUNT)
        return;
    Actor& actor = actors[slot];
    actor.aiStatus = aiStatusOf(*this, actor);
    if (actor.target >= 0 && !isLiveActorOf(*this, actor.target)) {
        actor.target = -1;
        actor.targetLockTime = 0;
    }
    if (isComputer(actor)) {
        updateTargetBy(*this, slot, dt);
        fireAtTarget(actor, dt);
    }
    checkStuckBy(*this, actor, dt);
    bool plain = actor.aiMode == AI_COMPUTER;
    if (plain && !pathPointOf(*this, actor)) {
        if (actor.target < 0 || actor.aiStatus)
            chooseActorTargetBy(slot);
        if (actor.aiStatus & AI_OUT_OF_AMMO)
            actor.target = -1;
    }
    endLostOrdersBy(*this, actor);
    advancePathBy(*this, slot);
    if (plain && actor.target >= 0 && !(actor.aiStatus & AI_LOW_ARMOR) && pathPointOf(*this, actor))
        actor.pathTrigger = actor.pathWayPoint = -1;
    countDownOrdersBy(*this, actor, dt);
    if (isComputer(actor) && actor.orderWait <= 0 && actor.orderWaitTrigger < 0) {
        chooseGoalBy(*this, actor, dt);
        chooseAnglesBy(*this, actor, dt);
        driveTowardsGoalBy(actor);
        turnTowardsAnglesBy(actor, dt);
    }
    if (plain)
        actor.input.boost = (actor.aiStatus || actor.targetLockTime > 0) ? 1 : 0;
}

void Stage::chooseActorItemBy(int slot)
{
    if (!isLiveActorOf(*this, slot))
        return;
    Actor& actor = actors[slot];
    requestItemBy(slot, drawRandomModulo(100) < 80 ? 0 : 4);
    actor.strafeTime = actor.heightTime = 0;
    actor.firePauseTime = actor.aiFirePause;
    actor.fireBurstTime = actor.aiFireBurst;
}
