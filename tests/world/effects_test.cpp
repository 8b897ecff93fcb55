// The effect pool, lifetimes and drawing, seen through the render queue.
#include "tests/world/combat_fixture.h"

#include "foundation/render/view_volume.h"
#include "tools/writers/sample_zones.h"

#include <cmath>

// Effects are added to the stage's pool from small descriptions, advanced by updateEffects, and
// then checked in their slots or in the primitives that queuedPrimitivesOf leaves in the view
// volume. Whether an effect is added before or after the update of a frame changes how long it is
// seen, so the order of these calls is part of what is tested. Slot numbers are predictable
// because a new effect takes the lowest free slot of a pool that was just reset.
static EffectDesc effectOf(int type, const Vec3& at = {0, 0, 0})
{
    return {type, 0, at, {0, 0, 0}, nullptr, nullptr, nullptr, 0};
}

using Effects = CombatTest;

TEST_F(Effects, FullPoolRefusesAndTheLowestFreedSlotIsTakenNext)
{
    for (int i = 0; i < EFFECT_COUNT; i++)
        ASSERT_EQ(stage().addEffectBy(effectOf(30)), i);
    int serial = stage().effects[999].serial;
    EXPECT_EQ(stage().addEffectBy(effectOf(30)), -1);
    // An unchanged serial shows that the refused request did not take over the last slot.
    EXPECT_EQ(stage().effects[999].serial, serial);
    EXPECT_EQ(stage().addEffectBy(effectOf(-1)), -1);

    stage().removeEffectBy(17);
    stage().removeEffectBy(40);
    // Slot 17 comes before 40 because it is lower, and the pool is full again after both.
    EXPECT_EQ(stage().addEffectBy(effectOf(30)), 17);
    EXPECT_EQ(stage().addEffectBy(effectOf(30)), 40);
    EXPECT_EQ(stage().addEffectBy(effectOf(30)), -1);

    // Trailing slots freed shrink the count; the next request fills from the bottom.
    for (int i = 990; i < EFFECT_COUNT; i++)
        stage().removeEffectBy(i);
    // The slots were freed upwards from 990, so the top one stayed in use until the end. Its
    // removal must take the count back over the whole free run, not just by one.
    EXPECT_EQ(stage().effectCount, 990);
    EXPECT_EQ(stage().addEffectBy(effectOf(30)), 990);
    EXPECT_EQ(stage().effectCount, 991);
}

// Frames of update then drawing: what each frame shows of an effect made
// before or after the frame's update.
TEST_F(Effects, LifetimesCountInFramesDrawn)
{
    struct Case {
        const char* name;
        int type;
        bool afterUpdate;
        int framesDrawn;
    } cases[] = {
        {"flame made before the update", 5, false, 1},
        {"glow made after the update", 4, true, 2},
        {"muzzle shape of lifetime 0.01", 12, false, 1},
        {"type 55 lives a second", 55, false, 65},
    };
    // A step of 1/64 s is exact in binary, so the ages add up without rounding. A second is 64
    // steps, and the 65 frames of type 55 are one more than that.
    const float dt = 1.0f / 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().resetEffects();
        EffectDesc desc = effectOf(c.type);
        // A length of 1 and a variant of 200 give each type something to draw; for the glow,
        // variant is the alpha and 0 would make it invisible.
        desc.second = {1, 0, 0};
        desc.variant = 200;
        if (!c.afterUpdate)
            stage().addEffectBy(desc);
        int drawn = 0;
        // The bound lies above the longest expected life, so an effect that never ended would
        // count 100 frames and fail.
        for (int frame = 0; frame < 100; frame++) {
            stage().updateEffects(dt);
            if (c.afterUpdate && frame == 0)
                stage().addEffectBy(desc);
            // The count drops to 0 when the only effect has gone, and such a frame is not counted
            // as drawn.
            if (stage().effectCount == 0)
                break;
            drawn++;
            int queued = queuedPrimitivesOf(*world);
            // Types from EFFECT_DRAWN_TYPES on live in the pool but queue nothing, so for them
            // drawn counts frames alive.
            if (c.type >= EFFECT_DRAWN_TYPES)
                EXPECT_EQ(queued, 0);
            else
                EXPECT_GT(queued, 0);
        }
        EXPECT_EQ(drawn, c.framesDrawn);
    }
}

