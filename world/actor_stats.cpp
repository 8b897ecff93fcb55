/*
 * Turns the five parts of a machine and its pilot's statistics into the figures it moves and
 * fights with. Overweight yields a load factor that scales the ramp rate, top speed and boosts,
 * while pilot statistics act as percentages. The top speed must be known before the acceleration
 * and the boost limits, which are derived from it. Nothing is stored here; the result is returned
 * by value.
 */
#include "world/actor.h"

#include "foundation/math/truncation.h"

#include <cmath>

enum { STAT_SPEED = 4, STAT_ARMOR = 6, STAT_SENSORS = 7, STAT_LOAD = 8 };

static const float ROCKET_ARENA_SLOWDOWN = 0.333f;

// Drive values never run backwards; NaN from broken records counts as none.
static float nonNegative(float value)
{
    return value > 0 ? value : 0;
}

// A statistic of 25 gives a factor of 1.25; no pilot gives 1.
static float bonusOf(const int32_t* pilotStats, int stat)
{
    return pilotStats ? pilotStats[stat] * 0.01f + 1 : 1;
}

// Weight above the chest's capacity costs twice its share of the capacity;
// a machine without any capacity cannot move at all.
static float loadFactorOf(float totalWeight, float capacity)
{
    if (totalWeight <= capacity)
        return 1;
    // Capacity 1000 and weight 1250 give 1 - 0.25 * 2 = 0.5, and from 1500 on the factor is zero
    // or less, which nonNegative turns into a standstill.
    float factor = 1 - (totalWeight - capacity) / capacity * 2;
    return std::isfinite(factor) ? factor : -1;
}

static void deriveSensorsBy(ActorStats& stats, const ActorHeadInfo& head, float sensorBonus)
{
    // The bonus applies before squaring, so 10 percent more range is 21 percent more in the
    // squared value.
    float radarRange = sensorBonus * head.radarRange;
    stats.radarRangeSquared = radarRange * radarRange;
    stats.lockAngle = sensorBonus * head.lockAngle;
    stats.headRating = head.rating;
    stats.lockTime = head.lockTime;
    stats.lockHoldTime = head.lockHoldTime;
}

static void deriveBoostsBy(ActorStats& stats, const ActorLegInfo& leg, const ActorBoosterInfo& booster, float load)
{
    // The limits stay zero here, as dividing by the speed would be meaningless.
    if (stats.maxSpeed == 0)
        return;
    // Limits are multiples of the top speed, as throttle is: a boost of 3000 over a speed of 2000
    // gives 1.5. Backward and right are negative, matching the signs in rampDriveBy.
    stats.boostForward = nonNegative(load * (leg.boostForwardBonus + 1) * booster.boostForward / stats.maxSpeed);
    stats.boostBackward = -nonNegative(load * (leg.boostBackwardBonus + 1) * booster.boostBackward / stats.maxSpeed);
    stats.boostLeft = nonNegative(load * (leg.boostStrafeBonus + 1) * booster.boostStrafe / stats.maxSpeed);
    stats.boostRight = -stats.boostLeft;
}

ActorStats computeActorStatsBy(const ActorParts& parts, const int32_t* pilotStats, int rocketArena)
{
    const ActorChestInfo& chest = *parts.chest;
    const ActorArmInfo& arm = *parts.arm;
    const ActorLegInfo& leg = *parts.leg;
    const ActorBoosterInfo& booster = *parts.booster;
    ActorStats stats = {};
    deriveSensorsBy(stats, *parts.head, bonusOf(pilotStats, STAT_SENSORS));
    stats.maxLoad = bonusOf(pilotStats, STAT_LOAD) * chest.capacity;
    stats.totalWeight = leg.weight + arm.weight + booster.weight + parts.head->weight;
    float load = loadFactorOf(stats.totalWeight, chest.capacity);
    float armorBonus = bonusOf(pilotStats, STAT_ARMOR);
    // Adding a half before truncating rounds to the nearest whole number.
    stats.maxArmor = truncateToInt(armorBonus * chest.armor + 0.5f);
    stats.maxShield = truncateToInt(armorBonus * chest.shield + 0.5f);
    stats.armRating = arm.rating;
    for (int kind = 0; kind < AMMO_KIND_COUNT; kind++)
        stats.maxAmmo[kind] = arm.ammoCapacity[kind];
    float slowdown = rocketArena ? ROCKET_ARENA_SLOWDOWN : 1;
    stats.throttleRate = nonNegative(load * bonusOf(pilotStats, STAT_SPEED) * leg.throttleRate) * slowdown;
    stats.tiltFactor = booster.tiltFactor;
    stats.boostDuration = booster.boostDuration;
    stats.boostRechargeTime = booster.boostRechargeTime;
    stats.boostRechargeDelay = booster.boostRechargeDelay;
    float speedStat = pilotStats ? pilotStats[STAT_SPEED] * 0.01f : 0;
    // Pilot and leg bonuses add up: 20 and 0.1 give 1.3.
    stats.maxSpeed = nonNegative(load * (speedStat + leg.speedBonus + 1) * booster.speed);
    // The slowdown affects how fast speed is gained, not the top speed itself.
    stats.acceleration = leg.acceleration * stats.maxSpeed * slowdown;
    deriveBoostsBy(stats, leg, booster, load);
    return stats;
}
