// Shots in flight: travel times, hits on the nearest machine, splash,
// guidance, the pool's limit and the records of other machines' shots.
#include "tests/world/combat_fixture.h"

#include <cmath>

using Bullets = CombatTest;

static const float FRAME = 1.0f / 64;

// Both vectors must have a length, as a zero one would make the quotient not a number. The cosine
// is held to -1 to 1 because rounding can push it slightly past, where acosf has no result.
static float degreesBetween(const Vec3& a, const Vec3& b)
{
    float c = dotProduct(a, b) / (a.length() * b.length());
    return acosf(c > 1 ? 1 : c < -1 ? -1 : c) * 57.29578f;
}

TEST_F(Bullets, TravelTimeFollowsRangeAndSpeed)
{
    struct Case {
        // Travel time is range over speed, 10000 / 5000 = 2 seconds; a speed of zero or below
        // gives 0 and not a division by zero or a negative time.
        float range, speed, travelTime;
    } cases[] = {{10000, 5000, 2.0f}, {10000, 500, 0}, {10000, 1000, 10.0f}, {10000, 0, 0}, {10000, -5, 0}};
    placeActorBy(0, {0, 0, -5000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        stage().resetBullets();
        ActorItemInfo& item = weapon();
        item.range = c.range;
        item.projectileSpeed = c.speed;
        int slot = stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1);
        ASSERT_EQ(slot, 0);
        EXPECT_FLOAT_EQ(stage().bullets[slot].travelTime, c.travelTime);
        EXPECT_FLOAT_EQ(stage().bullets[slot].end.z, c.range);
    }
}

// An instant shot reaches its end in the frame it flies and arrives, with
// any hit, on the next.
TEST_F(Bullets, InstantShotHitsOnTheNextUpdate)
{
    for (bool target : {false, true}) {
        SCOPED_TRACE(target);
        stage().resetBullets();
        placeActorBy(0, {0, 0, -5000}, 1);
        Actor& victim = placeActorBy(1, {0, 0, 4000}, 2);
        victim.armor = victim.shield = 1000;
        // A hidden machine is not struck, so the miss runs with the victim in the same place.
        if (!target)
            victim.hidden = 1;
        weapon().damageMode = 1;
        int slot = stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1);
        stage().updateBullets(FRAME);
        ASSERT_TRUE(stage().bullets[slot].active);
        // The shot stops before the victim's centre by its radius and 10 more units; a miss runs
        // on to the range of 10000.
        float expectedZ = target ? 4000 - 10 - victim.radius : 10000;
        EXPECT_NEAR(stage().bullets[slot].position.z, expectedZ, 0.5f);
        EXPECT_EQ(stage().bullets[slot].hitActor, target ? 1 : -1);
        EXPECT_EQ(victim.armor, 1000);
        stage().updateBullets(FRAME);
        EXPECT_FALSE(stage().bullets[slot].active);
        EXPECT_EQ(victim.armor, target ? 1000 - 9 : 1000);
        EXPECT_EQ(countEffectsOf(EFFECT_HIT_SPARK), target ? 1 : 0);
        stage().resetEffects();
    }
}

TEST_F(Bullets, TheNearerMachineAlongTheSegmentIsHit)
{
    placeActorBy(0, {0, 0, -5000}, 1);
    placeActorBy(1, {0, 0, 6000}, 2);
    // The nearer machine has the higher slot, so taking the first one found in slot order would
    // pick the wrong victim.
    placeActorBy(2, {0, 0, 3000}, 3);
    weapon();
    int slot = stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1);
    stage().updateBullets(FRAME);
    EXPECT_EQ(stage().bullets[slot].hitActor, 2);
}

