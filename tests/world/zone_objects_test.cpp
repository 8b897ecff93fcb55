// Zone objects: the pool, shading and its cache, animation runs, doors,
// glows, hiding and drawing. Objects of the sample zone 0: 0 and 1 boxes,
// 2 the tower, 3 the door near (0, 50, 6000), 4 the timed gate, 5 the glowing
// lamp, 6 the unlit hidden box at (0, 50, -4000).
#include "tests/world/zone_life_fixture.h"

#include "foundation/platform/data_path.h"
#include "world/collision_plane.h"

#include <GL/gl.h>

// Each object takes two runs of colours, base then lit, each as long as its shape has vertices,
// and the next object follows directly. With 8 vertices object 0 would start at 0 and 8 and object
// 1 at 16 and 24, though both point to one shape.
TEST_F(ZoneLifeTest, ObjectsSharingAShapeTakeTheirOwnColours)
{
    world->loadZone("Arena");
    const Stage& s = *world->stage;
    const ZoneObject& a = s.objectPool[0];
    const ZoneObject& b = s.objectPool[1];
    ASSERT_EQ(a.shape, b.shape);
    int v = a.shape->vertexCount;
    EXPECT_EQ(a.litColors, a.baseColors + v);
    EXPECT_EQ(b.baseColors, a.litColors + v);
    EXPECT_EQ(b.litColors, b.baseColors + v);
    // Lit by the zone's light at different heights the copies are the same.
    EXPECT_EQ(memcmp(a.baseColors, b.baseColors, sizeof(PackedColor) * v), 0);
}

// Each case sets a pose, starts a run and processes one frame. The pose goes from 0 to 1 and the
// speed is 1 / period, negative for a backward run. A looped run (mode 2) takes its pose from the
// mission clock: 10.5 s into a 2 s period leaves 0.5 s, so 0.25, whatever dt is. The other modes
// add speed x dt: 0.95 + 0.1 passes the end, where mode 1 stops at 1 and mode 3 falls back to 0.
TEST_F(ZoneLifeTest, AnimationRunsByPlayMode)
{
    struct Case {
        const char* name;
        float period; // s
        int mode;
        float startTime;
        float clock;
        float dt;
        float time, speed;
        // Stays 1 for a single run resting at its end; a run that ends at pose 0 clears it.
        int moving;
    } cases[] = {
        {"looped, 2 s at 10.5 s", 2, 2, 0, 10.5f, 0.1f, 0.25f, 0.5f, 1},
        {"looped, a period below a millisecond keeps the pose", 0.0001f, 2, 0.3f, 10.5f, 0.1f, 0.3f, 10000, 1},
        {"looped backwards keeps the pose", -2, 2, 0.3f, 10.5f, 0.1f, 0.3f, -0.5f, 1},
        {"once, reaching the end", 1, 1, 0.95f, 0, 0.1f, 1, 0, 1},
        {"once, back below the start", -1, 1, 0.05f, 0, 0.1f, 0, 0, 0},
        {"once and back, past the end", 1, 3, 0.95f, 0, 0.1f, 0, 0, 0},
        {"once and back, under way", 1, 3, 0.5f, 0, 0.1f, 0.6f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->loadZone("Arena");
        Stage& s = *world->stage;
        ZoneObject& door = s.objectPool[3];
        door.flags = 0;
        door.animationTime = c.startTime;
        s.setObjectAnimationBy(3, door.animationPath, c.period, c.mode);
        // The clock is kept as whole seconds and a fraction: 10.5 becomes 10 and 0.5.
        s.missionClock = (int)c.clock;
        s.missionClockFraction = c.clock - (float)(int)c.clock;
        s.processObjectBy(3, c.dt);
        EXPECT_NEAR(door.animationTime, c.time, 1e-5f);
        EXPECT_FLOAT_EQ(door.animationSpeed, c.speed);
        EXPECT_EQ(door.moving, c.moving);
        // The door skeleton lifts by 300 over its run.
        EXPECT_NEAR(door.motionMatrix[13], door.position.y + 300 * door.animationTime, 0.5f);
    }
}

struct DoorCase {
    const char* name;
    int object;
    int period; // ms
    float leaveAfter; // s the machine stays in range
    float time;       // the pose at the end
    int moving;
};

// A 1,000 ms run turns back when the machine leaves before its end. A slower one left at the same
// moment finishes opening, and a door already open stays so.
TEST_F(ZoneLifeTest, DoorsOpenForMachinesAndCloseOnlyFromAOneSecondRun)
{
    const DoorCase cases[] = {
        {"a 1,000 ms door left while opening closes", 3, 1000, 0.5f, 0, 0},
        {"a 1,000 ms door left once open stays open", 3, 1000, 1.5f, 1, 1},
        {"a 2,000 ms door left while opening stays open", 3, 2000, 0.5f, 1, 1},
    };
    // An eighth of a second is exact in binary, so the sums of t are too: 0.5 s is 4 frames and
    // 1.5 s is 12.
    const float dt = 0.125f;
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        world->loadZone("Arena");
        Stage& s = *world->stage;
        ZoneObject& door = s.objectPool[c.object];
        door.period = c.period;
        spawnPlayerAt(door.position + Vec3{0, -50, -1000});
        bool opened = false;
        for (float t = 0; t < c.leaveAfter; t += dt) {
            s.processObjectsBy(dt);
            // A door that opened and closed ends at pose 0 like one that never moved, so the
            // opening has to be caught on the way.
            opened = opened || door.animationSpeed > 0;
        }
        s.actors[0].current.position = {0, 0, -20000};
        // 5 s, enough for the 2,000 ms door to finish its run or for the 1,000 ms door to close.
        for (int frame = 0; frame < 40; frame++) {
            s.processObjectsBy(dt);
            opened = opened || door.animationSpeed > 0;
        }
        EXPECT_TRUE(opened);
        EXPECT_NEAR(door.animationTime, c.time, 1e-5f);
        EXPECT_EQ(door.moving, c.moving);
        s.removeAllActors();
    }
}

