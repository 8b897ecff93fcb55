// Computer control, step by step: machines placed by hand on an open zone
// and the control step called as the actor update calls it, with the
// control block cleared before each step as the update clears it.
#include "tests/world/computer_fixture.h"

#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"

#include <cmath>
#include <cstring>

// Sets up machines, paths and random draws by hand, runs single control steps and reads back the
// input block, the goal, the target and the clocks. A test places its machines, overrides the
// fields it is about, then steps; the control code reads those fields and writes the controls that
// the expectations look at. Paths go through the stage's shared trigger and way point tables, and
// random choices through the shared index into the random table, so a test that predicts a choice
// notes or sets that index before the call. Angles are in tenths of a degree, with heading 0 along
// +z and 900 along +x.
class ActorControlTest : public ComputerFixture {
protected:
    // A computer machine of `type` driven here, with no radar and no
    // wandering unless a test gives it them.
    Actor& addMachine(int slot, Vec3 position, int type = 1, int mode = AI_COMPUTER)
    {
        stage().allocActorBy(slot, -1, PLAYER, {type, mode, position, 0, 0});
        Actor& actor = stage().actors[slot];
        // A zero radar range finds nobody, and clocks of 1000 s outlast the loops of these tests,
        // the longest of which is capped at 20 s. A test that wants the radar sets both the range
        // and targetCheckTime again after this call.
        actor.stats.radarRangeSquared = 0;
        actor.wanderTime = 1000;
        actor.targetCheckTime = 1000;
        return actor;
    }

    void step(int slot, float dt)
    {
        // Without the clear, controls set by an earlier step would still stand and the checks for
        // zero would read them. Clocks such as hitFlash and targetLockTime are not run here; a
        // test that needs them to fall counts them down itself.
        stage().clearActorInputBy(slot);
        stage().processActorControlBy(slot, dt);
    }

    // The mission's paths: one trigger per list of way points, no commands.
    void setPaths(const std::vector<std::vector<Vec3>>& paths)
    {
        Stage& s = stage();
        // Way points of all the triggers lie back to back in one table, and each trigger points at
        // its first. Lists of one and two points put trigger 0 at index 0 and trigger 1 at index
        // 1, with a wayPointCount of 3.
        int point = 0;
        for (size_t t = 0; t < paths.size(); t++) {
            Trigger& trigger = s.triggers[t];
            trigger = Trigger{};
            trigger.wayPointCount = (int)paths[t].size();
            trigger.wayPoints = &s.wayPoints[point];
            for (const Vec3& position : paths[t])
                s.wayPoints[point++] = {position, 0, nullptr};
        }
        // The counts bound what belongs to the zone. Entries past them may still hold an earlier
        // test's paths, so both counts have to be set along with the tables.
        s.triggerCount = (int)paths.size();
        s.wayPointCount = point;
    }

    // An index of the random sequence whose value modulo `m` satisfies `test`.
    template <class Test> static uint32_t randomIndexWhere(int m, Test test)
    {
        // The first match is enough, since a test only needs some index that leads to the wanted
        // branch. It sets randomIndex to the result, so that the next draw takes that very entry.
        for (uint32_t i = 0; i < RANDOM_TABLE_SIZE; i++)
            if (test(randomTable[i] % m))
                return i;
        // Zero also comes back when no entry matches; the expectations of the calling test then
        // have to show it.
        return 0;
    }
};

// Turning, boosting and firing do not count as driving, so a machine that stands still may do them
// and this stays false.
static bool isDriving(const ActorInput& in)
{
    return in.moveForward || in.moveBackward || in.strafeLeft || in.strafeRight || in.lift;
}

