// Posing and drawing the machines: the tint, the two passes, the culling,
// the big head and the first-person item, through the render queue and the
// frame's pixels.
#include "tests/world/actor_motion_fixture.h"

#include <cstdint>

// Poses machines, queues them for drawing and then inspects the queue, the posed matrices or the
// finished pixels. Most tests spawn an actor, run one update so that its units have matrices,
// change a field, look from the origin and call renderActorsBy for a pass. Queued shapes are
// matched to actors by address, because the queue points at matrices kept inside the actor. That
// makes the order matter: pose first, then queue, then count while the actor is still in place.
class ActorDrawingTest : public ActorMotionTest {
protected:
    enum { HOMING = 10, RADAR = 24 };

    void SetUp() override
    {
        ActorMotionTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so without this
        // check the lines below would run on a stage that was not set up.
        if (HasFatalFailure())
            return;
        const int32_t parts[ACTOR_PART_COUNT] = {0, 0, 0, 0, 0};
        // An entry of -1 leaves a slot empty. Slots 0, 4 and 5 are filled because the first-person
        // test selects each of them.
        const int32_t items[ACTOR_ITEM_SLOT_COUNT] = {GUN, -1, -1, -1, HOMING, RADAR};
        s().setActorTypeBy(0, "Test", -1, 1, parts, items);
        s().renderingDistance = 20000;
    }

    void lookFromOrigin() { lookFrom({0, 0, 0}); }

    // The queued shapes whose matrices lie in the given bytes.
    int queuedWithin(const void* begin, size_t size)
    {
        const ViewVolume& v = world->viewVolume;
        int count = 0;
        for (int i = 0; i < v.linkCount; i++) {
            auto p = (const uint8_t*)v.links[i].matrix;
            // The range is half open, so a matrix that starts just past the given bytes belongs to
            // whatever comes next.
            if (p >= (const uint8_t*)begin && p < (const uint8_t*)begin + size)
                count++;
        }
        return count;
    }
    int queuedOf(const Actor& actor) { return queuedWithin(&actor, sizeof(Actor)); }
    int queuedOfHand(const Actor& actor) { return queuedWithin(actor.handUnitMemory, ITEM_UNIT_MEMORY); }

    // One update at rest, which poses the machine.
    void pose() { run(DT); }
};

TEST_F(ActorDrawingTest, TintOverTheFirstSecondsAndFromGlowAndHits)
{
    struct Case {
        float age, glow, hitFlash;
        bool tinted;
        PackedColor tint;
    } cases[] = {
        {0.5f, 0, 0, true, {127, 127, 127, 127}},  {1.5f, 0, 0, true, {129, 129, 129, 255}},
        {1.0f, 0, 0, true, {0, 0, 0, 255}},        {3, 0, 0, false, {}},
        {3, 1.2f, 0.3f, true, {255, 255, 255, 255}}, {3, 0, 0.5f, true, {127, 63, 63, 255}},
        {3, 0.2f, 0, true, {51, 51, 51, 255}},
    };
    Actor& actor = spawn(0, {0, 0, 3000});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " glow " << c.glow << " hit " << c.hitFlash);
        actor.age = c.age;
        actor.glow = c.glow;
        actor.hitFlash = c.hitFlash;
        ASSERT_EQ(computeActorTintBy(actor), c.tinted);
        if (c.tinted) {
            EXPECT_EQ(actor.tint.r, c.tint.r);
            EXPECT_EQ(actor.tint.g, c.tint.g);
            EXPECT_EQ(actor.tint.b, c.tint.b);
            EXPECT_EQ(actor.tint.a, c.tint.a);
        }
        // The queue carries the actor's tint, or none.
        lookFromOrigin();
        s().renderActorsBy(&world->viewVolume, 0);
        const ViewVolume& v = world->viewVolume;
        ASSERT_GT(v.linkCount, 0);
        // Compares addresses, not colours: the queue refers to the actor's own tint, so a change
        // to it before drawing would still show. The actor is alone, which is why the test can ask
        // this of each entry.
        for (int i = 0; i < v.linkCount; i++)
            EXPECT_EQ(v.links[i].tint, c.tinted ? &actor.tint : nullptr);
    }
}

