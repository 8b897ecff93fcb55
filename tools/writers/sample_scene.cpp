/*
 * Builds a short animated scene in memory and writes it to disk with the bitmaps and the sound it
 * plays. makeSampleScene gathers meshes, one track, two lights, a caption and a sound cue into a
 * single SceneFileSource, tied together by the small ids of the enums below. writeSampleScene
 * writes that scene, then paints each bitmap pixel by pixel through a Painter and synthesizes the
 * sound. File names are written out in both functions and have to agree.
 */
#include "tools/writers/sample_scene.h"

#include "tools/writers/bmp_writer.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/sound_synth.h"
#include "tools/writers/wave_writer.h"

#include <algorithm>
#include <cmath>
#include <functional>

enum { MACHINE_TEXTURE = 1, VISOR_TEXTURE = 2, GLOW_TEXTURE = 3 };

enum { TORSO = 1, HEAD, LEFT_LEG, RIGHT_LEG, LEFT_ARM, RIGHT_ARM, VISOR, GLOW, GROUND };

static const float steel[4] = {0.85f, 0.88f, 0.95f, 1.0f};
static const float ground[4] = {0.30f, 0.36f, 0.28f, 1.0f};
static const float clear[4] = {1.0f, 1.0f, 1.0f, 1.0f};

static SceneMeshSource box(int32_t id, float x0, float y0, float z0, float x1, float y1, float z1, const float rgba[4],
                         int32_t texture)
{
    const float low[3] = {x0, y0, z0}, high[3] = {x1, y1, z1};
    SceneMeshSource mesh = makeSceneBoxMesh(id, low, high, rgba);
    mesh.textureId = texture;
    return mesh;
}

static SceneMeshSource quad(int32_t id, float x0, float y0, float x1, float y1, float z, int32_t flags, int32_t texture)
{
    SceneMeshSource mesh = makeSceneQuadMesh(id, x0, y0, x1, y1, clear);
    // Positions are packed x, y, z, so starting at 2 and stepping by 3 touches only the depths,
    // which makeSceneQuadMesh takes no argument for.
    for (size_t i = 2; i < mesh.positions.size(); i += 3)
        mesh.positions[i] = z;
    mesh.faceFlags = flags;
    mesh.textureId = texture;
    return mesh;
}

static void addMeshes(SceneFileSource& scene)
{
    // The head and visor are modelled about the head's own origin, because their track objects
    // place them; the other meshes already have their final coordinates.
    scene.meshes = {
        box(TORSO, -40, 80, -25, 40, 150, 25, steel, MACHINE_TEXTURE),
        box(HEAD, -18, 0, -18, 18, 30, 18, steel, MACHINE_TEXTURE),
        box(LEFT_LEG, -35, 0, -12, -10, 80, 12, steel, MACHINE_TEXTURE),
        box(RIGHT_LEG, 10, 0, -12, 35, 80, 12, steel, MACHINE_TEXTURE),
        box(LEFT_ARM, -58, 90, -12, -40, 148, 12, steel, MACHINE_TEXTURE),
        box(RIGHT_ARM, 40, 90, -12, 58, 148, 12, steel, MACHINE_TEXTURE),
        // In the head's frame, just in front of its face; alpha, two-sided.
        quad(VISOR, -15, 8, 15, 24, 18.5f, 5, VISOR_TEXTURE),
        // Behind the torso; additive, two-sided.
        quad(GLOW, -30, 85, 30, 145, -27.0f, 68, GLOW_TEXTURE),
        box(GROUND, -500, -2, -500, 500, 0, 500, ground, -1),
    };
    // Each node takes its mesh's id, so one enum value names both.
    for (const SceneMeshSource& mesh : scene.meshes)
        scene.nodes.push_back({mesh.id, 1, mesh.id});
}

static SceneObjectSource object(int32_t kind, int32_t id, float x, float y, float z)
{
    SceneObjectSource o;
    o.kind = kind;
    o.id = id;
    o.basePosition[0] = x;
    o.basePosition[1] = y;
    o.basePosition[2] = z;
    return o;
}