// No machine is spawned: the gate starts by itself. At 1,000 ms the speed is 1, then -1 from the
// second frame on; at 2,000 ms it keeps 0.5.
TEST_F(ZoneLifeTest, GatesOpenAfterTheirWaitAndOnlyAOneSecondRunTurnsBack)
{
    struct Case {
        int period;     // ms
        float speeds[3]; // after each frame
    } cases[] = {{1000, {1, -1, -1}}, {2000, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        world->loadZone("Arena");
        Stage& s = *world->stage;
        ZoneObject& gate = s.objectPool[4];
        gate.period = c.period;
        gate.range = 0;
        for (float speed : c.speeds) {
            s.processObjectsBy(0.125f);
            EXPECT_FLOAT_EQ(gate.animationSpeed, speed);
        }
    }
    // A gate waits range x 100 seconds first.
    world->loadZone("Arena");
    ZoneObject& gate = world->stage->objectPool[4];
    // 800 frames of 0.125 s make 100 s. The wait must be passed, not just reached, so the gate
    // still stands here and starts on the next frame.
    for (int frame = 0; frame < 800; frame++)
        world->stage->processObjectsBy(0.125f);
    EXPECT_EQ(gate.animationSpeed, 0);
    EXPECT_FLOAT_EQ(gate.waitTime, 100);
    world->stage->processObjectsBy(0.125f);
    EXPECT_FLOAT_EQ(gate.animationSpeed, 0.5f);
}

// How many of an object's planes take part in the static grid (-1 without
// planes).
static int enabledPlanesOf(const ZoneObject& object)
{
    // Told apart from 0, which means that the object has planes and all are disabled.
    if (!object.unit || !object.unit->planes.get())
        return -1;
    int enabled = 0;
    for (const CollisionPlane* p = object.unit->planes.get(); p; p = p->next.get())
        enabled += !(p->flags & COLLISION_PLANE_DISABLED);
    return enabled;
}

TEST_F(ZoneLifeTest, HiddenStaticObjectsStaySolidAndUnlitOnesAreNeverDrawn)
{
    world->loadZone("Arena");
    Stage& s = *world->stage;
    ZoneObject& box = s.objectPool[0];
    int planes = enabledPlanesOf(box);
    ASSERT_GT(planes, 0);
    // Hiding clears the active flag and leaves the planes in the grid, so a box that isn't drawn
    // still blocks.
    s.hideObjectBy(0);
    EXPECT_EQ(box.active, 0);
    EXPECT_EQ(enabledPlanesOf(box), planes);
    s.showObjectBy(0);
    EXPECT_EQ(box.active, 1);

    // A moving object hidden and shown again is still found only through its
    // motion: its planes stay out of the grid.
    ZoneObject& door = s.objectPool[3];
    s.setObjectAnimationBy(3, door.animationPath, 1, 1);
    s.hideObjectBy(3);
    s.showObjectBy(3);
    EXPECT_EQ(door.active, 1);
    EXPECT_EQ(enabledPlanesOf(door), 0);

    // Bit 1 alone keeps the planes; bit 2 would drop them.
    EXPECT_GT(enabledPlanesOf(s.objectPool[6]), 0);
    EXPECT_EQ(enabledPlanesOf(s.objectPool[5]), -1);
    const ZoneObject& unlit = s.objectPool[6];
    Vec3 eye = unlit.position + Vec3{0, 0, 600};
    unsigned char hidden[4], drawn[4];
    // Three frames from one eye: with the box's flags set, with them cleared, and with the box
    // hidden. The first must differ from the second and match the third, so the flagged box left
    // no trace. The pixel is the middle of the view, straight ahead.
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, hidden);
    s.objectPool[6].flags = 0;
    s.processObjectBy(6, 0);
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, drawn);
    EXPECT_NE(memcmp(hidden, drawn, 3), 0);
    unsigned char background[4];
    s.hideObjectBy(6);
    world->renderFrame(eye, {0, 0, -1});
    world->gl.readPixel(320, 240, background);
    EXPECT_EQ(memcmp(hidden, background, 3), 0);
}

