// Driven motion against a floor and walls, the drive ramps and the
// machines that follow received states.
#include "tests/world/actor_motion_fixture.h"

// Angles are in tenths of a degree, so 450 is 45 degrees. Floor and wall are added once and serve
// both cases, since spawning again into slot 0 leaves the collision volume alone.
TEST_F(ActorMotionTest, WalkingIntoAWallStopsOneRadiusShortAndSlidesAlongIt)
{
    addFloor(0);
    addWallAcrossZ(6000);
    struct Case {
        const char* name;
        float heading;
        bool slides; // along +x
    } cases[] = {{"straight on", 0, false}, {"at 45 degrees", 450, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = spawn(0, {0, 1000, 0}, c.heading);
        held[0] = forward();
        run(8);
        const Vec3& p = actor.current.position;
        // The centre stops one radius before the plane, and sliding must not bring it any nearer.
        EXPECT_NEAR(p.z, 6000 - actor.radius, 5);
        EXPECT_NEAR(p.y, 1000, 1) << "no gravity, and the floor is not touched";
        if (c.slides) {
            EXPECT_GT(p.x, 3000) << "the slide keeps the sideways part of the drive";
        } else {
            EXPECT_NEAR(p.x, 0, 1);
        }
    }
}

TEST_F(ActorMotionTest, TheWorldBoxHoldsTheMachine)
{
    // The move box is wider, so only the world box stops it.
    setWorldBox({-4000, -4000, -4000}, {4000, 4000, 4000});
    // setWorldBox sets both boxes alike, so the move box has to be widened after it.
    s().moveMin = {-9000, -9000, -9000};
    s().moveMax = {9000, 9000, 9000};
    struct Case {
        float heading;
        // The headings run from +z at 0 through +x at 900 and -z at 1800 to -x at 2700. The end is
        // the face of the box itself: here the centre is held, with no radius kept free as at a
        // wall.
        Vec3 end;
    } cases[] = {{0, {0, 0, 4000}}, {900, {4000, 0, 0}}, {1800, {0, 0, -4000}}, {2700, {-4000, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Actor& actor = spawn(0, {0, 0, 0}, c.heading);
        held[0] = forward();
        run(6);
        EXPECT_NEAR(actor.current.position.x, c.end.x, 1);
        EXPECT_NEAR(actor.current.position.y, c.end.y, 1);
        EXPECT_NEAR(actor.current.position.z, c.end.z, 1);
    }
}

TEST_F(ActorMotionTest, FullLiftTurnsTheForwardDriveStraightUp)
{
    // At full lift the heading must drop out of the result, so directions along and between the
    // axes are tried.
    for (float heading : {0.0f, 900.0f, 2250.0f}) {
        SCOPED_TRACE(heading);
        Actor& actor = spawn(0, {0, 0, 0}, heading);
        // Throttle and lift start at their full value. If they had to ramp up, the first frames
        // would move the machine sideways and the position checks at the end would fail.
        actor.next.throttle = 1;
        actor.next.lift = 1;
        held[0] = forward();
        held[0].lift = 1;
        run(4);
        float speed = actor.stats.maxSpeed;
        // With a speed of zero the tolerances below would be zero too and the test would say
        // nothing about the direction.
        ASSERT_GT(speed, 0);
        EXPECT_NEAR(actor.velocity.x, 0, 1e-3f * speed);
        EXPECT_NEAR(actor.velocity.y, speed, 1e-3f * speed);
        EXPECT_NEAR(actor.velocity.z, 0, 1e-3f * speed);
        // The displacement covers the last frame only, not the whole run.
        EXPECT_NEAR(actor.displacement.y, speed * DT, 1e-3f * speed * DT);
        EXPECT_NEAR(actor.current.position.x, 0, 1);
        EXPECT_NEAR(actor.current.position.z, 0, 1);
    }
}

TEST_F(ActorMotionTest, DriveRampsTakeForwardThenBackward)
{
    struct Case {
        const char* name;
        float forward, backward, strafeLeft, strafeRight;
        // One frame ramps by rate / 64: 12.8 gives a step of 0.2 and 192 a step of 3.
        float start, rate; // throttle and strafe before, ramp per second
        // With both held, 0.5 goes to 0.7 and back to 0.5. With a step of 3 it is cut to 1 on the
        // way up and to -1 on the way down; the other order would end at 1. With neither held, 0.5
        // falls to 0.3, while 0.1 is nearer than one step and stops at 0 instead of crossing it.
        float throttle, strafe;
    } cases[] = {
        {"both held, small step: up and back down", 1, 1, 1, 1, 0.5f, 12.8f, 0.5f, 0.5f},
        {"both held, whole range: the backward step wins", 1, 1, 1, 1, 0.5f, 192, -1, -1},
        {"forward only", 1, 0, 1, 0, 0.5f, 12.8f, 0.7f, 0.7f},
        {"backward only", 0, 1, 0, 1, 0.5f, 12.8f, 0.3f, 0.3f},
        {"neither: back to rest", 0, 0, 0, 0, 0.5f, 12.8f, 0.3f, 0.3f},
        {"neither, within a step of rest", 0, 0, 0, 0, 0.1f, 12.8f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = spawn(0, {0, 0, 0});
        // Set after the spawn, which builds the stats from the type.
        actor.stats.throttleRate = c.rate;
        actor.next.throttle = actor.next.strafe = c.start;
        held[0] = none();
        held[0].moveForward = c.forward;
        held[0].moveBackward = c.backward;
        held[0].strafeLeft = c.strafeLeft;
        held[0].strafeRight = c.strafeRight;
        // DT seconds is a single frame.
        run(DT);
        EXPECT_FLOAT_EQ(actor.next.throttle, c.throttle);
        EXPECT_FLOAT_EQ(actor.next.strafe, c.strafe);
    }
}

TEST_F(ActorMotionTest, PitchIsHeldWithinTheLimitAndHeadingIsNotWrapped)
{
    struct Case {
        float pitch, pitchDelta, heading, headingDelta;
        // 880 + 30 is cut to 890, a degree short of straight up. 3590 + 20 stays 3610 and 10 - 20
        // stays -10, so readers of the heading must accept values outside one turn. The deltas are
        // added whole, not scaled by the frame time.
        float endPitch, endHeading;
    } cases[] = {{880, 30, 3590, 20, 890, 3610}, {-880, -30, 10, -20, -890, -10}, {100, 50, 0, 0, 150, 0}};
    for (const Case& c : cases) {
        Actor& actor = spawn(0, {0, 0, 0}, c.heading);
        actor.next.pitch = c.pitch;
        held[0] = none();
        held[0].pitchDelta = c.pitchDelta;
        held[0].headingDelta = c.headingDelta;
        run(DT);
        EXPECT_FLOAT_EQ(actor.next.pitch, c.endPitch);
        EXPECT_FLOAT_EQ(actor.next.heading, c.endHeading);
    }
}

// Each machine stops on the other's sphere as it stood at the start of the
// frame, so two machines driven into each other overlap at most by one
// frame's travel, then slide around each other.
TEST_F(ActorMotionTest, MachinesDrivenHeadOnStayApart)
{
    struct Case {
        const char* name;
        float offset; // sideways
    } cases[] = {{"exactly head-on", 0}, {"a little aside", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = spawn(0, {0, 0, 0}, 0);
        // Heading 1800 turns the second machine to face the first one.
        Actor& b = spawn(1, {c.offset, 0, 6000}, 1800);
        held[0] = held[1] = forward();
        float closest = 1e9f;
        // Eight seconds, run one frame at a time so that the smallest distance of all frames is
        // caught, not just the last.
        for (int frame = 0; frame < 8 * 64; frame++) {
            run(DT);
            closest = std::min(closest, (a.current.position - b.current.position).length());
        }
        float frameTravel = a.stats.maxSpeed * DT;
        ASSERT_GT(frameTravel, 0);
        // 750 is the distance at which they should touch; one frame's travel and half a unit for
        // rounding are allowed below it.
        EXPECT_GE(closest, 750 - frameTravel - 0.5f);
        EXPECT_GE((a.current.position - b.current.position).length(), 750 - frameTravel - 0.5f);
        // The first machine started at the lower z, so this order can only come from passing. It
        // must happen even with no sideways offset to start the slide.
        EXPECT_GT(a.current.position.z, b.current.position.z) << "they slid past each other";
        s().removeActorBy(1);
    }
}

TEST_F(ActorMotionTest, ADestroyedMachineDrivenHereDriftsToItsPlacementThroughWalls)
{
    addWallAcrossZ(3000);
    Actor& actor = spawn(0, {0, 0, 0});
    // Both states are moved, so the frame starts from the new place and not from the spawn point.
    actor.next.position = actor.current.position = {0, 0, 5000}; // beyond the wall from its placement
    actor.lifeState = ACTOR_DESTROYED;
    held[0] = forward();
    // Two frames of 0.2 s. At 6.66 per second one of them already covers the whole way back, and
    // the run is too short for the wreck to expire.
    run(0.4f, 0.2f);
    EXPECT_FLOAT_EQ(actor.current.position.z, 0) << "followed, not swept";
    EXPECT_EQ(actor.lifeState, ACTOR_DESTROYED);
}

// A frame just over 1/6.66 s lands exactly on the received state.
TEST_F(ActorMotionTest, RemoteMachinesFollowTheirReceivedState)
{
    struct Case {
        float dt;
        float fraction; // of the way covered by one frame
    } cases[] = {{0.1502f, 1}, {0.5f, 1}, {0.15f, 0.15f * 6.66f}, {0.05f, 0.05f * 6.66f}};
    spawn(0, {0, 0, 0});
    addWallAcrossZ(-1000); // not in the way of a followed move
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Controller 7 differs from the 0 of the machines driven here, which makes this one follow
        // its received state.
        Actor& remote = spawn(1, {0, 0, 0}, 100, 7);
        // The order is position, pitch, heading, throttle, strafe, lift, lean, boost level, as the
        // checks below read them.
        remote.remoteTarget = {{1000, 200, -3000}, 30, 300, 0.5f, -0.25f, 1, 40, 0.75f};
        // Must lie beyond the actor's age, or the update would remove the machine during the test.
        remote.expiry = 10;
        held[1] = forward();
        run(c.dt, c.dt);
        const ActorMotion& m = remote.next;
        float f = c.fraction;
        EXPECT_FLOAT_EQ(m.position.x, 1000 * f);
        EXPECT_FLOAT_EQ(m.position.y, 200 * f);
        EXPECT_FLOAT_EQ(m.position.z, -3000 * f);
        EXPECT_FLOAT_EQ(m.pitch, 30 * f);
        // The heading starts at 100, so it covers 200 and not 300: a third of the way gives about
        // 166.6. The wider tolerance is for rounding in the sum.
        EXPECT_NEAR(m.heading, 100 + 200 * f, 1e-2f);
        EXPECT_FLOAT_EQ(m.throttle, 0.5f * f);
        EXPECT_FLOAT_EQ(m.strafe, -0.25f * f);
        EXPECT_FLOAT_EQ(m.lift, f);
        EXPECT_FLOAT_EQ(m.lean, 40 * f);
        EXPECT_FLOAT_EQ(m.boostLevel, 0.75f * f);
        EXPECT_EQ(remote.input.moveForward, 0) << "a remote machine takes no controls";
    }
}

TEST_F(ActorMotionTest, ARemoteMachineIsRemovedTenSecondsAfterItsLastMessage)
{
    spawn(0, {0, 0, 0});
    Actor& remote = spawn(1, {0, 0, 0}, 0, 7);
    s().viewActor = 1;
    remote.expiry = remote.age + 10; // what its last message set
    // Steps of 0.5 are exact in binary, so the age is exactly 10 here and tests the limit itself.
    run(10, 0.5f);
    EXPECT_EQ(remote.inUse, 1) << "at exactly ten seconds it is still there";
    run(1, 0.5f);
    EXPECT_EQ(remote.inUse, 0);
    EXPECT_EQ(s().actorCount, 1);
    // The view must let go of the removed actor, or it would point at a free slot.
    EXPECT_EQ(s().viewActor, -1);
    EXPECT_EQ(s().actors[0].inUse, 1) << "its own machine is kept alive by its update";
}

TEST_F(ActorMotionTest, AWreckIsGoneAfterTwoSecondsAndRemovedAfter)
{
    Actor& actor = spawn(0, {0, 0, 0});
    actor.lifeState = ACTOR_DESTROYED;
    actor.stateTime = 0;
    // Nine frames make 2.25 s and the wreck is still there, which fits a check made before the
    // frame's time is added: the ninth frame sees 2.0 and the tenth 2.25.
    run(2.25f, 0.25f);
    EXPECT_EQ(actor.lifeState, ACTOR_DESTROYED) << "more than two seconds are needed";
    run(0.25f, 0.25f);
    EXPECT_EQ(actor.lifeState, ACTOR_GONE);
    // A gone wreck still holds its slot for a while; only a later frame frees it.
    EXPECT_EQ(actor.inUse, 1);
    run(0.5f, 0.25f);
    EXPECT_EQ(actor.inUse, 0);
}

TEST_F(ActorMotionTest, ClocksAndFullFlags)
{
    Actor& actor = spawn(0, {0, 0, 0});
    // 0.75 + 0.5 is 1.25: one whole second is carried into playSeconds and 0.25 remains.
    actor.playFraction = 0.75f;
    // Less than the run takes away, so this clock must stop at 0. The pickup time has no such
    // floor and runs on to -0.5.
    actor.markerTime = 0.1f;
    actor.hitFlash = 0.5f;
    actor.targetLockTime = 0;
    actor.pickupTime = 0;
    // Armour above its maximum sets both armour flags, while a shield one short sets none. Odd
    // ammunition kinds are one short, so only kinds 0 and 2 count as full.
    actor.armor = actor.stats.maxArmor + 100;
    actor.shield = actor.stats.maxShield - 1;
    for (int kind = 0; kind < AMMO_KIND_COUNT; kind++)
        actor.ammo[kind] = actor.stats.maxAmmo[kind] - (kind % 2);
    int playSeconds = actor.playSeconds;
    run(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(actor.age, 0.5f);
    EXPECT_EQ(actor.playSeconds, playSeconds + 1);
    EXPECT_FLOAT_EQ(actor.playFraction, 0.25f);
    EXPECT_EQ(actor.markerTime, 0);
    EXPECT_FLOAT_EQ(actor.hitFlash, 0);
    EXPECT_EQ(actor.targetLockTime, 0);
    EXPECT_FLOAT_EQ(actor.pickupTime, -0.5f);
    // The whole word is compared, so a flag set by mistake fails the test too.
    EXPECT_EQ(actor.fullFlags, FULL_ARMOR | FULL_ARMOR_EXTRA | FULL_AMMO << 0 | FULL_AMMO << 2);
}

TEST_F(ActorMotionTest, TheFiringAnimationRunsOverOneBurstInterval)
{
    struct Case {
        const char* name;
        float phase, interval;
        int item; // -1: nothing in hand
        // A frame adds dt / interval, here 1/32: 0.25 becomes 0.28125, and 0.99 passes 1 and falls
        // back to 0. Phase 0 means no animation is running. An interval of 0 cannot be divided by,
        // so it ends the animation, and with no item there is no interval to read, so the phase is
        // left alone.
        float next;
    } cases[] = {
        {"runs on", 0.25f, 0.5f, GUN, 0.25f + DT / 0.5f},
        {"ends at 1", 0.99f, 0.5f, GUN, 0},
        {"does not start by itself", 0, 0.5f, GUN, 0},
        {"an interval of none ends it", 0.25f, 0, GUN, 0},
        {"nothing in hand: it stays", 0.25f, 0.5f, -1, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = spawn(0, {0, 0, 0});
        // This changes the shared item table, not the actor, so every case sets it again.
        s().itemInfos[GUN].burstInterval = c.interval;
        // Set after the spawn, which puts the type's own item in hand.
        actor.currentItem = c.item;
        actor.next.firePhase = c.phase;
        held[0] = none();
        run(DT);
        EXPECT_FLOAT_EQ(actor.next.firePhase, c.next);
    }
}

// Values from peers may be anything; the update turns them into angles
// only through the saturating conversion (the sanitizer would stop a plain
// cast out of range).
TEST_F(ActorMotionTest, WildRemoteValuesAreFollowedWithoutFault)
{
    spawn(0, {0, 0, 0});
    Actor& remote = spawn(1, {0, 0, 0}, 0, 7);
    remote.expiry = 100;
    const float huge = 1e30f, nan = std::nanf("");
    // Heading and lift get the NaN, the other fields very large values of either sign, so each
    // kind of number goes through the update.
    remote.remoteTarget = {{huge, -huge, 0}, huge, nan, huge, -huge, nan, huge, huge};
    // Each frame of 0.2 s covers the whole way, so the pitch arrives exactly as sent, without the
    // limit of 890 that driven machines have.
    run(0.6f, 0.2f);
    EXPECT_EQ(remote.inUse, 1);
    EXPECT_EQ(remote.next.pitch, huge) << "followed as received";
    lookFrom({0, 0, 0});
    // Drawing is included because it also has to work from these values.
    s().renderActorsBy(&world->viewVolume, 0);
}
