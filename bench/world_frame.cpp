// Whole world frames of a full house on a sample zone: the world update in
// the game's order and the render submission into the ViewVolume, per
// frame, with no drawing. Each part of the world measures its own load as a
// benchmark function of its own here, on the same set-up.
#include "bench/sample_world.h"

#include "foundation/math/math_table.h"

#include <benchmark/benchmark.h>

static const float FRAME_TIME = 1.0f / 60;

// The machines spread from the starts and walking their scripts for a
// second, so that the frames measured are ones of a match in progress.
static WorldHarness& worldInMatchBy(int machines)
{
    WorldHarness& world = *sampleWorld().world;
    world.loadZone("Arena", 2);
    randomIndex = 0;
    world.spawnMachinesAtStartsBy(machines);
    for (int i = 0; i < 60; i++)
        world.stepWorldBy(FRAME_TIME);
    return world;
}

// What the world pass and the pass after the depth clear queue of the
// machines.
static void submitActorsBy(WorldHarness& world)
{
    Stage& s = *world.stage;
    world.viewVolume.setMatrixBy(&s.projection, &s.modelView);
    world.viewVolume.beginFrame();
    s.renderActorsBy(&world.viewVolume, 0);
    world.viewVolume.beginFrame();
    s.renderActorsBy(&world.viewVolume, 1);
}

// 100 machines walking, sliding along walls and each other and posing.
// Goal: 1 ms a frame.
static void BM_WorldFrameWalking(benchmark::State& state)
{
    WorldHarness& world = worldInMatchBy(ACTOR_COUNT);
    for (auto _ : state) {
        world.stepWorldBy(FRAME_TIME);
        submitActorsBy(world);
    }
    state.counters["machines"] = (double)world.stage->actorCount;
}
BENCHMARK(BM_WorldFrameWalking)->Unit(benchmark::kMicrosecond);

// A full match: 100 machines turning to the nearest enemy and firing, the
// bullet pool (400) and the effect pool (1,000) full; the whole world pass
// queued. Nobody is destroyed, so the house stays full. Goal: 2 ms a frame.
static void BM_WorldFrameFullMatch(benchmark::State& state)
{
    WorldHarness& world = worldInMatchBy(ACTOR_COUNT);
    Stage& s = *world.stage;
    for (int slot = 0; slot < s.actorCount; slot++)
        s.actors[slot].invulnerable = 1;
    world.firing = 1;
    for (int i = 0; i < 60; i++)
        world.stepWorldBy(FRAME_TIME);
    double bullets = 0, effects = 0;
    for (auto _ : state) {
        world.stepWorldBy(FRAME_TIME);
        world.viewVolume.setMatrixBy(&s.projection, &s.modelView);
        world.viewVolume.beginFrame();
        s.renderObjectsBy(&world.viewVolume);
        s.renderActorsBy(&world.viewVolume, 0);
        s.renderBullets(&world.viewVolume);
        s.renderEffects(&world.viewVolume);
        s.renderItemsBy(&world.viewVolume);
        bullets += s.bulletCount;
        effects += s.effectCount;
    }
    double frames = (double)state.iterations();
    state.counters["bullets"] = bullets / frames;
    state.counters["effects"] = effects / frames;
    state.counters["shots/frame"] = (double)world.combat.shots / (double)world.frame;
}
BENCHMARK(BM_WorldFrameFullMatch)->Unit(benchmark::kMicrosecond);