TEST_F(Effects, GlowTakesItsStrengthAsAlpha)
{
    EffectDesc glow = effectOf(EFFECT_GLOW, {0, 0, 1000});
    glow.variant = 128;
    glow.second = {50, 0, 0};
    // The colour's own alpha of 7 differs from the strength of 128, so the check can tell which of
    // the two reaches the queue.
    PackedColor blue = {0, 0, 255, 7};
    memcpy(&glow.second.y, &blue, sizeof(blue));
    int slot = stage().addEffectBy(glow);
    queuedPrimitivesOf(*world);
    ASSERT_EQ(world->viewVolume.quadCount, 1);
    EXPECT_EQ(world->viewVolume.quads[0].color.a, 128);
    EXPECT_EQ(world->viewVolume.quads[0].color.b, 255);
    EXPECT_EQ(world->viewVolume.quads[0].kind, RENDER_OVERLAY);
    EXPECT_EQ(stage().effects[slot].lifetime, 0);
}

TEST_F(Effects, MarkFadesDuringItsSecondSecond)
{
    const Vec3 corners[3] = {{0, 0, 1000}, {100, 0, 1000}, {0, 100, 1000}};
    const float points[6] = {10, 0, -50, 40, 30, -60};
    EffectDesc mark = {EFFECT_MARK, 0, {0, 0, 1000}, {0, 0, -1}, nullptr, corners, points, 10};
    int slot = stage().addEffectBy(mark);
    // The points are read as pairs and mapped by 0.005 around 0.5: the pair 10, 0 becomes 0.55,
    // 0.5, and the -50 of the next pair becomes 0.25.
    EXPECT_FLOAT_EQ(stage().effects[slot].cornerUV[0], 10 * 0.005f + 0.5f);
    EXPECT_FLOAT_EQ(stage().effects[slot].cornerUV[1], 0.5f);
    EXPECT_FLOAT_EQ(stage().effects[slot].cornerUV[2], -50 * 0.005f + 0.5f);
    struct Step {
        float age;
        int alpha;
    } steps[] = {{0.5f, 255}, {1.0f, 255}, {1.5f, 128}, {1.75f, 64}, {2.0f, 0}};
    const float dt = 1.0f / 64;
    float age = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.age);
        while (age < s.age) {
            stage().updateEffects(dt);
            age = stage().effects[slot].age;
        }
        queuedPrimitivesOf(*world);
        ASSERT_EQ(world->viewVolume.triangleCount, 1);
        EXPECT_EQ(world->viewVolume.triangles[0].colors[0].a, s.alpha);
        EXPECT_EQ(world->viewVolume.triangles[0].kind, RENDER_DECAL);
    }
    // At age 2 the mark is still queued with alpha 0; one more update takes it out of the pool.
    stage().updateEffects(dt);
    EXPECT_FALSE(stage().effects[slot].active);
}

TEST_F(Effects, MissileTrailLaysPuffsFromItsHead)
{
    struct Case {
        float length;
        int puffs;
    } cases[] = {{1100, 5}, {300, 1}, {1000, 4}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        stage().resetEffects();
        const Vec3 head = {500, 200, 0};
        EffectDesc trail = effectOf(EFFECT_TRAIL + 5, head + Vec3{c.length, 0, 0});
        trail.second = head;
        stage().addEffectBy(trail);
        ASSERT_EQ(countEffectsOf(EFFECT_SMOKE), c.puffs);
        for (int i = 0; i < c.puffs; i++) {
            // The trail itself holds slot 0 of the reset pool, so its puffs follow from slot 1.
            const Effect& puff = stage().effects[1 + i];
            // The puffs divide the length evenly from the head: 1100 with five puffs puts them at
            // 0, 220, 440, 660 and 880, none at the far end. For length 0 there are no puffs and
            // this division is not reached.
            EXPECT_NEAR(puff.position.x - head.x, c.length / c.puffs * i, 0.01f);
            EXPECT_EQ(puff.position.y, head.y);
        }
    }
}