// Once around the machine, rising a little, one key every 10 frames.
static SceneObjectSource flyingCamera()
{
    SceneObjectSource camera = object(3, 0, 0, 180, 420);
    // Eleven keys, both ends included. The half angle gives a single swell: frame 0 is at height
    // 170 and radius 420, frame 50 at 220 and 360, and frame 100 is back at the start.
    for (int frame = 0; frame <= 100; frame += 10) {
        float angle = (float)frame / 100.0f * 2.0f * (float)M_PI;
        float radius = 420.0f - 60.0f * sinf(angle * 0.5f);
        camera.positionKeys.push_back({frame, radius * sinf(angle), 170.0f + 50.0f * sinf(angle * 0.5f),
                                       radius * cosf(angle)});
    }
    // Its up is this rotation applied to (0, 0, -1): a quarter turn about x makes it +y.
    camera.baseRotation[0] = 1;
    camera.baseRotation[1] = 0;
    camera.baseRotation[2] = 0;
    camera.baseRotation[3] = -(float)M_PI / 2;
    return camera;
}

static void addTrack(SceneFileSource& scene)
{
    SceneTrackSource track;
    track.lastFrame = 100;
    SceneObjectSource torso = object(1, TORSO, 0, 0, 0);
    // Keys fall on frames 0, 25, 50, 75 and 100; only 25 and 75 leave a remainder, so the torso
    // rises by 4 twice and ends where it began.
    for (int frame = 0; frame <= 100; frame += 25)
        torso.positionKeys.push_back({frame, 0, frame % 50 ? 4.0f : 0.0f, 0});
    // 150 is the top of the torso box. The turns below add up to 0.7, then -0.7, then 0, so the
    // head finishes facing ahead.
    SceneObjectSource head = object(1, HEAD, 0, 150, 0);
    // Parents are positions in track.objects counted from 0: the torso is 2 and the head 3.
    // Inserting or reordering objects there means renumbering these.
    head.parent = 2;
    // Each key turns on from the one before: look left, right, then ahead.
    head.rotationKeys = {{0, 0.0f, 0, 1, 0}, {30, 0.7f, 0, 1, 0}, {70, -1.4f, 0, 1, 0}, {100, 0.7f, 0, 1, 0}};
    SceneObjectSource visor = object(1, VISOR, 0, 0, 0);
    visor.parent = 3;
    track.objects = {flyingCamera(), object(0, 0, 0, 110, 0), torso, head, visor,
                     object(5, 1, 220, 320, 260), object(6, 2, -260, 360, 200), object(0, 0, 0, 90, 0)};
    scene.tracks.push_back(track);

    // A light's colour is set here but its position comes from the track object with the same id,
    // 1 or 2.
    SceneLightSource key, spot;
    key.id = 1;
    key.colour[0] = 0.95f;
    key.colour[1] = 0.90f;
    key.colour[2] = 0.80f;
    spot.kind = 2;
    spot.id = 2;
    spot.colour[0] = 0.25f;
    spot.colour[1] = 0.35f;
    spot.colour[2] = 0.70f;
    spot.cutOff = 70; // 35 degrees
    scene.lights = {key, spot};
}

SceneFileSource makeSampleScene()
{
    SceneFileSource scene;
    scene.textures = {{MACHINE_TEXTURE, "machine.bmp"}, {VISOR_TEXTURE, "visor.bmp"}, {GLOW_TEXTURE, "glow.bmp"}};
    addMeshes(scene);
    addTrack(scene);
    // Equals the track's lastFrame and its final keys; change them together.
    scene.frameCount = 100;
    scene.frameTime = 40;
    scene.colours[0] = 0.08f;
    scene.colours[1] = 0.08f;
    scene.colours[2] = 0.10f;
    scene.lighting = 1;
    scene.fieldOfView = 50;
    scene.captions.push_back({0, 60, "Arena gate 7", "The machine wakes."});
    scene.soundCues.push_back({5, 100, "intro.wav"});
    return scene;
}

// Must fill all four bytes of the pixel it is given.
typedef std::function<void(int x, int y, uint8_t rgba[4])> Painter;

