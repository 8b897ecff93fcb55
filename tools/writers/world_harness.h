#pragma once

#include "foundation/image/texture.h"
#include "foundation/image/texture_manager.h"
#include "foundation/render/view_volume.h"
#include "tools/writers/offscreen_gl.h"
#include "tools/writers/world_combat.h"
#include "world/stage.h"

#include <cstdint>
#include <cstdio>
#include <memory>

// The free camera's view direction: (0, 0, -1) turned about x by the pitch
// and about y by the heading, both in tenths of a degree.
Vec3 viewDirectionOf(float pitch, float heading);

// A running hash of the world's state, fed field by field so that equal
// states give equal digests on every run.
struct WorldDigest {
    uint64_t hash = 14695981039346656037ull;

    void addBytes(const void* bytes, size_t size);
    void addInt(int32_t value) { addBytes(&value, sizeof(value)); }
    void addFloat(float value) { addBytes(&value, sizeof(value)); }
    void addVec3(const Vec3& v);
};

// The machines: positions, angles, armour, life states and their count.
void appendMotionDigestBy(WorldDigest& digest, const Stage& stage);
// The computer control: status, targets, paths, follow orders and goals.
void appendControlDigestBy(WorldDigest& digest, const Stage& stage);

// The world as the game control sets it up, for tests, benchmarks and the
// builder's zone commands. Needs a data directory as the current directory:
// an offscreen GL context, the six texture pools over its packs, the math
// tables, the shape and skeleton packs, the render queue and one Stage on
// the heap (it holds tens of megabytes).
class WorldHarness {
public:
    explicit WorldHarness(int width = 640, int height = 480);
    ~WorldHarness();
    WorldHarness(const WorldHarness&) = delete;
    WorldHarness& operator=(const WorldHarness&) = delete;

    bool ready() const { return gl.ready(); }
    // The loading steps of a zone by its map name ("Arena"): reset, ground,
    // objects, collision, play info, mission, and for a single-player game
    // (play kind 0) the computer-driven actors. Loading steps are reported
    // through `stageProgressCallback` as the loading mode reports them.
    void loadZone(const char* mapName, int playKind = 0);
    // The player's machine of a sample design in slot and type 0 at the
    // zone's start, then every computer-driven machine of the loaded zone in
    // the slot of its spawn record.
    void spawnMachinesBy(int design);
    // `count` machines driven here by scripted controls, of the sample
    // designs in turn: the player's in slot 0 at the zone's single start, the
    // others at its multiplayer starts in turn (the single start when it has
    // none), side by side where several share a start, each standing on the
    // ground below its place. Not the view actor: every machine is drawn.
    void spawnMachinesAtStartsBy(int count);
    // One frame of the world in the game's update order at the frame time
    // dt, every machine holding its script's controls, the camera above
    // and behind the player's machine.
    void stepWorldBy(float dt);
    WorldDigest digestWorld() const;
    // The frames stepped since the machines were spawned.
    int32_t frame = 0;
    // 1: every machine turns to the nearest enemy and fires.
    int32_t firing = 0;
    // Since the machines were spawned.
    CombatCounts combat;

    // One world frame as the playing mode draws it, from `eye` along
    // `direction` with the window layer's field of view and planes; the
    // frame is finished when this returns.
    void renderFrame(const Vec3& eye, const Vec3& direction);
    // Where the zone-render command looks from by default: 1,000 units
    // above the zone's single-player start.
    Vec3 startEye() const;

    OffscreenGL gl;
    ViewVolume viewVolume;
    std::unique_ptr<Stage> stage;

private:
    std::unique_ptr<Texture> pools[TEXTURE_POOL_COUNT];
    TextureManager textures;
    TextureManager* previousManager;
};
