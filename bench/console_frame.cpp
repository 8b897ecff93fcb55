// The playing frame of a mission on a sample zone with the own machine and
// 31 computer machines, in a 320x240 offscreen window: main-thread CPU per
// frame, the render queue's drawing (`ViewVolume::renderBy`, the GL
// driver's share under llvmpipe) apart from the rest. Goal: the rest, world
// included, 2 ms or less.
#include "bench/sample_world.h"
#include "control/console.h"
#include "foundation/platform/gl_window.h"
#include "shell/data_tables.h"
#include "shell/game_start.h"
#include "tools/writers/sample_zones.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <memory>

enum { BENCH_MACHINES = 32, BENCH_WIDTH = 320, BENCH_HEIGHT = 240 };

static double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// A mission loaded through the loading mode, the own machine in the battle
// and the computer machines on a grid around the start.
static Console& missionOn(int zone)
{
    static std::unique_ptr<Console> console;
    static int loadedZone = -1;
    sampleWorld();
    // The game's window is the offscreen surface's corner.
    glWindowWidth = BENCH_WIDTH;
    glWindowHeight = BENCH_HEIGHT;
    glViewport(0, 0, BENCH_WIDTH, BENCH_HEIGHT);
    if (!console)
        console.reset(new Console);
    if (loadedZone == zone)
        return *console;
    mapCount = SAMPLE_ZONE_COUNT;
    for (int i = 0; i < SAMPLE_ZONE_COUNT; i++)
        strcpy(mapNames[i], sampleZoneNames[i]);
    selectedMap = zone;
    timeLimit = fragLimit = 0;
    Console& game = *console;
    game.initGameBy(0, PLAY_SINGLE);
    while (!game.loaded || game.consoleMode != CONSOLE_PLAYING)
        game.processFrame();
    game.processFrame();
    game.frameSeconds = 1.0f / 60;
    game.controls = ConsoleControls{};
    game.controls.firePressed = 1;
    game.processPlayingBy();
    Stage& stage = game.stage;
    for (int slot = stage.actorSpawnInfoCount; slot < BENCH_MACHINES; slot++) {
        ActorSpawnInfo spawn = stage.actorSpawnInfos[1 + slot % (stage.actorSpawnInfoCount - 1)];
        spawn.position = stage.singlePlayStartPosition + Vec3{(slot % 6 - 3) * 1500.0f, 0, (slot / 6 + 1) * 1500.0f};
        stage.spawnActorBy(slot, spawn);
    }
    loadedZone = zone;
    return game;
}

static void BM_PlayingFrame(benchmark::State& state)
{
    Console& game = missionOn((int)state.range(0));
    double rest = 0, drawing = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        game.frameSeconds = 1.0f / 60;
        game.processControlBy();
        game.processPlayingBy();
        game.beginPlayingRender();
        game.queueWorld();
        double queued = threadSeconds();
        game.drawWorldQueue();
        double drawn = threadSeconds();
        game.queueActorPass();
        double actorsQueued = threadSeconds();
        game.viewVolume.renderBy(RENDER_NORMAL, game.stage.missionClockFraction);
        setProjectionBy(0, 1);
        game.renderHud();
        glFinish();
        double end = threadSeconds();
        rest += (queued - start) + (actorsQueued - drawn);
        drawing += (drawn - queued) + (end - actorsQueued);
    }
    double frames = (double)state.iterations();
    state.counters["rest_ms"] = rest / frames * 1000;
    state.counters["renderBy_ms"] = drawing / frames * 1000;
    int machines = 0;
    for (const Actor& actor : game.stage.actors)
        machines += actor.inUse;
    state.counters["machines"] = machines;
    state.SetLabel(sampleZoneNames[state.range(0)]);
}
BENCHMARK(BM_PlayingFrame)->DenseRange(0, SAMPLE_ZONE_COUNT - 1)->Unit(benchmark::kMillisecond);
