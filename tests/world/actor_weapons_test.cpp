// Bursts split by the round interval, the records that limit shots in
// flight, the lock-on list and the item switch.
#include "tests/world/combat_fixture.h"

#include <cmath>
#include <vector>

using ActorWeapons = CombatTest;

static const float FRAME = 1.0f / 64;

// One frame of the firing steps as the actor update runs them.
static int fireFrameBy(Stage& stage, int slot, float dt)
{
    int before = stage.bulletSerial;
    stage.lockOnActorsBy(slot, dt);
    stage.actors[slot].fireStart = 0;
    stage.fireActorItemBy(slot, dt);
    return stage.bulletSerial - before;
}

TEST_F(ActorWeapons, BurstsFollowTheRoundInterval)
{
    struct Case {
        const char* name;
        int rounds;
        float roundInterval, burstInterval, dt;
        std::vector<int> shots; // per frame
    } cases[] = {
        {"3 rounds 0.125 s apart", 3, 0.125f, 1, FRAME, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"a frame of two intervals fires all", 3, 0.125f, 1, 0.25f, {3, 0}},
        {"two rounds left over", 3, 0.125f, 1, 0.125f, {2, 1, 0}},
        {"all at once", 4, 0, 1, FRAME, {4, 0}},
        {"a frame of two burst intervals: the sixth is refused", 3, 0, 0.25f, 0.25f, {5, 0}},
        {"no burst interval: one burst a frame", 2, 0, 0, FRAME, {2, 0}},
        {"no rounds", 0, 0, 1, FRAME, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetBullets();
        Actor& actor = placeActorBy(0, {0, 0, 0});
        ActorItemInfo& item = weapon();
        item.roundsPerBurst = c.rounds;
        item.roundInterval = c.roundInterval;
        item.burstInterval = c.burstInterval;
        item.projectileSpeed = 100; // shots stay in flight and hold their records
        actor.ammo[0] = 100;
        actor.input.fire = 1;
        std::vector<int> shots;
        for (size_t frame = 0; frame < c.shots.size(); frame++) {
            shots.push_back(fireFrameBy(stage(), 0, c.dt));
            actor.input.fire = 0;
        }
        EXPECT_EQ(shots, c.shots);
        int expected = 0;
        for (int n : c.shots)
            expected += n;
        EXPECT_EQ(actor.ammo[0], 100 - expected);
    }
}

TEST_F(ActorWeapons, LockedShotsGoToTheLockListInTurn)
{
    struct Case {
        const char* name;
        int leaving; // an enemy that left the cone a while ago, -1 none
        std::vector<int> targets;
    } cases[] = {
        {"three held locks", -1, {1, 2, 3, 1}},
        {"a fading lock comes last", 1, {2, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetBullets();
        Actor& player = placeActorBy(0, {0, 0, 0}, 1);
        for (int j = 1; j <= 3; j++)
            placeActorBy(j, {(float)j * 1000, 0, 20000}, 2).lockOnTime = 100;
        for (int j = 0; j < ACTOR_COUNT; j++)
            stage().lockTimers[j] = 0;
        ActorItemInfo& item = weapon();
        item.lockFactor = 1;
        item.roundsPerBurst = 4;
        item.projectileSpeed = 100;
        player.ammo[0] = 100;
        stage().lockOnActorsBy(0, FRAME);
        if (c.leaving >= 0) {
            stage().actors[c.leaving].lockOnTime = 0;
            stage().lockOnActorsBy(0, 0.5f);
        }
        ASSERT_EQ(stage().lockCount, 3);
        player.input.fire = 1;
        fireFrameBy(stage(), 0, FRAME);
        std::vector<int> targets;
        for (int i = 0; i < stage().bulletCount; i++)
            targets.push_back(stage().bullets[i].target);
        EXPECT_EQ(targets, c.targets);
    }
}

TEST_F(ActorWeapons, SwitchPutsTheItemAwayAndRaisesTheNext)
{
    Actor& actor = placeActorBy(0, {0, 0, 0});
    stage().actorTypes[actor.type].itemIndex[1] = 1;
    stage().requestItemBy(0, 1);
    ASSERT_EQ(actor.switching, 1);
    int away = 0, up = 0;
    while (actor.switching && away < 100) {
        stage().switchActorItemBy(0, FRAME);
        away++;
    }
    while (actor.raise < 1 && up < 100) {
        stage().switchActorItemBy(0, FRAME);
        up++;
        EXPECT_EQ(actor.currentSlot, 1);
    }
    // 0.2 s each way at 1/64 s a frame, the binding a frame of its own.
    EXPECT_EQ(away, 13);
    EXPECT_EQ(up, 13);
    EXPECT_EQ(actor.currentItem, 1);
    EXPECT_EQ(actor.currentAmmoKind, stage().itemInfos[1].ammoKind);
}

// A computer pilot's aim error takes one draw per angle, also when it is
// 0; without a target nothing stands in the way of the shot.
TEST_F(ActorWeapons, ComputerShotsDrawTheirAimErrorAndNeedNoTarget)
{
    struct Case {
        const char* name;
        int aiMode, aimError, ammo;
        int shots, ammoAfter;
        float maxDegrees;
    } cases[] = {
        {"no aim error", AI_COMPUTER, 0, 10, 1, 9, 0.001f},
        {"5 degrees", AI_COMPUTER, 50, 10, 1, 9, 7.1f},
        // A saturated error from a spawn record still aims somewhere.
        {"saturated aim error", AI_COMPUTER, INT32_MAX, 10, 1, 9, 180.0f},
        {"unlimited ammunition", AI_COMPUTER_UNLIMITED, 0, 0, 1, 0, 0.001f},
        {"out of ammunition", AI_COMPUTER, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetBullets();
        placeActorBy(0, {0, 0, -9000});
        Actor& actor = placeActorBy(1, {0, 0, 0});
        actor.aiMode = c.aiMode;
        actor.aiAimError = c.aimError;
        actor.target = -1;
        actor.ammo[0] = c.ammo;
        actor.input.fire = 1;
        weapon().projectileSpeed = 100;
        uint32_t draws = randomIndex;
        EXPECT_EQ(fireFrameBy(stage(), 1, FRAME), c.shots);
        EXPECT_EQ(actor.ammo[0], c.ammoAfter);
        if (c.shots) {
            // One a direction angle, one the muzzle flash's roll.
            EXPECT_EQ(randomIndex - draws, 3u);
            Vec3 v = stage().bullets[0].velocity;
            float degrees = acosf(v.z / v.length()) * 57.29578f;
            EXPECT_LE(degrees, c.maxDegrees);
        }
    }
}
