// World frames under the offscreen driver: pixel probes where the ground,
// the backgrounds and the fog must show.
#include "tests/world/world_fixture.h"

#include "tools/writers/sample_zones.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {

struct Pixel {
    int r, g, b;
};

bool near(const Pixel& a, const Pixel& b, int tolerance = 3)
{
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Where the probes look in a 640 x 480 frame seen level: well above the
// horizon, low enough above it for the side layers (some 18 degrees), and
// well below it.
enum { PROBE_X = 320, SKY_Y = 400, LOW_SKY_Y = 320, GROUND_Y = 60 };

// The clear colour of the sample zones, as 8-bit channels.
const Pixel clearPixel = {77, 102, 140};

} // namespace

class WorldRenderingTest : public WorldTest {
protected:
    Pixel pixelAt(int x, int y)
    {
        unsigned char rgba[4];
        world->gl.readPixel(x, y, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    void renderLevel(const char* name)
    {
        world->loadZone(name);
        world->renderFrame(world->startEye(), {0, 0, 1});
    }
};

// Arena's objects and actors are left out: only the ground and what is
// around it is drawn.
static ZoneSource bareZone(int index)
{
    ZoneSource zone = makeSampleZone(index);
    zone.objects.clear();
    zone.spawns.clear();
    return zone;
}

TEST_F(WorldRenderingTest, EverySampleZoneShowsGroundBelowAndItsBackgroundAbove)
{
    for (int i = 0; i < SAMPLE_ZONE_COUNT; i++) {
        SCOPED_TRACE(sampleZoneNames[i]);
        renderLevel(sampleZoneNames[i]);
        Pixel ground = pixelAt(PROBE_X, GROUND_Y), sky = pixelAt(PROBE_X, LOW_SKY_Y);
        EXPECT_FALSE(near(ground, clearPixel)) << ground;
        EXPECT_FALSE(near(ground, {0, 0, 0})) << ground;
        EXPECT_FALSE(near(sky, clearPixel)) << sky;
        EXPECT_FALSE(near(sky, ground)) << sky;
    }
}

// One background of each kind at a time over a zone without ground.
TEST_F(WorldRenderingTest, EachBackgroundKindCoversItsPartOfTheView)
{
    struct Case {
        const char* name;
        int zone; // whose textures the kinds need
        int sphere, sky, side, floor;
        bool above, below; // drawn over the clear colour there
    } cases[] = {
        {"nothing", 0, 0, 0, 0, 0, false, false},
        {"whole sphere", 0, 2, 0, 0, 0, true, true},
        {"upper sphere", 1, 1, 0, 0, 0, true, false},
        {"sky of two layers", 1, 0, 2, 0, 0, true, false},
        {"sky of one layer", 2, 0, 1, 0, 0, true, false},
        {"side layers", 3, 0, 0, 2, 0, true, false},
        {"still floor", 3, 0, 0, 0, 1, false, true},
        {"animated floor", 2, 0, 0, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneSource zone = bareZone(c.zone);
        zone.layers.clear();
        zone.look.fogFlag = 0;
        zone.look.sphereKind = c.sphere;
        zone.look.skyKind = c.sky;
        zone.look.sideKind = c.side;
        zone.look.floorKind = c.floor;
        writeZone(zone);
        world->loadZone("Test");
        world->renderFrame({0, 1000, 0}, {0, 0, 1});
        Pixel above = pixelAt(PROBE_X, c.side ? LOW_SKY_Y : SKY_Y), below = pixelAt(PROBE_X, GROUND_Y);
        EXPECT_EQ(!near(above, clearPixel), c.above) << above;
        EXPECT_EQ(!near(below, clearPixel), c.below) << below;
        // What is drawn next (the HUD, a scene) finds the state as it was.
        GLint environment = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        EXPECT_EQ(environment, GL_MODULATE);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
    }
}

// The upper sphere is left out under an opaque sky dome: wherever it would
// show, looking level, up or around, the dome is drawn over it.
TEST_F(WorldRenderingTest, TheUpperSphereLiesWithinTheSkyDome)
{
    auto coverageOf = [&](int sphere, int sky, const Vec3& direction) {
        ZoneSource zone = bareZone(1);
        zone.layers.clear();
        zone.look.fogFlag = 0;
        zone.look.sphereKind = sphere;
        zone.look.skyKind = sky;
        zone.look.sideKind = zone.look.floorKind = 0;
        writeZone(zone);
        world->loadZone("Test");
        world->renderFrame({0, 1000, 0}, direction);
        std::vector<unsigned char> pixels = world->gl.readPixels();
        std::vector<bool> drawn(pixels.size() / 4);
        for (size_t i = 0; i < drawn.size(); i++)
            drawn[i] = !near({pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]}, clearPixel, 1);
        return drawn;
    };
    for (int pitch : {0, 250, 500, 850})
        for (int heading : {0, 450, 1350}) {
            SCOPED_TRACE(std::to_string(pitch) + " " + std::to_string(heading));
            Vec3 direction = viewDirectionOf((float)pitch, (float)heading);
            std::vector<bool> sphere = coverageOf(1, 0, direction), dome = coverageOf(0, 1, direction);
            int shown = 0, outside = 0;
            for (size_t i = 0; i < sphere.size(); i++) {
                shown += sphere[i];
                outside += sphere[i] && !dome[i];
            }
            EXPECT_GT(shown, 0);
            EXPECT_EQ(outside, 0);
        }
}

// Fog from the eye on is the fog colour everywhere on the ground.
TEST_F(WorldRenderingTest, FogTurnsTheGroundIntoTheFogColour)
{
    const Pixel red = {255, 0, 0};
    for (int fog : {0, 1}) {
        SCOPED_TRACE(fog);
        ZoneSource zone = bareZone(0);
        zone.look.sphereKind = 0;
        zone.look.fogFlag = fog;
        const float color[4] = {1, 0, 0, 1};
        memcpy(zone.look.fogColor, color, sizeof(color));
        zone.look.fogStart = 0;
        zone.look.fogEnd = 1;
        writeZone(zone);
        world->loadZone("Test");
        world->renderFrame(world->startEye(), {0, 0, 1});
        Pixel ground = pixelAt(PROBE_X, GROUND_Y);
        EXPECT_EQ(near(ground, red), fog == 1) << ground;
        EXPECT_TRUE(near(pixelAt(PROBE_X, SKY_Y), clearPixel));
    }
}

// A hole in the ground shows what lies under it; a camera below a floor
// sees nothing of it (its back faces are culled).
TEST_F(WorldRenderingTest, HolesAndBackFacesLetTheBackgroundThrough)
{
    ZoneSource zone = bareZone(0);
    zone.look.sphereKind = 0;
    writeZone(zone);
    world->loadZone("Test");
    world->renderFrame({0, -2000, 0}, {0, 1, 0.001f});
    EXPECT_TRUE(near(pixelAt(PROBE_X, 240), clearPixel)) << pixelAt(PROBE_X, 240);
    // Straight down onto the coloured pixel of the floor's map.
    const GroundLayer& floor = zone.layers[0].layer;
    Vec3 hole = {};
    for (int r = 0; r <= floor.rows; r++)
        for (int c = 0; c <= floor.columns; c++) {
            const uint8_t* p = &zone.layers[0].map[r * GROUND_MAP_ROW_BYTES + c * 3];
            if (p[0] != p[1])
                hole = floor.origin + Vec3{c * floor.cellSize, 2000, r * floor.cellSize};
        }
    ASSERT_NE(hole.y, 0);
    world->renderFrame(hole, {0, -1, 0.001f});
    EXPECT_TRUE(near(pixelAt(PROBE_X, 240), clearPixel)) << pixelAt(PROBE_X, 240);
    world->renderFrame({-5000, 2000, -5000}, {0, -1, 0.001f});
    EXPECT_FALSE(near(pixelAt(PROBE_X, 240), clearPixel)) << pixelAt(PROBE_X, 240);
}
