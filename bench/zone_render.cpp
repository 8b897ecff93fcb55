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