static bool writeBitmap(const char* name, int size, const Painter& paint)
{
    std::vector<unsigned char> rgba((size_t)size * size * 4);
    // Rows are packed without padding: in a bitmap 32 wide, pixel (3, 2) starts at byte (2 * 32 +
    // 3) * 4 = 268.
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            paint(x, y, &rgba[((size_t)y * size + x) * 4]);
    std::vector<unsigned char> bytes;
    encodeBmp(rgba.data(), size, size, bytes);
    return writeDataFile(std::string("Scene/") + name, bytes.data(), bytes.size());
}

// The casts wrap rather than clamp, so callers keep each channel within 0 to 255.
static void setColour(uint8_t rgba[4], int r, int g, int b)
{
    rgba[0] = (uint8_t)r;
    rgba[1] = (uint8_t)g;
    rgba[2] = (uint8_t)b;
    rgba[3] = 255;
}

// Armour plates with seams and rivets and a hazard stripe across the top.
static void paintMachine(int x, int y, uint8_t rgba[4])
{
    if (y < 8) {
        // x + y is constant along a diagonal, so the bands slant and change colour every 4 pixels.
        setColour(rgba, ((x + y) / 4) % 2 ? 230 : 30, ((x + y) / 4) % 2 ? 180 : 30, 20);
        return;
    }
    // The 8 matches the height of the stripe: seams fall on rows 8 and 36, giving two plates of 28
    // rows in a 64-pixel bitmap.
    bool seam = x % 32 == 0 || y % 28 == 8;
    bool rivet = (x % 32 == 4 || x % 32 == 28) && (y % 28 == 12 || y % 28 == 24);
    int shade = 150 + ((x / 32 + y / 28) % 2) * 25;
    if (seam)
        setColour(rgba, 45, 50, 60);
    else if (rivet)
        setColour(rgba, 220, 225, 235);
    else
        setColour(rgba, shade - 20, shade - 5, shade + 20);
}

static void paintVisor(int x, int y, uint8_t rgba[4])
{
    setColour(rgba, 40 + y * 3, 200 + y, 255);
}

// Stronger in the middle of the visor, fading towards its edges. The player
// takes the mask's rows the other way round from its texture's.
static void paintVisorMask(int x, int y, uint8_t rgba[4])
{
    // Distance to the nearest border, 0 to 15; the 31 assumes a 32-pixel bitmap.
    int edge = std::min(std::min(x, 31 - x), std::min(y, 31 - y));
    // 90 at the rim, 14 more for each pixel inwards, reaching the cap of 230 at a distance of 10.
    int alpha = std::min(230, 90 + edge * 14);
    setColour(rgba, alpha, alpha, alpha);
}

static void paintGlow(int x, int y, uint8_t rgba[4])
{
    // 15.5 is the centre of 32 pixels, between 15 and 16. Corners lie further than 1 away, so the
    // max keeps them at black.
    float dx = (x - 15.5f) / 16.0f, dy = (y - 15.5f) / 16.0f;
    float fall = std::max(0.0f, 1.0f - sqrtf(dx * dx + dy * dy));
    // Higher powers make green and blue fade sooner than red: a fall of 0.5 gives 127, 37, 5.
    setColour(rgba, (int)(255 * fall), (int)(150 * fall * fall), (int)(40 * fall * fall * fall));
}

// Stops at the first failure and returns false, leaving files already written in place.
bool writeSampleScene()
{
    if (!writeSceneFile("Scene/Scene/Intro.scp", makeSampleScene()))
        return false;
    if (!writeBitmap("machine.bmp", 64, paintMachine) || !writeBitmap("visor.bmp", 32, paintVisor) ||
        !writeBitmap("glow.bmp", 32, paintGlow))
        return false;
    // The mask is symmetric top to bottom, so the flip shows only once its pattern stops being so.
    if (!writeBitmap("visor_alpha.bmp", 32, [](int x, int y, uint8_t rgba[4]) { paintVisorMask(x, 31 - y, rgba); }))
        return false;
    SynthRecipe hum = {SYNTH_HUM, 55.0f, 70.0f, 2.5f, 0.5f, 0.3f, 1.5f, 17};
    return writeWaveFile("Scene/intro.wav", synthesizeSound(hum), 1, SYNTH_RATE, 16);
}
