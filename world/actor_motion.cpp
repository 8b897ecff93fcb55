// How an actor moves: the velocity that follows its drive, the sweep of a
// machine driven here against the other machines and the world, and the
// interpolation of the others towards their last received state.
#include "world/actor_motion.h"

#include "foundation/math/angle.h"
#include "foundation/math/truncation.h"
#include "world/collision_plane.h"
#include "world/stage.h"

#include <algorithm>

static const float FOLLOW_RATE = 6.66f;  // of the remaining way per second
static const float SLIDE_RADIUS = 0.75f; // of the two radii: machines may overlap a little

float approachBy(float value, float target, float step)
{
    if (value - target < -step)
        return value + step;
    if (value - target > step)
        return value - step;
    return target;
}

// Lift turns the drive from the facing direction to straight up (forward)
// and down (backward). Angles from peers may be anything, hence the
// saturating conversions.
static Vec3 wantedVelocityOf(const Actor& actor)
{
    const ActorMotion& m = actor.current;
    Vec3 wanted = {m.strafe * actor.stats.maxSpeed, m.throttle * actor.stats.maxSpeed, 0};
    wanted.rotateBy(1, truncateToInt((m.pitch + 900) * (1 - m.lift)));
    wanted.rotateBy(2, truncateToInt(m.heading));
    return wanted;
}

float updateVelocityBy(Actor& actor, float dt, bool drivenHere)
{
    float rampStep = dt * actor.stats.throttleRate * (actor.input.boost ? 2 : 1);
    float change = dt * actor.stats.acceleration;
    Vec3 wanted = wantedVelocityOf(actor);
    actor.velocity = {approachBy(actor.velocity.x, wanted.x, change), approachBy(actor.velocity.y, wanted.y, change),
                      approachBy(actor.velocity.z, wanted.z, change)};
    actor.displacement = actor.velocity * dt;
    if (drivenHere && actor.hitFlash > 0)
        actor.displacement = actor.displacement + actor.knockback * (dt * actor.hitFlash * actor.hitFlash);
    if (actor.boostExhausted == 1)
        actor.input.boost = 0;
    return rampStep;
}

void Stage::driveActorBy(int slot, float rampStep)
{
    Actor& actor = actors[slot];
    actor.next.position = actor.current.position + actor.displacement;
    slideAlongActorsBy(slot);
    Vec3 end, slide;
    if (moveSphereBy(actor.radius, actor.current.position, actor.displacement, actor.radius, 0, &end, &slide,
                     nullptr))
        end = end + slide;
    actor.next.position = {std::clamp(end.x, worldMin.x, worldMax.x), std::clamp(end.y, worldMin.y, worldMax.y),
                           std::clamp(end.z, worldMin.z, worldMax.z)};
    actor.next.pitch = std::clamp(actor.current.pitch + actor.input.pitchDelta, (float)-PITCH_LIMIT,
                                  (float)PITCH_LIMIT);
    actor.next.heading = actor.current.heading + actor.input.headingDelta;
    rampDriveBy(actor, rampStep);
    actor.next.lean = leanOf(actor);
}

// A move into another machine stops on its sphere and spends the rest of
// its length along it; later machines test the corrected move.
void Stage::slideAlongActorsBy(int slot)
{
    Actor& actor = actors[slot];
    for (int j = 0; j < actorCount; j++) {
        const Actor& other = actors[j];
        if (j == slot || other.lifeState != ACTOR_ACTIVE || other.hidden)
            continue;
        float length = actor.displacement.length();
        if (!(length > 0))
            return;
        Vec3 d = actor.displacement * (1 / length);
        Vec3 hit;
        float distance;
        if (!intersectSphereBy(actor.current.position, actor.next.position, d, other.current.position,
                               SLIDE_RADIUS * (other.radius + actor.radius), &hit, &distance))
            continue;
        actor.next.position = hit;
        actor.displacement = hit - actor.current.position;
        float rest = length - actor.displacement.length();
        Vec3 n = hit - other.current.position;
        Vec3 along = crossProduct(n, crossProduct(d, n));
        // Head-on there is no side to slide to: the move just stops.
        float alongLength = along.length();
        if (alongLength > 0)
            actor.next.position = actor.next.position + along * (rest / alongLength);
        actor.displacement = actor.next.position - actor.current.position;
    }
}

// Forward then backward, so with both held the backward ramp has the last word.
void rampDriveBy(Actor& actor, float rampStep)
{
    const ActorInput& in = actor.input;
    const ActorStats& stats = actor.stats;
    bool boost = in.boost != 0;
    ActorMotion& next = actor.next;
    if (in.moveForward != 0)
        next.throttle = approachBy(next.throttle, boost ? stats.boostForward : 1, rampStep);
    if (in.moveBackward != 0)
        next.throttle = approachBy(next.throttle, boost ? stats.boostBackward : -1, rampStep);
    if (in.moveForward == 0 && in.moveBackward == 0)
        next.throttle = approachBy(next.throttle, 0, rampStep);
    if (in.strafeLeft != 0)
        next.strafe = approachBy(next.strafe, boost ? stats.boostLeft : 1, rampStep);
    if (in.strafeRight != 0)
        next.strafe = approachBy(next.strafe, boost ? stats.boostRight : -1, rampStep);
    if (in.strafeLeft == 0 && in.strafeRight == 0)
        next.strafe = approachBy(next.strafe, 0, rampStep);
    next.lift = std::clamp(next.lift + (in.lift ? rampStep : -rampStep), 0.0f, 1.0f);
    next.boostLevel = std::clamp(next.boostLevel + (boost ? rampStep : -rampStep), 0.0f, 1.0f);
}

// The body leans into the drive, less when looking up or down, more when
// boosting, not at all when lifting.
float leanOf(const Actor& actor)
{
    float t = actor.next.throttle, p = actor.next.pitch;
    float lean;
    if (t < 0) {
        lean = (900 - p) / 1800 * std::max(t, -1.0f) * 150;
    } else if (p < 0) {
        lean = (p + 900) / 900 * std::min(t, 1.0f) * 450;
    } else {
        lean = std::min(t, 1.0f) * 450;
        // A forward boost limit of exactly 1 never takes the throttle past 1.
        float boostRange = actor.stats.boostForward - 1;
        if (t > 1 && boostRange != 0)
            lean += (t - 1) * p / boostRange;
    }
    return lean * (1 - actor.current.lift) * (actor.next.boostLevel + 1) * 0.5f;
}

// A whole step lands exactly on the target.
static float followBy(float value, float target, float f)
{
    return f >= 1 ? target : value + f * (target - value);
}

void followRemoteTargetBy(Actor& actor, float dt)
{
    float f = std::min(dt * FOLLOW_RATE, 1.0f);
    const ActorMotion& c = actor.current;
    const ActorRemoteMotion& t = actor.remoteTarget;
    ActorMotion& next = actor.next;
    next.position = {followBy(c.position.x, t.position.x, f), followBy(c.position.y, t.position.y, f),
                     followBy(c.position.z, t.position.z, f)};
    next.pitch = followBy(c.pitch, t.pitch, f);
    next.heading = interpolateAngle(c.heading, t.heading, f);
    next.throttle = followBy(c.throttle, t.throttle, f);
    next.strafe = followBy(c.strafe, t.strafe, f);
    next.lift = followBy(c.lift, t.lift, f);
    next.lean = followBy(c.lean, t.lean, f);
    next.boostLevel = followBy(c.boostLevel, t.boostLevel, f);
}
