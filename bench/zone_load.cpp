// Each sample zone through the loading steps, every step timed on its own,
// beside a plain read of the zone file. Goal: a whole zone under 100 ms.
#include "bench/sample_world.h"
#include "foundation/platform/data_path.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_zones.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Both the plain read and the single loading steps build their file name here, so they work on the
// same file of a zone.
static std::string zoneFile(int zone)
{
    return std::string(sampleZoneNames[zone]) + ".bfd";
}

static void BM_ReadZoneFile(benchmark::State& state)
{
    // Called for its set-up alone, the result being dropped. It stands before the loop so that
    // building the world is not timed as reading.
    sampleWorld();
    std::string path = "Map/" + zoneFile((int)state.range(0));
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        readWholeFile(path.c_str(), bytes);
        // Makes the buffer count as used, so that the compiler cannot drop work whose result
        // nobody reads.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(sampleZoneNames[state.range(0)]);
}

static void BM_LoadZone(benchmark::State& state)
{
    WorldHarness& world = *sampleWorld().world;
    for (auto _ : state)
        world.loadZone(sampleZoneNames[state.range(0)]);
    state.SetLabel(sampleZoneNames[state.range(0)]);
}

// The order is shared with the labels in steps[], and the first and last names bound the
// registered range. A new step needs its place in all of them and its own case, since default runs
// the actor step.
enum { STEP_GROUND, STEP_OBJECTS, STEP_COLLISION, STEP_PLAY_INFO, STEP_MISSION, STEP_ACTORS };

static void BM_LoadingStep(benchmark::State& state)
{
    Stage& stage = *sampleWorld().world->stage;
    int zone = (int)state.range(0);
    // Kept in a local because name points into it for the whole loop.
    std::string file = zoneFile(zone);
    const char* name = file.c_str();
    stage.setZoneNameBy(sampleZoneNames[zone]);
    for (auto _ : state) {
        switch (state.range(1)) {
        case STEP_GROUND: stage.loadGroundInfoFrom(name); break;
        case STEP_OBJECTS: stage.loadObjectInfoFrom(name, SHADING_CACHE_READ); break;
        case STEP_COLLISION: stage.initCollisionVolumeBy(20000, 20000, 20000, 500, 16, 3); break;
        case STEP_PLAY_INFO: stage.loadPlayInfoFrom(name); break;
        case STEP_MISSION: stage.loadMissionInfoFrom(name); break;
        default: stage.loadActorInfoFrom(name); break;
        }
    }
    static const char* const steps[] = {"ground", "objects", "collision", "play info", "mission", "actors"};
    state.SetLabel(std::string(sampleZoneNames[zone]) + " " + steps[state.range(1)]);
}

BENCHMARK(BM_ReadZoneFile)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadZone)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMillisecond);
// Argument 0 is the zone and argument 1 the step. Both ranges include their ends, so each zone
// runs with steps 0 to 5.
BENCHMARK(BM_LoadingStep)
    ->ArgsProduct({benchmark::CreateDenseRange(0, SAMPLE_ZONE_COUNT - 1, 1),
                   benchmark::CreateDenseRange(STEP_GROUND, STEP_ACTORS, 1)})
    ->Unit(benchmark::kMillisecond);
