/*
 * Checks computeActorStatsBy on one fixed set of machine parts while capacity, booster speed,
 * pilot and play type vary. Each table row builds a fresh StatParts, hands its five part records
 * over as pointers and compares the result with the expected numbers. The parts weigh 10 + 20 + 30
 * + 40, so a capacity of 100 is just met and a lower one is an overload.
 */
#include "world/actor.h"

#include <gtest/gtest.h>

// Parts of a machine weighing 100 on a chest of the given capacity.
struct StatParts {
    ActorHeadInfo head = {};
    ActorChestInfo chest = {};
    ActorArmInfo arm = {};
    ActorLegInfo leg = {};
    ActorBoosterInfo booster = {};

    StatParts(float capacity, float speed)
    {
        head.weight = 10;
        head.radarRange = 3000;
        head.lockAngle = 150;
        arm.weight = 20;
        leg.weight = 30;
        booster.weight = 40;
        chest.capacity = capacity;
        chest.armor = 401;
        chest.shield = 200;
        leg.throttleRate = 2;
        leg.acceleration = 3;
        leg.speedBonus = 0.5f;
        leg.boostForwardBonus = 1;
        booster.speed = speed;
        booster.boostForward = 2000;
        booster.boostBackward = 1000;
        booster.boostStrafe = 500;
    }

    // The pointers lead into this object, so it must outlive the returned value and whatever reads
    // it.
    ActorParts parts() const { return {&head, &chest, &arm, &leg, &booster}; }
};

TEST(ActorStats, DerivedValuesFollowLoadPilotAndPlayType)
{
    // In the row with bonuses, 20 adds 0.2 to the speed factor (1000 x 1.7 = 1700) and a fifth to
    // the throttle, 10 raises armour to 441.1, cut to 441, and 50 raises the radar range to 4500,
    // squared to 2.025e7.
    const int32_t pilot[CHARACTER_STAT_COUNT] = {0, 0, 0, 0, 20, 0, 10, 50, 0};
    struct Case {
        const char* label;
        float capacity, speed;
        const int32_t* pilot;
        int rocketArena;
        // Top speed is 1000 x (1 + 0.5) = 1500 and acceleration three times that. Boosts are
        // fractions of top speed, so the rows without speed expect 0 and not a division by zero.
        float maxSpeed, throttleRate, acceleration, boostForward, boostBackward, boostLeft;
        int maxArmor;
        float radarRangeSquared;
    } cases[] = {
        {"within capacity", 100, 1000, nullptr, 0, 1500, 2, 4500, 4000.0f / 1500, -1000.0f / 1500, 500.0f / 1500, 401,
         9e6f},
        // 20 over a capacity of 80: the factor drops by half.
        {"overloaded", 80, 1000, nullptr, 0, 750, 1, 2250, 2000.0f / 750, -500.0f / 750, 250.0f / 750, 401, 9e6f},
        {"rocket arena", 100, 1000, nullptr, 1, 1500, 2 * 0.333f, 4500 * 0.333f, 4000.0f / 1500, -1000.0f / 1500,
         500.0f / 1500, 401, 9e6f},
        {"pilot bonuses", 100, 1000, pilot, 0, 1700, 2.4f, 5100, 4000.0f / 1700, -1000.0f / 1700, 500.0f / 1700, 441,
         2.025e7f},
        {"no speed", 100, 0, nullptr, 0, 0, 2, 0, 0, 0, 0, 401, 9e6f},
        {"overloaded past standing", 40, 1000, nullptr, 0, 0, 0, 0, 0, 0, 0, 401, 9e6f},
        {"no capacity", 0, 1000, nullptr, 0, 0, 0, 0, 0, 0, 0, 401, 9e6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StatParts parts(c.capacity, c.speed);
        ActorStats stats = computeActorStatsBy(parts.parts(), c.pilot, c.rocketArena);
        EXPECT_FLOAT_EQ(stats.totalWeight, 100);
        EXPECT_FLOAT_EQ(stats.maxSpeed, c.maxSpeed);
        EXPECT_FLOAT_EQ(stats.throttleRate, c.throttleRate);
        EXPECT_FLOAT_EQ(stats.acceleration, c.acceleration);
        EXPECT_FLOAT_EQ(stats.boostForward, c.boostForward);
        EXPECT_FLOAT_EQ(stats.boostBackward, c.boostBackward);
        EXPECT_FLOAT_EQ(stats.boostLeft, c.boostLeft);
        EXPECT_FLOAT_EQ(stats.boostRight, -c.boostLeft);
        EXPECT_EQ(stats.maxArmor, c.maxArmor);
        EXPECT_FLOAT_EQ(stats.radarRangeSquared, c.radarRangeSquared);
    }
}
