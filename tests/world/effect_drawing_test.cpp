// What each effect type puts into the render queue, the own-effect rule,
// the two kinds of shot that draw themselves, and a frame read back.
#include "tests/world/combat_fixture.h"

#include "foundation/render/view_volume.h"

#include <GL/gl.h>

using EffectDrawing = CombatTest;

namespace {

// Effects and shots are put on the stage one case at a time, rendered into a view volume that was
// just begun, and judged by the number of quads, triangles and shape links it then holds. Only the
// last test draws a real frame and reads pixels back. The stage and its queue are shared between
// the cases, so each case resets the pool it uses and begins a new queue before rendering.
struct Queued {
    int quads, triangles;
    bool shape;
};

bool operator==(const Queued& a, const Queued& b)
{
    return a.quads == b.quads && a.triangles == b.triangles && a.shape == b.shape;
}

// The test library prints both values of a failed comparison through this operator, and finds it
// because it stands in the same namespace as the type.
std::ostream& operator<<(std::ostream& out, const Queued& q)
{
    return out << q.quads << " quads, " << q.triangles << " triangles" << (q.shape ? ", a shape" : "");
}

} // namespace

TEST_F(EffectDrawing, EveryTypeQueuesWhatItsLookNeeds)
{
    // The flag own separates what the viewed actor sees of its own effect from what others see:
    // type 20 queues a shape for others and nothing for its owner, and type 25 drops from two
    // quads and a shape to one quad.
    struct Case {
        int type;
        bool own;
        Queued queued;
    } cases[] = {
        {0, false, {1, 0, false}},   {1, false, {1, 0, false}},   {2, false, {1, 0, false}},
        {3, false, {1, 0, false}},   {4, false, {1, 0, false}},   {5, false, {10, 0, false}},
        {7, false, {10, 0, false}},  {8, false, {1, 0, false}},   {9, false, {0, 0, true}},
        {10, false, {1, 0, true}},   {11, true, {1, 0, true}},    {12, false, {2, 0, false}},
        {13, false, {2, 0, false}},  {15, false, {2, 0, false}},  {17, false, {0, 0, false}},
        {18, false, {1, 0, true}},   {19, false, {0, 0, false}},  {20, false, {0, 0, true}},
        {20, true, {0, 0, false}},   {21, true, {0, 0, false}},   {22, false, {1, 0, false}},
        {22, true, {0, 0, false}},   {23, false, {0, 0, false}},  {24, true, {0, 0, true}},
        {25, false, {2, 0, true}},   {25, true, {1, 0, false}},   {26, false, {2, 0, true}},
        {27, false, {0, 0, false}},  {30, false, {2, 0, false}},  {31, true, {2, 0, false}},
        {32, false, {2, 0, false}},  {35, false, {2, 0, false}},  {36, true, {2, 0, false}},
        {39, false, {2, 0, false}},  {40, false, {0, 1, false}},  {45, false, {0, 1, false}},
        {49, false, {0, 1, false}},  {55, false, {0, 0, false}},
    };
    // Trails of kinds 5 and 6 also leave a smoke puff, drawn as a sprite.
    placeActorBy(0, {0, 0, 5000});
    const Vec3 corners[3] = {{0, 0, 1000}, {100, 0, 1000}, {0, 100, 1000}};
    const float points[6] = {10, 0, -50, 40, 30, -60};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.own ? " own" : ""));
        stage().resetEffects();
        stage().viewActor = c.own ? 0 : -1;
        // In an own case variant and viewActor are both 0; in the others they are 5 and -1 and
        // cannot match. Debris gets variant 0 either way.
        int variant = c.type == EFFECT_DEBRIS ? 0 : c.own ? 0 : 5;
        // The second point differs from the first, so types that stretch between the two have a
        // length and a direction.
        EffectDesc desc = {c.type, variant, {0, 0, 1000}, {1, 0, 1200}, nullptr, corners, points, 10};
        stage().addEffectBy(desc);
        beginQueueBy(*world);
        stage().renderEffects(&world->viewVolume);
        const ViewVolume& v = world->viewVolume;
        // The links are reduced to a yes or no, so the number of links a shape takes does not
        // matter here.
        EXPECT_EQ((Queued{v.quadCount, v.triangleCount, v.linkCount > 0}), c.queued);
    }
}

// A trail, ring or beam without length has no frame to draw in.
TEST_F(EffectDrawing, ZeroLengthTrailsDrawNothing)
{
    placeActorBy(0, {0, 0, 5000});
    stage().viewActor = -1;
    for (int type : {20, 21, 24, 25, 26}) {
        SCOPED_TRACE(type);
        stage().resetEffects();
        EffectDesc desc = {type, 5, {0, 0, 1000}, {0, 0, 1000}, nullptr, nullptr, nullptr, 10};
        int slot = stage().addEffectBy(desc);
        beginQueueBy(*world);
        stage().renderEffectBy(slot, &world->viewVolume);
        // Only shapes are ruled out. Types 25 and 26 queue two quads beside their shape in the
        // table above, and such quads are not counted here.
        EXPECT_EQ(world->viewVolume.linkCount, 0);
    }
}

TEST_F(EffectDrawing, MissileSmokeAndBeamFinsDrawThemselves)
{
    // A missile's smoke grows by four quads with each update, so three updates give 12. The shot
    // of kind 0 queues no quads even after three.
    struct Case {
        int kind;
        int frames;
        int quads;
    } cases[] = {
        {PROJECTILE_MISSILE, 1, 4}, // the first ring closes on its head
        {PROJECTILE_MISSILE, 3, 12},
        {PROJECTILE_BEAM, 1, 4},
        {0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.frames << " frames");
        stage().resetBullets();
        placeActorBy(0, {0, 0, -3000});
        ActorItemInfo& item = weapon();
        item.projectileKind = c.kind;
        item.projectileSpeed = 5000;
        int slot = stage().addBulletBy(-1, 0, -1, localShot({0, 300, 0}, {0, 0, 1}), 1);
        // The missile's cone turns its course; straight on for the others.
        for (int i = 0; i < c.frames; i++)
            stage().updateBullets(1.0f / 64);
        // Without this check a shot that had already ended would also queue no quads, and the case
        // of kind 0 would pass for the wrong reason.
        ASSERT_TRUE(stage().bullets[slot].active);
        beginQueueBy(*world);
        stage().renderBullets(&world->viewVolume);
        EXPECT_EQ(world->viewVolume.quadCount, c.quads);
    }
}

// A red glow of full strength in front of the camera, on a black frame.
TEST_F(EffectDrawing, GlowShowsInTheFrame)
{
    PackedColor red = {255, 0, 0, 255};
    EffectDesc glow = {EFFECT_GLOW, 255, {0, 0, 1000}, {400, 0, 0}, nullptr, nullptr, nullptr, 0};
    // The colour travels as four raw bytes in the storage of a float. Assigning it as a number
    // would convert the value and lose the bytes.
    memcpy(&glow.second.y, &red, sizeof(red));
    unsigned char centre[4], corner[4];
    // The frame without the glow comes first and must stay dark at the centre, which shows that
    // the red of the second frame comes from the glow.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        stage().resetEffects();
        if (shown)
            stage().addEffectBy(glow);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world->renderFrame({0, 0, -2000}, {0, 0, 1});
        world->gl.readPixel(320, 240, centre);
        world->gl.readPixel(10, 10, corner);
        EXPECT_EQ(centre[0] > 100, shown);
        EXPECT_LT(centre[1], 100);
        // The corner has to stay dark in both frames, so the glow may not spread over the whole
        // picture.
        EXPECT_LT(corner[0], 10);
    }
}