// From 0, one step of 0.1 s at detail 1 gives 0.4, so the glow gains 4 per second; at detail 0 it
// stays at 0.
TEST_F(ZoneLifeTest, GlowsFadeInOnlyAtHighDetail)
{
    struct Case {
        int detail;
        float visibility;
    } cases[] = {{1, 0.4f}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        world->loadZone("Arena");
        Stage& s = *world->stage;
        const ZoneObject& lamp = s.objectPool[5];
        s.polygonDetail = c.detail;
        s.setCameraBy(lamp.position + Vec3{0, 0, 2000}, {0, 0, -1}, {0, 1, 0}, 60, 640, 480, 10, 50000, 0);
        s.processObjectBy(5, 0.1f);
        EXPECT_FLOAT_EQ(lamp.visibility, c.visibility);
    }
}

TEST_F(ZoneLifeTest, TheShadingCacheKeepsTheColoursOfItsObjects)
{
    ZoneSource zone = makeSampleZone(0);
    writeZone(zone);
    Stage& s = *world->stage;
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_WRITE);
    // A copy, since the loads below fill the same heap again.
    std::vector<PackedColor> computed(s.objectShapeElementShadingColorHeap,
                                      s.objectShapeElementShadingColorHeap + s.objectShadingColorUsed);
    ASSERT_TRUE(dataFileExists("Map/Temp-Test-objectShadingInfo.dat"));
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ);
    EXPECT_EQ(s.objectShadingColorLoaded, 1);
    // The counts must agree before the bytes are compared, or the comparison could read past the
    // shorter run.
    ASSERT_EQ(s.objectShadingColorUsed, (int)computed.size());
    EXPECT_EQ(memcmp(computed.data(), s.objectShapeElementShadingColorHeap, computed.size() * 4), 0);

    // A cache of another count is dropped and the colours computed again.
    std::vector<uint8_t> other = encodeShadingCache(std::vector<PackedColor>(5, PackedColor{1, 2, 3, 4}));
    dir.write("Map/Temp-Test-objectShadingInfo.dat", std::vector<unsigned char>(other.begin(), other.end()));
    s.loadObjectInfoFrom("Test.bfd", SHADING_CACHE_READ);
    EXPECT_EQ(s.objectShadingColorLoaded, 0);
    EXPECT_EQ(memcmp(computed.data(), s.objectShapeElementShadingColorHeap, computed.size() * 4), 0);
}

TEST_F(ZoneLifeTest, AnimationNamesBecomePathsOnlyWhenSafeAndShortEnough)
{
    const std::string longest(52, 'L'); // "Stage/TEST/" and 52 fill the 63 bytes
    struct Case {
        std::string name;
        std::string path;
    } cases[] = {{"Door", "Stage/TEST/Door"}, {"..", ""},         {"A\\B", ""},
                 {longest, "Stage/TEST/" + longest}, {longest + "L", ""}};
    ZoneSource zone = makeSampleZone(0);
    zone.objects.clear();
    // Objects go in case by case, so pool entry i belongs to case i in the checks below.
    for (const Case& c : cases) {
        ObjectInfo box = makeSampleZone(0).objects[0];
        // The field holds 64 bytes, so even the name of 53 letters is stored whole and it is the
        // path limit that refuses it.
        snprintf(box.animation, sizeof(box.animation), "%s", c.name.c_str());
        zone.objects.push_back(box);
    }
    writeZone(zone);
    world->loadZone("Test");
    // A refused name leaves the path empty, and the zone with its other objects still loads.
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(world->stage->objectPool[i].animationPath, cases[i].path) << cases[i].name;
}
