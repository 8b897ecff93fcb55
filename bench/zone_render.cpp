// A whole world frame of each sample zone at 640x480 from its start, as the
// playing mode draws it: background, queue, draw, finish. Frames per second
// as a counter; goal 120 or more under llvmpipe.
#include "bench/sample_world.h"
#include "tools/writers/sample_zones.h"

#include <benchmark/benchmark.h>

static void BM_ZoneFrame(benchmark::State& state)
{
    WorldHarness& world = *sampleWorld().world;
    const char* name = sampleZoneNames[state.range(0)];
    world.loadZone(name);
    const Stage& s = *world.stage;
    Vec3 eye = world.startEye();
    Vec3 direction = viewDirectionOf(s.singlePlayStartAngle1, s.singlePlayStartAngle2);
    world.renderFrame(eye, direction);
    for (auto _ : state)
        world.renderFrame(eye, direction);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.SetLabel(name);
}
BENCHMARK(BM_ZoneFrame)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Machines of a match under way in rows of four in front of the start view,
// posed where they stand.
static void placeMachinesInViewBy(WorldHarness& world, const Vec3& eye, const Vec3& direction, int count)
{
    Stage& s = *world.stage;
    world.spawnMachinesAtStartsBy(count);
    Vec3 side = crossProduct(direction, unitVectorY);
    side.normalize();
    for (int k = 0; k < count; k++) {
        Actor& actor = s.actors[k];
        Vec3 at = eye + direction * (5000 + (k / 4) * 2000.0f) + side * (((k % 4) - 1.5f) * 1500);
        at.y = eye.y - 300; // standing clear of the floor under the eye
        actor.current.position = actor.next.position = at;
        actor.remoteTarget.position = at;
        actor.age = 3; // past the spawn tint, as in a match under way
        actor.expiry = 100;
    }
    world.stepWorldBy(0);
}

// Arena from its start with 16 machines in view. Goal: 120 frames a second.
static void BM_ZoneFrameMachines(benchmark::State& state)
{
    WorldHarness& world = *sampleWorld().world;
    world.loadZone("Arena", 2);
    const Stage& s = *world.stage;
    Vec3 eye = world.startEye();
    Vec3 direction = viewDirectionOf(s.singlePlayStartAngle1, s.singlePlayStartAngle2);
    placeMachinesInViewBy(world, eye, direction, 16);
    world.renderFrame(eye, direction);
    for (auto _ : state)
        world.renderFrame(eye, direction);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZoneFrameMachines)->Unit(benchmark::kMillisecond)->UseRealTime();
