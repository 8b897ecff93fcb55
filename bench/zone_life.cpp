// One frame of each sample zone's life: triggers, item points and objects
// (animation, shading by the dynamic lights, doors, glows), with a machine
// at the door so that it keeps opening. Goal: under 0.5 ms a frame, a small
// part of the 16.7 ms of a frame at 60 per second.
#include "bench/sample_world.h"
#include "tools/writers/sample_components.h"
#include "tools/writers/sample_zones.h"

#include <benchmark/benchmark.h>

static void BM_ZoneLifeFrame(benchmark::State& state)
{
    WorldHarness& world = *sampleWorld().world;
    const char* name = sampleZoneNames[state.range(0)];
    world.loadZone(name);
    Stage& s = *world.stage;
    const SampleDesign& d = sampleDesigns[0];
    s.setActorTypeBy(0, d.name, d.character, d.team, d.parts, d.items);
    s.spawnPlayerActorBy(0, -1, 0, {0, AI_CONTROLS, s.objectPool[3].position + Vec3{0, -50, -1000}, 0, 0});
    s.setCameraBy(world.startEye(), {0, 0, 1}, {0, 1, 0}, 60, 640, 480, 10, 50000, 0);
    for (auto _ : state) {
        s.processTriggers();
        s.updateEffects(1 / 60.0f); // the glows of the last frame go
        s.processItemStateBy(1 / 60.0f);
        s.updateLightFactors();
        s.processObjectsBy(1 / 60.0f);
    }
    s.removeAllActors();
    state.SetLabel(name);
}
BENCHMARK(BM_ZoneLifeFrame)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMicrosecond);