TEST_F(Bullets, SplashIsFullAtTheCentreAndAboutHalfAtTheEdge)
{
    ActorItemInfo& item = weapon();
    item.splashRadius = 1000;
    item.damage = 100;
    item.damageMode = 1;
    Actor& victim = placeActorBy(1, {0, 0, 4000}, 2);
    // The point where the shot stops, so the shooter stands at distance 0 from the splash, the
    // edge machine at 999 and the outside one at 1001.
    Vec3 impact = {0, 0, 4000 - item.flashSize - victim.radius};
    // The shooter stands where its shot strikes: its own splash reaches it.
    Actor& shooter = placeActorBy(0, impact, 1);
    Actor& edge = placeActorBy(2, impact + Vec3{item.splashRadius - 1, 0, 0}, 3);
    Actor& outside = placeActorBy(3, impact + Vec3{0, item.splashRadius + 1, 0}, 4);
    for (Actor* a : {&victim, &shooter, &edge, &outside})
        a->armor = a->shield = 1000;
    stage().addBulletBy(-1, 0, -1, localShot({0, 0, -3000}, {0, 0, 1}), 1);
    stage().updateBullets(FRAME);
    stage().updateBullets(FRAME);
    // 100 and trunc(100 x 0.5005), each less one by a modifier of 0.
    EXPECT_EQ(victim.armor, 1000 - 99);
    EXPECT_EQ(shooter.armor, 1000 - 99);
    // At 999 of 1000 units the share is 1 - 0.5 x 0.999 = 0.5005, giving 50 whole points before
    // the one is taken off.
    EXPECT_EQ(edge.armor, 1000 - 49);
    EXPECT_EQ(outside.armor, 1000);
    EXPECT_EQ(shooter.lastAttacker, 0);
}

TEST_F(Bullets, PoolOf400RefusesTheNextAndTheRecordStaysFree)
{
    Actor& shooter = placeActorBy(0, {0, 0, -5000});
    weapon().projectileSpeed = 100;
    for (int i = 0; i < BULLET_COUNT; i++)
        ASSERT_EQ(stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1), i);
    EXPECT_EQ(stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1), -1);
    ShotOrder noItem = localShot({0, 0, 0}, {0, 0, 1});
    noItem.item = -1;
    // One slot is freed so that the order without an item fails for that reason alone and not for
    // a full pool; the valid shot after it must then get slot 5, which fills the pool again.
    stage().removeBulletBy(5);
    EXPECT_EQ(stage().addBulletBy(-1, 0, -1, noItem, 1), -1);
    EXPECT_EQ(stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, {0, 0, 1}), 1), 5);

    shooter.input.fire = 1;
    stage().fireActorItemBy(0, FRAME);
    // With the pool full the trigger yields no bullet, so no record may name one.
    for (int k = 0; k < WEAPON_RECORD_COUNT; k++)
        EXPECT_EQ(shooter.weaponBullets[k], -1);
}

