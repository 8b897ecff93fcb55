/*
 * Steers scripted machines at their enemies and keeps count of what the firing did. Aiming
 * replaces only the turning and fire fields of an input, so movement set beforehand stays.
 * Counting consumes the actors' flags, so it belongs once after each world step, and the digest
 * then takes the running totals.
 */
#include "tools/writers/world_combat.h"

#include "foundation/math/angle.h"
#include "tools/writers/world_harness.h"

#include <cmath>

static const float TURN_RATE = 1800;      // tenths of a degree a second
// In tenths of a degree, so 6 degrees either way.
static const float AIM_TOLERANCE = 60;    // how square the machine must face before it fires
static const float FIRE_RANGE = 20000;
static const float TENTHS_PER_RADIAN = 1800 / 3.14159265f;

static int nearestEnemyOf(const Stage& stage, int slot)
{
    const Actor& self = stage.actors[slot];
    int best = -1;
    float bestDistance = 0;
    for (int j = 0; j < stage.actorCount; j++) {
        const Actor& other = stage.actors[j];
        if (j == slot || !other.inUse || other.lifeState != ACTOR_ACTIVE || other.team == self.team)
            continue;
        float d = (other.current.position - self.current.position).length();
        // The strict comparison keeps the lower slot when two enemies are equally far; -1 means
        // there is none.
        if (best < 0 || d < bestDistance) {
            best = j;
            bestDistance = d;
        }
    }
    return best;
}

static float limitedBy(float delta, float limit)
{
    return delta > limit ? limit : delta < -limit ? -limit : delta;
}

void aimAtNearestEnemyBy(const Stage& stage, int slot, float dt, ActorInput& input)
{
    int enemy = nearestEnemyOf(stage, slot);
    // Without an enemy the input stays as the caller filled it, scripted turning included.
    if (enemy < 0)
        return;
    const ActorMotion& own = stage.actors[slot].current;
    Vec3 d = stage.actors[enemy].current.position - own.position;
    float level = sqrtf(d.x * d.x + d.z * d.z);
    // Heading h faces (sin h, 0, cos h); a positive pitch lowers the nose.
    float heading = normalizeAngle(atan2f(d.x, d.z) * TENTHS_PER_RADIAN);
    // The level distance is never negative, so the pitch stays within 900 tenths either way and a
    // plain subtraction serves for the tilt.
    float pitch = atan2f(-d.y, level) * TENTHS_PER_RADIAN;
    float turn = getAngleDifference(own.heading, heading);
    float tilt = pitch - own.pitch;
    // The limit scales with the step: at dt = 0.02 a machine turns at most 36 tenths, or 3.6
    // degrees.
    input.headingDelta = limitedBy(turn, TURN_RATE * dt);
    input.pitchDelta = limitedBy(tilt, TURN_RATE * dt);
    // Judged by the angles before this step's turn is applied.
    input.fire = fabsf(turn) < AIM_TOLERANCE && fabsf(tilt) < AIM_TOLERANCE && d.length() < FIRE_RANGE;
}

void countCombatBy(Stage& stage, CombatCounts& counts)
{
    // Shots are the growth of the serial: from 12 to 15 counts three. lastSerial must be set when
    // a run starts, or earlier bullets are counted too.
    counts.shots += stage.bulletSerial - counts.lastSerial;
    counts.lastSerial = stage.bulletSerial;
    for (int slot = 0; slot < stage.actorCount; slot++) {
        Actor& actor = stage.actors[slot];
        counts.hits += actor.hitFlag;
        counts.kills += actor.destroyed;
        // Cleared once read, so the next frame does not count the same hit or kill again.
        actor.hitFlag = 0;
        actor.destroyed = 0;
    }
}

void appendCombatDigestBy(WorldDigest& digest, const Stage& stage, const CombatCounts& counts)
{
    digest.addInt(counts.shots);
    digest.addInt(counts.hits);
    digest.addInt(counts.kills);
    digest.addInt(stage.bulletCount);
    digest.addInt(stage.effectCount);
}
