// The booster's energy over time: drain while boosting and moving, the
// delay, the refill, and exhaustion until half of it is back.
#include "tests/world/actor_motion_fixture.h"

// Takes one machine through a sequence of boost phases and compares its energy and its exhausted
// and low flags after each; a second test zeroes one boost time per case. The phases share the
// actor, so each starts from what the previous one left, and changing a duration shifts the later
// numbers. Steps are 0.25 s, which a float holds exactly: boosting costs 0.125 a step and
// refilling returns 0.0625, so five refilling steps lift 0.5 to 0.8125.
TEST_F(ActorMotionTest, BoostEnergyAsATimeline)
{
    Actor& actor = spawn(0, {0, 0, 0});
    actor.stats.boostDuration = 2;
    actor.stats.boostRechargeDelay = 1;
    actor.stats.boostRechargeTime = 4;
    struct Phase {
        const char* name;
        ActorInput input;
        float seconds;
        float energy;
        int exhausted, low;
    } phases[] = {
        {"boosting forward drains", forward(1), 1, 0.5f, 0, 0},
        {"boost without a movement control does not", [] {
             ActorInput in = none();
             in.boost = 1;
             return in;
         }(),
         0.75f, 0.5f, 0, 0},
        {"the delay has passed: refill", none(), 1.25f, 0.8125f, 0, 0},
        {"drained to nothing: exhausted", forward(1), 2, 0, 1, 1},
        {"exhausted, the boost is refused and the energy returns", forward(1), 2.25f, 0.4375f, 1, 0},
        {"half is back: exhaustion ends", forward(1), 0.25f, 0.5f, 0, 0},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        held[0] = phase.input;
        run(phase.seconds, 0.25f);
        EXPECT_NEAR(actor.boostEnergy, phase.energy, 1e-5f);
        EXPECT_EQ(actor.boostExhausted, phase.exhausted);
        EXPECT_EQ(actor.boostLow, phase.low);
        // Only the phase ending at 0.4375 gets here: boost is still asked for, but half the energy
        // is not yet back.
        if (phase.exhausted && phase.energy > 0) {
            EXPECT_EQ(actor.input.boost, 0) << "no boost while exhausted";
        }
    }
}

TEST_F(ActorMotionTest, ZeroBoostTimesLeaveTheEnergyAsItIs)
{
    struct Case {
        const char* name;
        float duration, delay, recharge;
        ActorInput input;
        float energy, delayAfter;
    } cases[] = {
        {"no duration", 0, 1, 4, forward(1), 0.5f, 0},
        {"no delay", 2, 0, 4, none(), 0.5f, 0},
        {"no recharge time", 2, 1, 0, none(), 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = spawn(0, {0, 0, 0});
        actor.stats.boostDuration = c.duration;
        actor.stats.boostRechargeDelay = c.delay;
        actor.stats.boostRechargeTime = c.recharge;
        actor.boostEnergy = 0.5f;
        // Without a recharge time the delay clock starts at 0.5 and must stand at 1, the whole
        // delay, after 2 s.
        actor.rechargeDelay = c.delay > 0 && c.recharge == 0 ? 0.5f : 0;
        held[0] = c.input;
        run(2, 0.25f);
        EXPECT_FLOAT_EQ(actor.boostEnergy, c.energy);
        EXPECT_FLOAT_EQ(actor.rechargeDelay, c.delayAfter);
        // A rate made by dividing by a zero time would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(actor.boostEnergy));
    }
}