TEST_F(Effects, LandingDebrisBurstsOnceAndEnds)
{
    world->loadZone(sampleZoneNames[0]);
    Vec3 above = stage().singlePlayStartPosition + Vec3{0, 20000, 0};
    Vec3 ground;
    // The line runs from 20000 above the start to 80000 below it, to find the ground height under
    // the debris.
    ASSERT_TRUE(stage().checkLineBy(above, above - Vec3{0, 100000, 0}, &ground));
    EffectDesc debris = effectOf(EFFECT_DEBRIS, ground + Vec3{0, 40, 0});
    int slot = stage().addEffectBy(debris);
    const float dt = 1.0f / 64;
    int frames = 0;
    // The type is tested as well, because the explosion may take over the slot the debris has just
    // freed. The limit of ten frames stops the loop if the debris never lands.
    while (stage().effects[slot].active && stage().effects[slot].type == EFFECT_DEBRIS && frames < 10) {
        stage().updateEffects(dt);
        frames++;
    }
    EXPECT_EQ(frames, 3);
    ASSERT_EQ(countEffectsOf(EFFECT_EXPLOSION), 1);
    for (int i = 0; i < stage().effectCount; i++) {
        if (stage().effects[i].type == EFFECT_EXPLOSION) {
            EXPECT_NEAR(stage().effects[i].position.y, ground.y, 0.5f);
        }
    }
}

TEST_F(Effects, ViewedActorsOwnFlashIsHalfAsLarge)
{
    Matrix4 muzzle;
    setIdentityMatrix(muzzle);
    // Element 14 is the z translation, which puts the flash 1000 in front of the origin.
    muzzle[14] = 1000;
    float widths[2];
    for (int own = 0; own < 2; own++) {
        stage().resetEffects();
        // The flash belongs to actor 3 through its variant, so a viewActor of 3 makes it the
        // viewer's own and -1 does not.
        stage().viewActor = own ? 3 : -1;
        EffectDesc flash = effectOf(EFFECT_MUZZLE + 3);
        flash.variant = 3;
        flash.matrix = &muzzle;
        stage().addEffectBy(flash);
        queuedPrimitivesOf(*world);
        ASSERT_EQ(world->viewVolume.quadCount, 2);
        const RenderQuad& q = world->viewVolume.quads[1];
        // The corners are in clip space, so each x is divided by its w before the two are
        // subtracted to give the width on the screen.
        widths[own] = q.corners[1][0] / q.corners[1][3] - q.corners[0][0] / q.corners[0][3];
    }
    EXPECT_NEAR(widths[1], widths[0] * 0.5f, fabsf(widths[0]) * 0.01f);
}

TEST_F(Effects, LightsFadeWithAge)
{
    EffectDesc blast = effectOf(EFFECT_LARGE_EXPLOSION, {0, 0, 1000});
    int slot = stage().addEffectBy(blast);
    stage().updateEffects(0.5f);
    EXPECT_FLOAT_EQ(stage().effects[slot].lightRange, 5000);
    stage().updateEffects(0.5f);
    // The range is still 5000 after the first half second and a quarter of it, 1250, after the
    // second.
    EXPECT_FLOAT_EQ(stage().effects[slot].lightRange, 0.25f * 5000);
    stage().updateLightFactors();
    // One factor per machine (none here) and one per lit effect.
    EXPECT_EQ(stage().dynamicLight.endIndex, 1);
}