// The offset to the goal is taken in the machine's own axes, and the longest one drives if it
// passes 500. With {0, 700, 600} the 700 upwards wins over the 600 ahead. The limit is per axis:
// {300, 300, 300} is about 520 away, yet no control is set. Rising is lift with forward and
// sinking is lift with backward, so lift alone does not tell the direction.
TEST_F(ActorControlTest, TheGoalDecidesTheDriveControls)
{
    struct Case {
        const char* name;
        Vec3 goal; // relative to the machine
        float pitch, heading;
        float forward, backward, left, right;
        int lift;
    } cases[] = {
        {"400 ahead is close enough", {0, 0, 400}, 0, 0, 0, 0, 0, 0, 0},
        {"600 ahead", {0, 0, 600}, 0, 0, 1, 0, 0, 0, 0},
        {"600 behind", {0, 0, -600}, 0, 0, 0, 1, 0, 0, 0},
        {"600 to the left (+x)", {600, 0, 0}, 0, 0, 0, 0, 1, 0, 0},
        {"600 to the right", {-600, 0, 0}, 0, 0, 0, 0, 0, 1, 0},
        {"600 above rises", {0, 600, 0}, 0, 0, 1, 0, 0, 0, 1},
        {"600 below sinks", {0, -600, 0}, 0, 0, 0, 1, 0, 0, 1},
        {"ahead but more above", {0, 700, 600}, 0, 0, 1, 0, 0, 0, 1},
        {"300 each way: nothing dominates past 500", {300, 300, 300}, 0, 0, 0, 0, 0, 0, 0},
        {"+x is ahead when heading 90 degrees", {600, 0, 0}, 0, 900, 1, 0, 0, 0, 0},
        {"below the lowered nose is ahead", {0, -600, 600}, 450, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = addMachine(1, {0, 1000, 0});
        // Wanted and current angles are made equal, which leaves nothing to turn, so the controls
        // follow from the goal alone. With the nose lowered by 450, the goal {0, -600, 600} lies
        // about 849 straight ahead.
        a.current.pitch = a.aiPitch = c.pitch;
        a.current.heading = a.aiHeading = c.heading;
        a.aiGoal = a.current.position + c.goal;
        step(1, 0.1f);
        EXPECT_EQ(a.input.moveForward, c.forward);
        EXPECT_EQ(a.input.moveBackward, c.backward);
        EXPECT_EQ(a.input.strafeLeft, c.left);
        EXPECT_EQ(a.input.strafeRight, c.right);
        EXPECT_EQ(a.input.lift, c.lift);
        EXPECT_EQ(a.input.boost, 0);
    }
}

// The turn in one step is the difference to the wanted angle, limited to turnRate * dt in either
// direction. At 900 and 0.1 s the limit is 90, so a difference of 50 passes whole and one of 400
// becomes 90. Headings take the shorter way round: from 100 to 3500 is -200, cut to -90, and from
// 3550 to 30 is +80, which fits the limit of 450 at 0.5 s.
TEST_F(ActorControlTest, TurningFollowsTheWantedAnglesAtTheTurnRate)
{
    struct Case {
        float pitch, heading, aiPitch, aiHeading, dt, turnRate;
        float pitchDelta, headingDelta;
    } cases[] = {
        {0, 0, 50, 30, 0.1f, 900, 50, 30},
        {0, 0, 400, 900, 0.1f, 900, 90, 90},
        {0, 100, -400, 3500, 0.1f, 900, -90, -90},
        {0, 3550, 0, 50, 0.1f, 900, 0, 90}, // the shorter way across 0
        {0, 3550, 0, 30, 0.5f, 900, 0, 80},
        {200, 0, -200, 0, 0.05f, 600, -30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " -> " << c.aiHeading);
        Actor& a = addMachine(1, {0, 1000, 0});
        a.current.pitch = c.pitch;
        a.current.heading = c.heading;
        a.aiPitch = c.aiPitch;
        a.aiHeading = c.aiHeading;
        a.aiTurnRate = c.turnRate;
        step(1, c.dt);
        EXPECT_NEAR(a.input.pitchDelta, c.pitchDelta, 1e-3);
        EXPECT_NEAR(a.input.headingDelta, c.headingDelta, 1e-3);
    }
}

TEST_F(ActorControlTest, AWaitingMachineNeitherMovesNorTurnsButFiresAtItsTarget)
{
    Actor& a = addMachine(1, {0, 1000, 0});
    a.stats.radarRangeSquared = 10000.0f * 10000.0f;
    a.targetCheckTime = 0;
    a.aiFirePause = 0.5f;
    a.aiFireBurst = 0.3f;
    a.orderWait = 5;
    // About 6,700 away, inside the radar range of 10,000, and off to one side, so a machine that
    // was not waiting would have to turn and headingDelta would show it.
    stage().actors[PLAYER].current.position = {3000, 1000, 6000};
    int firing = 0;
    const float dt = 0.1f;
    // These 49 frames end at 4.9 s, just short of the 5 s wait. The two frames after the loop pass
    // 5 s however the repeated 0.1 f rounds, which an exact count of 50 would not guarantee.
    for (int frame = 0; frame < 49; frame++) {
        step(1, dt);
        ASSERT_EQ(a.target, PLAYER);
        EXPECT_FALSE(isDriving(a.input)) << frame;
        EXPECT_EQ(a.input.pitchDelta, 0) << frame;
        EXPECT_EQ(a.input.headingDelta, 0) << frame;
        firing += a.input.fire;
    }
    EXPECT_GT(firing, 10) << "bursts of 0.3 s every 0.5 s";
    EXPECT_LT(firing, 30);
    for (int frame = 0; frame < 2; frame++)
        step(1, dt);
    EXPECT_TRUE(isDriving(a.input)) << "off to circle the target once the wait is over";
    EXPECT_NE(a.input.headingDelta, 0);
}

// The player is found by radar first, so the change to slot 2 can only come from the hit. The hold
// is then measured by moving the attacker out of range and counting frames until the machine lets
// go of it.
TEST_F(ActorControlTest, AHitTurnsTheMachineOnItsAttackerFor10AndAHalfSeconds)
{
    Stage& s = stage();
    Actor& a = addMachine(1, {0, 1000, 0});
    a.stats.radarRangeSquared = 10000.0f * 10000.0f;
    a.targetCheckTime = 0;
    s.actors[PLAYER].current.position = {0, 1000, 5000};
    step(1, 0.1f);
    ASSERT_EQ(a.target, PLAYER);
    addMachine(2, {0, 1000, -5000}, 2);
    a.hitFlash = 0.5f;
    a.lastAttacker = 2;
    step(1, 0.1f);
    EXPECT_EQ(a.target, 2) << "the attacker at once";
    EXPECT_FLOAT_EQ(a.targetLockTime, 10.5f);
    // The attacker leaves the radar range; the clocks run as the update runs them.
    s.actors[2].current.position = {0, 1000, -50000};
    const float dt = 0.1f;
    int frames = 0;
    // The cap of 200 frames ends the loop if the target is never dropped; 20 s then fails the
    // upper bound below.
    while (a.target == 2 && frames < 200) {
        a.hitFlash = a.hitFlash > dt ? a.hitFlash - dt : 0;
        a.targetLockTime = a.targetLockTime > dt ? a.targetLockTime - dt : 0;
        step(1, dt);
        frames++;
    }
    // The lower bound allows one frame less than the 10.5 s lock. The upper one adds the 0.5 s
    // between target checks and one frame of 0.1 s, which makes 11.1.
    EXPECT_GE(frames * dt, 10.4f) << "held regardless of range";
    EXPECT_LE(frames * dt, 11.1f) << "dropped at the first check after the hold";
    // One long step covers a whole check interval, so the next radar search is sure to fall in it.
    step(1, 0.5f);
    EXPECT_EQ(a.target, PLAYER) << "the radar finds the player again";
}

// The radar range stays at zero and the target clock at 1000, as addMachine leaves them, so a
// target can only come from the hit. A refused attacker leaves the target at -1, and slot 500 must
// be turned down before it is used as an index.
TEST_F(ActorControlTest, RetaliationNeedsALiveAttackerOtherThanTheMachineItself)
{
    struct Case {
        const char* name;
        int attacker;
        bool attackerAlive;
        int target;
    } cases[] = {
        {"a live attacker", 2, true, 2},
        {"a destroyed attacker", 2, false, -1},
        {"its own splash", 1, true, -1},
        {"no slot at all", 500, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = addMachine(1, {0, 1000, 0});
        Actor& b = addMachine(2, {0, 1000, 5000}, 2);
        b.lifeState = c.attackerAlive ? ACTOR_ACTIVE : ACTOR_DESTROYED;
        a.hitFlash = 0.5f;
        a.lastAttacker = c.attacker;
        step(1, 0.1f);
        EXPECT_EQ(a.target, c.target);
    }
}

// Slot order decides, not distance: the enemy in slot 2 at 5,000 wins over the one in slot 3 at
// 3,000. Each other case spoils slot 2 in a single way, so that the search has to go on to slot 3.
TEST_F(ActorControlTest, TheRadarTakesTheFirstVisibleEnemyInRange)
{
    struct Other {
        Vec3 position;
        int type, lifeState;
    };
    struct Case {
        const char* name;
        std::vector<Other> others; // slots 2, 3, ...
        int target;
    } cases[] = {
        {"the first in slot order", {{{0, 1000, 5000}, 1, 1}, {{0, 1000, 3000}, 1, 1}}, 2},
        {"not of its own team", {{{0, 1000, 5000}, 2, 1}, {{0, 1000, 3000}, 1, 1}}, 3},
        {"not out of range", {{{0, 1000, 9000}, 1, 1}, {{0, 1000, 3000}, 1, 1}}, 3},
        {"not a wreck", {{{0, 1000, 5000}, 1, 2}, {{0, 1000, 3000}, 1, 1}}, 3},
        {"not below the ground", {{{0, -800, 5000}, 1, 1}, {{0, 1000, 3000}, 1, 1}}, 3},
        {"none", {{{0, 1000, 9000}, 1, 1}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage& s = stage();
        // The player is an enemy too and has to stand outside the 8,000 range, or the radar could
        // take it instead of the machines under test.
        s.actors[PLAYER].current.position = {0, 1000, -20000};
        Actor& a = addMachine(1, {0, 1000, 0}, 2);
        a.stats.radarRangeSquared = 8000.0f * 8000.0f;
        // Due within the step of 0.1 s, so the search runs once; the clock must then be back at
        // the full 0.5 s.
        a.targetCheckTime = 0.05f;
        for (size_t i = 0; i < c.others.size(); i++) {
            Actor& o = addMachine(2 + (int)i, c.others[i].position, c.others[i].type);
            o.lifeState = c.others[i].lifeState;
        }
        step(1, 0.1f);
        EXPECT_EQ(a.target, c.target);
        EXPECT_FLOAT_EQ(a.targetCheckTime, 0.5f);
        // A case may place fewer machines than the one before it. Left in place, the enemy at
        // 3,000 in slot 3 would be found in the case that expects none.
        for (size_t i = 0; i < c.others.size(); i++)
            s.removeActorBy(2 + (int)i);
    }
}

// Bit 1 stands for armour under 30 % and bit 2 for both weapons being empty, so both together give
// 3. One empty weapon sets nothing. Either bit makes an ordinary computer machine boost, while the
// unlimited mode keeps its status of 3 and still does not boost.
TEST_F(ActorControlTest, TheStatusBitsFollowArmourAndAmmunition)
{
    Stage& s = stage();
    struct Case {
        const char* name;
        int mode;
        float armorFraction;
        bool emptyGun, emptyLauncher;
        int status, boost;
    } cases[] = {
        {"healthy", AI_COMPUTER, 1.0f, false, false, 0, 0},
        {"below 30 %", AI_COMPUTER, 0.29f, false, false, 1, 1},
        {"one weapon empty", AI_COMPUTER, 1.0f, true, false, 0, 0},
        {"both weapons empty", AI_COMPUTER, 1.0f, true, true, 2, 1},
        {"unlimited ammunition boosts never", AI_COMPUTER_UNLIMITED, 0.1f, true, true, 3, 0},
        {"the player has no status", AI_CONTROLS, 0.1f, true, true, 0, 0},
    };
    const ActorItemInfo& gun = s.itemInfos[GUN];
    const ActorItemInfo& launcher = s.itemInfos[HOMING];
    // The kinds serve as indices into ammo and so must not be negative. They must also differ, or
    // emptying the gun would empty the launcher as well.
    ASSERT_GE(gun.ammoKind, 0);
    ASSERT_GE(launcher.ammoKind, 0);
    ASSERT_NE(gun.ammoKind, launcher.ammoKind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = addMachine(1, {0, 1000, 0}, 1, c.mode);
        a.stats.maxArmor = 1000;
        a.armor = (int)(1000 * c.armorFraction);
        // Holding exactly one shot already counts as empty; a weapon needs more than ammoPerShot
        // to count as loaded. The two values on either side of that limit are used here.
        a.ammo[gun.ammoKind] = c.emptyGun ? gun.ammoPerShot : gun.ammoPerShot + 1;
        a.ammo[launcher.ammoKind] = c.emptyLauncher ? launcher.ammoPerShot : launcher.ammoPerShot + 1;
        step(1, 0.1f);
        EXPECT_EQ(a.aiStatus, c.status);
        EXPECT_EQ(a.input.boost, c.boost);
    }
}

TEST_F(ActorControlTest, ChoosingAnItemTakesTheGunFourTimesInFive)
{
    struct Case {
        bool below80;
        int pendingSlot;
    } cases[] = {{true, 0}, {false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pendingSlot);
        Actor& a = addMachine(1, {0, 1000, 0});
        a.currentSlot = 2; // so that a request for slot 0 shows too
        a.strafeTime = a.heightTime = 3;
        a.aiFirePause = 2.5f;
        a.aiFireBurst = 0.75f;
        // A draw modulo 100 under 80 takes slot 0 and one from 80 up takes slot 4. Starting the
        // sequence at a matching entry forces the branch without changing the table.
        randomIndex = randomIndexWhere(100, [&](int v) { return (v < 80) == c.below80; });
        uint32_t first = randomIndex;
        stage().chooseActorItemBy(1);
        // One draw exactly; a second would move every later random choice along by one entry.
        EXPECT_EQ(randomIndex, first + 1);
        EXPECT_EQ(a.switching, 1);
        EXPECT_EQ(a.pendingSlot, c.pendingSlot);
        // Zeroed clocks make new side and height offsets due at once, while the firing clocks
        // start over from the machine's own pause and burst lengths.
        EXPECT_EQ(a.strafeTime, 0);
        EXPECT_EQ(a.heightTime, 0);
        EXPECT_EQ(a.firePauseTime, 2.5f);
        EXPECT_EQ(a.fireBurstTime, 0.75f);
    }
}

// Each offset is a draw modulo twice the whole part of the range, minus the range. A range of 10
// gives 0 to 19 less 10, so -10 to 9. For 0.5 and -3 the modulus is zero and the draw counts as 0,
// which leaves -0.5 and +3.
TEST_F(ActorControlTest, CirclingOffsetsTheGoalByTheRangesAndTakesTwoDraws)
{
    struct Case {
        float range; // strafe and height alike
    } cases[] = {{0.5f}, {0.0f}, {-3.0f}, {10.0f}, {3e9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        Actor& a = addMachine(1, {0, 1000, 4000}, 1, AI_COMPUTER_UNLIMITED);
        Stage& s = stage();
        s.actors[PLAYER].current.position = {0, 1000, 0};
        a.target = PLAYER;
        a.aiKeepDistance = 2000;
        a.aiStrafeRange = a.aiHeightRange = c.range;
        // Clocks at zero make both offsets due in this step, and the long fire pause keeps firing
        // out of it.
        a.strafeTime = a.heightTime = 0;
        a.firePauseTime = 100;
        uint32_t first = randomIndex;
        step(1, 0.1f);
        EXPECT_EQ(randomIndex, first + 2) << "one entry a draw, also for an empty range";
        // The side of a machine north of its target is -x; the offset is r - range.
        double modulus = std::min(2.0 * std::max(0.0, std::trunc((double)c.range)), 2147483647.0);
        double r = modulus >= 1 ? randomTable[first & RANDOM_TABLE_MASK] % (int64_t)modulus : 0;
        double h = modulus >= 1 ? randomTable[(first + 1) & RANDOM_TABLE_MASK] % (int64_t)modulus : 0;
        EXPECT_FLOAT_EQ(a.aiGoal.x, (float)-(r - c.range));
        EXPECT_FLOAT_EQ(a.aiGoal.y, (float)(1000 + h - c.range));
        EXPECT_FLOAT_EQ(a.aiGoal.z, 2000);
        EXPECT_EQ(a.strafeTime, a.aiStrafeInterval);
        EXPECT_EQ(a.heightTime, a.aiHeightInterval);
    }
}

TEST_F(ActorControlTest, AStrafeRangeOfAHalfGivesASideOffsetOfMinusAHalf)
{
    Actor& a = addMachine(1, {0, 1000, 4000}, 1, AI_COMPUTER_UNLIMITED);
    stage().actors[PLAYER].current.position = {0, 1000, 0};
    a.target = PLAYER;
    a.aiKeepDistance = 2000;
    a.aiStrafeRange = 0.5f;
    a.strafeTime = 0;
    // Height is not due, so this step makes a side offset only. The draw counts as 0, the offset
    // is 0 - 0.5, and along -x that becomes +0.5.
    a.heightTime = 100;
    a.firePauseTime = 100;
    step(1, 0.1f);
    // The side direction of v = (0, 0, 2000) is v x (0, 1, 0) = -x.
    EXPECT_FLOAT_EQ(a.aiGoal.x, 0.5f);
    EXPECT_FLOAT_EQ(a.aiGoal.z, 2000);
}

// Reaching a way point moves the index by one, up or down according to pathReverse. From 2
// backwards it becomes 1; from the last forwards or the first backwards there is no next one, and
// trigger and way point both become -1.
TEST_F(ActorControlTest, AMachineWalksItsPathWayPointByWayPoint)
{
    struct Case {
        const char* name;
        int reverse, start, next, trigger; // next -1: the path ends
    } cases[] = {
        {"forwards", 0, 1, 2, 0},
        {"forwards past the last", 0, 3, -1, -1},
        {"backwards", 1, 2, 1, 0},
        {"backwards before the first", 1, 0, -1, -1},
    };
    const std::vector<Vec3> path = {{0, 1000, 10000}, {10000, 1000, 10000}, {10000, 1000, 0}, {0, 1000, 0}};
    setPaths({path});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed 300 off along x and z, which must still count as having arrived.
        Actor& a = addMachine(1, path[c.start] + Vec3{300, 0, -300});
        a.pathTrigger = 0;
        a.pathWayPoint = c.start;
        a.pathReverse = c.reverse;
        a.aiMode = AI_COMPUTER_UNLIMITED; // takes no new path when one ends
        step(1, 0.1f);
        EXPECT_EQ(a.pathWayPoint, c.next);
        EXPECT_EQ(a.pathTrigger, c.trigger);
        if (c.next >= 0) {
            step(1, 0.1f);
            EXPECT_FLOAT_EQ(a.aiGoal.x, path[c.next].x) << "heads for the next way point";
            EXPECT_FLOAT_EQ(a.aiGoal.z, path[c.next].z);
        }
    }
}

// Only the displacement field is set and the machine itself stays at the origin, so that field is
// what tells stuck from moving. {20, 0, 20} is about 28 a frame and counts as stuck, while 60 does
// not. A path given up goes into lastPathTrigger, which keeps the next search from taking it
// straight back.
TEST_F(ActorControlTest, AStuckMachineGivesUpItsPath)
{
    struct Case {
        const char* name;
        Vec3 displacement; // each frame of 0.1 s
        int pathTrigger, lastPathTrigger;
    } cases[] = {
        {"hardly moving", {20, 0, 20}, -1, 0},
        {"moving", {60, 0, 0}, 0, -1},
    };
    setPaths({{{0, 1000, 50000}, {0, 1000, 60000}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = addMachine(1, {0, 1000, 0}, 1, AI_COMPUTER_UNLIMITED);
        a.pathTrigger = 0;
        a.pathWayPoint = 0;
        a.displacement = c.displacement;
        // Nine frames make 0.9 s and two more make 1.1 s, so neither check sits on the one second
        // mark, where rounding could tip it.
        for (int frame = 0; frame < 9; frame++)
            step(1, 0.1f);
        EXPECT_EQ(a.pathTrigger, 0) << "not before a second has passed";
        for (int frame = 0; frame < 2; frame++)
            step(1, 0.1f);
        EXPECT_EQ(a.pathTrigger, c.pathTrigger);
        EXPECT_EQ(a.lastPathTrigger, c.lastPathTrigger);
    }
    // The player's machine too, when a mission gave it a path.
    Actor& player = stage().actors[PLAYER];
    player.pathTrigger = 0;
    player.pathWayPoint = 1;
    player.displacement = {0, 0, 0};
    for (int frame = 0; frame < 11; frame++)
        step(PLAYER, 0.1f);
    EXPECT_EQ(player.pathTrigger, -1);
    EXPECT_EQ(player.lastPathTrigger, 0);
}

TEST_F(ActorControlTest, ThePathSearchSkipsTheLastPathTriggerAndWidensWhenNoneIsFound)
{
    Stage& s = stage();
    // The zone's only trigger is also the last one given up, so each search comes back empty and
    // multiplies the radius by 1.5.
    setPaths({{{0, 1000, 50000}, {0, 1000, 60000}}});
    Actor& a = addMachine(1, {0, 1000, 0});
    a.lastPathTrigger = 0;
    float radius = a.pathSearchRadius;
    for (int run = 0; run < 3; run++) {
        step(1, 0.1f);
        EXPECT_EQ(a.pathTrigger, -1);
        radius *= 1.5f;
        EXPECT_FLOAT_EQ(a.pathSearchRadius, radius);
    }
    // Another trigger with a way point far enough away on one coordinate only.
    setPaths({{{0, 1000, 50000}}, {{2000, 1000, 2000}, {500, 4100, 0}}});
    a.lastPathTrigger = 0;
    uint32_t first = randomIndex;
    s.chooseActorTargetBy(1);
    EXPECT_EQ(a.pathTrigger, 1);
    EXPECT_EQ(a.pathWayPoint, 1) << "the way point within 3,000 along every coordinate is no candidate";
    // The first draw picks the candidate, even when there is just one, and the low bit of the
    // second gives the direction. A successful search also clears lastPathTrigger and sets the
    // radius back to 3,000.
    EXPECT_EQ(a.pathReverse, randomTable[(first + 1) & RANDOM_TABLE_MASK] & 1);
    EXPECT_EQ(randomIndex, first + 2);
    EXPECT_EQ(a.lastPathTrigger, -1);
    EXPECT_EQ(a.pathSearchRadius, 3000);
}

// The list takes the first five points without a draw; the sixth draws an entry and replaces it if
// that one is farther. If the draw is 2, the list becomes 0, 1, 5, 3, 4, so picking entry 2 gives
// way point 5 and picking entry 3 gives way point 3.
TEST_F(ActorControlTest, ThePathSearchKeepsFiveCandidatesAndReplacesFartherOnes)
{
    Stage& s = stage();
    // Five far way points, then a near one that must replace one of them
    // whenever a draw lands on a farther entry (always: it is the nearest).
    std::vector<Vec3> points;
    for (int i = 0; i < 5; i++)
        points.push_back({0, 1000, 40000.0f + 1000 * i});
    points.push_back({0, 1000, 5000});
    setPaths({points});
    Actor& a = addMachine(1, {0, 1000, 0});
    int chosenNear = 0;
    for (uint32_t start = 0; start < 50; start++) {
        randomIndex = start;
        s.chooseActorTargetBy(1);
        EXPECT_EQ(randomIndex, start + 3) << "one replacement draw, the choice, the direction";
        int pick = randomTable[(start + 1) & RANDOM_TABLE_MASK] % 5;
        int replaced = randomTable[start & RANDOM_TABLE_MASK] % 5;
        EXPECT_EQ(a.pathWayPoint, pick == replaced ? 5 : pick);
        chosenNear += a.pathWayPoint == 5;
    }
    EXPECT_GT(chosenNear, 0);
}

// Each row names one thing the zone does not have, with -1 for no order. The zone has one trigger
// with two way points, so way point 2 is the first one past the end. The step has to drop such an
// order by setting it to -1 and must not index with it.
TEST_F(ActorControlTest, OrdersAndPathsNamingNothingOfTheZoneEnd)
{
    struct Case {
        const char* name;
        int pathTrigger, pathWayPoint, faceTrigger, faceWayPoint, follow, face, waitTrigger;
    } cases[] = {
        {"a path of no trigger", 7, 0, -1, -1, -1, -1, -1},
        {"a path past its trigger's way points", 0, 2, -1, -1, -1, -1, -1},
        {"a path of a negative way point", 0, -3, -1, -1, -1, -1, -1},
        {"a face order of no way point", -1, -1, 0, 9, -1, -1, -1},
        {"a face order of no trigger", -1, -1, 250, 0, -1, -1, -1},
        {"a follow order of no slot", -1, -1, -1, -1, 100, -1, -1},
        {"a face order of no slot", -1, -1, -1, -1, -1, 1000000, -1},
        {"waiting for no trigger", -1, -1, -1, -1, -1, -1, 5},
        {"waiting for a trigger past the table", -1, -1, -1, -1, -1, -1, 100000},
    };
    setPaths({{{0, 1000, 50000}, {0, 1000, 60000}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unlimited mode takes no new path when one ends, so pathTrigger stays at -1 for the
        // check.
        Actor& a = addMachine(1, {0, 1000, 0}, 1, AI_COMPUTER_UNLIMITED);
        a.pathTrigger = c.pathTrigger;
        a.pathWayPoint = c.pathWayPoint;
        a.orderFaceTrigger = c.faceTrigger;
        a.orderFaceWayPoint = c.faceWayPoint;
        a.orderFollowActor = c.follow;
        a.orderFaceActor = c.face;
        a.orderWaitTrigger = c.waitTrigger;
        step(1, 0.1f);
        EXPECT_EQ(a.pathTrigger, -1);
        EXPECT_EQ(a.orderFaceTrigger, -1);
        EXPECT_EQ(a.orderFollowActor, -1);
        EXPECT_EQ(a.orderFaceActor, -1);
        EXPECT_EQ(a.orderWaitTrigger, -1);
    }
}

// Moving and facing are steered apart: the machine can follow slot 2 along +z while it faces slot
// 3 along -x, heading 2700. A leader at 8,000 becomes the goal; one at 2,900 is close enough, and
// the goal is the machine's own position.
TEST_F(ActorControlTest, OrdersSteerTheGoalAndTheFacing)
{
    Stage& s = stage();
    setPaths({{{0, 1000, 50000}, {20000, 1000, 0}}});
    struct Case {
        const char* name;
        int face, faceTrigger, faceWayPoint;
        Vec3 leader, goal;
        float heading;
    } cases[] = {
        {"following afar", -1, -1, -1, {0, 1000, 8000}, {0, 1000, 8000}, 0},
        {"following close: standing", -1, -1, -1, {0, 1000, 2900}, {0, 1000, 0}, 0},
        {"facing an actor comes first", 3, -1, -1, {0, 1000, 8000}, {0, 1000, 8000}, 2700},
        {"facing a way point comes next", -1, 0, 1, {0, 1000, 8000}, {0, 1000, 8000}, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = addMachine(1, {0, 1000, 0}, 1, AI_COMPUTER_UNLIMITED);
        addMachine(2, c.leader);
        addMachine(3, {-9000, 1000, 0});
        a.orderFollowActor = 2;
        a.orderFaceActor = c.face;
        a.orderFaceTrigger = c.faceTrigger;
        a.orderFaceWayPoint = c.faceWayPoint;
        // An old goal far off to the side, so that a step which leaves the goal alone fails the
        // check.
        a.aiGoal = {-50000, 1000, 0};
        step(1, 0.1f);
        EXPECT_FLOAT_EQ(a.aiGoal.x, c.goal.x);
        EXPECT_FLOAT_EQ(a.aiGoal.y, c.goal.y);
        EXPECT_FLOAT_EQ(a.aiGoal.z, c.goal.z);
        // The shift by 0.1 lets a heading a hair under a full turn compare as about 0: 3599.95
        // becomes 0.05 and then -0.05.
        EXPECT_NEAR(normalizeAngle(a.aiHeading + 0.1f) - 0.1f, c.heading, 0.5f);
        s.removeActorBy(3);
        s.removeActorBy(2);
    }
}