// Each re-aim turns a guided shot by at most its turn, about the axis
// towards the goal; a goal straight behind leaves it on its course.
TEST_F(Bullets, GuidedShotTurnsAtMostItsTurnPerReaim)
{
    // The side target is 90 degrees off and is cut to the limit of 10; the one nearly ahead needs
    // only atan(20 / 5000) = 0.23 degrees and is met in full. Straight behind, the two directions
    // are opposite, their cross product is zero and there is no axis to turn about.
    struct Case {
        const char* name;
        Vec3 target;
        bool hasTarget;
        float firstTurn;
    } cases[] = {
        {"target to the side", {5000, 0, 0}, true, 10},
        {"target nearly ahead", {20, 0, 5000}, true, 0.23f},
        {"target straight behind", {0, 0, -5000}, true, 0},
        {"no target: the far aim ahead", {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetBullets();
        placeActorBy(0, {0, 3000, 0});
        // Hidden keeps the shot from striking the machine, while it can still be steered towards
        // it.
        placeActorBy(1, c.target, 2).hidden = 1;
        ActorItemInfo& item = weapon();
        item.homing = 100;
        item.projectileSpeed = 1000;
        int slot = stage().addBulletBy(-1, 0, c.hasTarget ? 1 : -1, localShot({0, 0, 0}, {0, 0, 1}), 1);
        Bullet& b = stage().bullets[slot];
        Vec3 start = b.velocity;
        stage().updateBullets(FRAME);
        EXPECT_NEAR(degreesBetween(start, b.velocity), c.firstTurn, 0.05f);
        EXPECT_NEAR(b.velocity.length(), 1000, 0.5f);
        // No new aim until a fifteenth of a second has passed.
        Vec3 held = b.velocity;
        // Three frames are 3/64, about 0.047 seconds, short of the 0.067 after which a new aim is
        // due.
        for (int i = 0; i < 3; i++)
            stage().updateBullets(FRAME);
        EXPECT_NEAR(degreesBetween(held, b.velocity), 0, 0.01f);
        stage().updateBullets(FRAME);
        EXPECT_LE(degreesBetween(held, b.velocity), 10.05f);
    }
}

// Shot records of a machine driven elsewhere, as a game message left them.
TEST_F(Bullets, DamagedRemoteShotRecordsAreHandledSafely)
{
    // In a record the first number is 0 when it is inactive, the third is the id of the machine
    // hit, the fourth the index of a plane, the fifth 1 once arrival is reported, and the last the
    // aim. After four frames a usable record still has its bullet, while a finished or refused one
    // has -1.
    struct Case {
        const char* name;
        int item;
        WeaponRecord record;
        bool bullet;
        int hitActor;
    } cases[] = {
        {"plane index past the planes", 0, {1, 1, -1, 1 << 30, 0, {0, 0, 1000}}, true, -1},
        {"negative plane index", 0, {1, 1, -1, -77, 0, {0, 0, 1000}}, true, -1},
        {"unknown actor id", 0, {1, 1, 12345, -1, 0, {0, 0, 1000}}, true, -1},
        {"actor id as a slot", 0, {1, 1, 1, -1, 0, {0, 0, 1000}}, true, -1},
        {"the victim's id", 0, {1, 1, 700, -1, 0, {0, 0, 1000}}, true, 2},
        {"aim at the muzzle", 0, {1, 1, -1, -1, 0, {0, 0, 0}}, true, -1},
        {"aim not a number", 0, {1, 1, -1, -1, 0, {NAN, INFINITY, -INFINITY}}, true, -1},
        {"arrival reported", 0, {1, 1, 700, -1, 1, {3000, 0, 0}}, false, 2},
        {"item index past the table", 999, {1, 1, -1, -1, 0, {0, 0, 1000}}, false, -1},
        {"item index -1", -1, {1, 1, -1, -1, 0, {0, 0, 1000}}, false, -1},
        {"inactive record", 0, {0, 1, 700, 5, 0, {0, 0, 1000}}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetBullets();
        placeActorBy(0, {0, 0, -5000}, 1);
        Actor& remote = placeActorBy(1, {0, 0, 0}, 2);
        Actor& victim = placeActorBy(2, {3000, 0, 0}, 3);
        // An id unlike its slot shows that the record's number is looked up as an id: 700 finds
        // slot 2, while 1 finds nothing.
        victim.id = 700;
        victim.armor = victim.shield = 1000;
        weapon();
        remote.controller = 5;
        remote.currentItem = c.item;
        remote.weaponRecords[0] = c.record;
        for (int frame = 0; frame < 4; frame++) {
            // Raised before each step, as though the same message had come again, to bring out a
            // hit counted twice.
            remote.remoteFresh = 1;
            stage().fireActorItemBy(1, FRAME);
            stage().updateBullets(FRAME);
        }
        int b = remote.weaponBullets[0];
        EXPECT_EQ(b >= 0, c.bullet);
        if (b >= 0) {
            EXPECT_EQ(stage().bullets[b].hitPlane, nullptr);
            EXPECT_EQ(stage().bullets[b].hitActor, c.hitActor);
        }
        // A hit reported frame after frame is dealt once.
        EXPECT_EQ(victim.shield, c.hitActor == 2 ? 1000 - 9 : 1000);
    }
}

// Missiles leave on a cone of about 8.13 degrees around the aim, never
// away from it.
TEST_F(Bullets, MissilesScatterOnAConeAroundTheAim)
{
    placeActorBy(0, {0, 0, -5000});
    ActorItemInfo& item = weapon();
    item.projectileKind = PROJECTILE_MISSILE;
    item.projectileSpeed = 1000;
    // The cone must be built around the aim and not around a fixed axis, so the aims run along z,
    // along x and aslant; each has length 1.
    const Vec3 aims[] = {{0, 0, 1}, {1, 0, 0}, {0.6f, -0.8f, 0}};
    for (const Vec3& aim : aims) {
        for (int shot = 0; shot < 8; shot++) {
            stage().resetBullets();
            int slot = stage().addBulletBy(-1, 0, -1, localShot({0, 0, 0}, aim), 1);
            EXPECT_NEAR(degreesBetween(stage().bullets[slot].velocity, aim), 8.13f, 0.05f);
        }
    }
}