// Pass 0 draws the machines in the world and pass 1 the item of the viewed one. With viewActor at
// 0 that machine is left out of pass 0; with -1 nobody is viewed, so pass 0 has both and pass 1 is
// empty.
TEST_F(ActorDrawingTest, TheViewedActorShowsOnlyItsItemAndOnlyAfterTheWorld)
{
    Actor& viewed = spawn(0, {0, 0, 3000});
    Actor& other = spawn(1, {1000, 0, 6000});
    pose();
    struct Case {
        int viewActor, pass;
        bool viewedDrawn, otherDrawn, onlyTheItem;
    } cases[] = {
        {0, 0, false, true, false},
        {0, 1, true, false, true},
        {-1, 0, true, true, false},
        {-1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view actor " << c.viewActor << " pass " << c.pass);
        s().viewActor = c.viewActor;
        lookFromOrigin();
        s().renderActorsBy(&world->viewVolume, c.pass);
        EXPECT_EQ(queuedOf(viewed) > 0, c.viewedDrawn);
        EXPECT_EQ(queuedOf(other) > 0, c.otherDrawn);
        if (c.onlyTheItem) {
            // Equal counts mean that each queued shape of the viewed machine lies in its hand
            // item's memory, so no body part slipped in.
            EXPECT_EQ(queuedOfHand(viewed), queuedOf(viewed));
        }
    }
}

TEST_F(ActorDrawingTest, OnlyActiveVisibleActorsWithinTheRenderingBoxAreDrawn)
{
    // The rendering distance set in SetUp plus a margin of 500. The limit holds for each axis by
    // itself and includes the exact value, so 20,500 is drawn and 20,510 is not.
    const float reach = 20000 + 500;
    struct Case {
        const char* name;
        Vec3 at;
        int lifeState, hidden;
        bool drawn;
    } cases[] = {
        {"in front", {0, 0, 5000}, ACTOR_ACTIVE, 0, true},
        {"exactly at the distance", {0, 0, reach}, ACTOR_ACTIVE, 0, true},
        {"beyond it", {0, 0, reach + 10}, ACTOR_ACTIVE, 0, false},
        {"beyond it along y only", {0, reach + 10, 5000}, ACTOR_ACTIVE, 0, false},
        {"a wreck", {0, 0, 5000}, ACTOR_DESTROYED, 0, false},
        {"hidden", {0, 0, 5000}, ACTOR_ACTIVE, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = spawn(1, c.at);
        pose();
        // Changed only after posing, so the matrices exist in all cases and the drawing alone
        // decides what is left out.
        actor.lifeState = c.lifeState;
        actor.hidden = c.hidden;
        lookFromOrigin();
        s().renderActorsBy(&world->viewVolume, 0);
        EXPECT_EQ(queuedOf(actor) > 0, c.drawn);
    }
}

// The scale of a matrix's first column, and its origin.
static float scaleOf(const Matrix4& m)
{
    // Matrices are stored column by column: elements 0 to 2 are the x axis, whose length is the
    // scale, and 12 to 14 are the origin.
    return Vec3{m[0], m[1], m[2]}.length();
}
static Vec3 originOf(const Matrix4& m)
{
    return {m[12], m[13], m[14]};
}

TEST_F(ActorDrawingTest, TheBigHeadIsFiveTimesLargerAboutItsMount)
{
    Actor& actor = spawn(1, {0, 0, 5000}, 300);
    pose();
    // With a single part sitting on the mount, the distance check would compare zero with five
    // times zero.
    ASSERT_GT(actor.headUnit.partCount, 1);
    const Matrix4& mount = actor.chestUnit.parts[s().chestInfos[0].headMount].matrix;
    // Copied before the second pose, as are the head's matrices below, because posing writes the
    // new ones over them.
    Vec3 mountAt = originOf(mount);
    std::vector<Matrix4> normal;
    for (int i = 0; i < actor.headUnit.partCount; i++)
        normal.push_back(actor.headUnit.parts[i].matrix);
    actor.bigHead = 1;
    pose();
    for (int i = 0; i < actor.headUnit.partCount; i++) {
        SCOPED_TRACE(i);
        const Matrix4& big = actor.headUnit.parts[i].matrix;
        EXPECT_NEAR(scaleOf(big), 5 * scaleOf(normal[i]), 1e-3f);
        // Scaling about the mount multiplies a part's offset too: a part 10 away from it has to
        // end up 50 away, not just grow where it is.
        Vec3 far = originOf(big) - mountAt, near = originOf(normal[i]) - mountAt;
        EXPECT_NEAR((far - near * 5).length(), 0, 0.05f);
    }
}

TEST_F(ActorDrawingTest, AFirstPersonItemSlidesInFromTheSide)
{
    struct Case {
        int itemSlot;
        float aside; // along the mount's x axis at raise 0
    } cases[] = {{0, -600}, {4, -600}, {5, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemSlot);
        Actor& actor = spawn(0, {0, 0, 0});
        s().viewActor = 0;
        s().selectItemBy(0, c.itemSlot);
        actor.pendingSlot = c.itemSlot;
        s().bindItemUnitBy(0, c.itemSlot, 0);
        Unit& unit = c.itemSlot == 4 ? actor.slot4Unit : c.itemSlot == 5 ? actor.slot5Unit : actor.handUnit;
        ASSERT_GT(unit.partCount, 0);
        actor.raise = 1;
        pose();
        // The fully raised pose is the reference for the shifts below. Its x axis is normalized so
        // that a scale in the matrix does not stretch the measured distance.
        Matrix4 raised = unit.parts[0].matrix;
        Vec3 axis = {raised[0], raised[1], raised[2]};
        axis.normalize();
        // The update raises the item on before it poses it.
        for (float start : {0.0f, 0.5f}) {
            SCOPED_TRACE(start);
            actor.raise = start;
            pose();
            // Reads the raise after the update, which has already moved it on. At a raise of 0.5 a
            // slot with -600 must still be 300 off to the negative side.
            float aside = (1 - actor.raise) * c.aside;
            Vec3 shift = originOf(unit.parts[0].matrix) - originOf(raised);
            // Length and projection together pin the shift: equal size means no part of it points
            // off the axis, and the sign tells the side.
            EXPECT_NEAR(shift.length(), fabsf(aside), 0.5f);
            EXPECT_NEAR(dotProduct(shift, axis), aside, 0.5f);
        }
        actor.raise = 0;
        pose();
        EXPECT_NEAR(actor.raise, 5 * DT, 1e-6f) << "600 aside at raise 0, slid in at 5 a second";
    }
}

TEST_F(ActorDrawingTest, AMachineInFrontOfTheCameraIsSeenInTheFrame)
{
    world->loadZone("Arena", 2);
    Vec3 eye = world->startEye();
    Vec3 direction = {0, 0, 1};
    spawn(0, eye + Vec3{0, 0, 100});
    s().viewActor = -1;
    Actor& actor = s().actors[0];
    // Current and next positions are both moved, so that neither keeps the spawn point. The
    // machine stands 1,200 ahead of the eye and 200 below it.
    actor.current.position = actor.next.position = eye + Vec3{0, -200, 1200};
    actor.age = 5; // no spawn tint
    actor.expiry = 100;
    pose();
    world->renderFrame(eye, direction);
    std::vector<unsigned char> with = world->gl.readPixels();
    // Hiding the machine is the only change between the two frames, so pixels that differ are its
    // own.
    actor.hidden = 1;
    world->renderFrame(eye, direction);
    std::vector<unsigned char> without = world->gl.readPixels();
    int changed = 0, changedOutside = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            size_t i = ((size_t)y * 640 + x) * 4;
            // Sums the differences of red, green and blue and ignores alpha; up to 24 in all
            // passes as equal, so small variations do not count.
            bool differs = abs(with[i] - without[i]) + abs(with[i + 1] - without[i + 1]) +
                               abs(with[i + 2] - without[i + 2]) > 24;
            if (!differs)
                continue;
            changed++;
            if (x < 160 || x >= 480)
                changedOutside++;
        }
    // One pixel in 200 is 1,536 of the 307,200. The middle is columns 160 to 479, half the width,
    // and less than a quarter of the changed pixels may lie outside it.
    EXPECT_GT(changed, 640 * 480 / 200) << "the machine shows in the middle";
    EXPECT_LT(changedOutside, changed / 4) << "and stays in the middle";
}
