// A full match's worth of machines: 100 units of the test machine, posed
// and queued into the render queue, then drawn. The queue and `renderBy`
// are timed separately and as one frame, which should stay under 2 ms.
// The driver's own drawing (glFinish) is left out of the times.
#include "foundation/math/matrix_stack.h"
#include "tools/writers/machine_scene.h"
#include "tools/writers/offscreen_gl.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/test_machine.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <ftw.h>
#include <memory>
#include <unistd.h>

enum { UNIT_COUNT = 100, GRID = 10, SPACING = 400 };

// Called by nftw for each entry; a nonzero return, here a failed remove, ends the walk.
static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

// The packs the machine needs, written by the sample data's own writers
// into a temporary data directory.
struct MatchScene {
    char folder[32] = "/tmp/vemo-bench-XXXXXX";
    std::unique_ptr<OffscreenGL> gl;
    std::unique_ptr<MachineScene> scene;
    Unit units[UNIT_COUNT];
    Matrix4 bases[UNIT_COUNT];

    MatchScene()
    {
        // The packs go by relative paths, so the process stays in this folder until the destructor
        // leaves it.
        if (!mkdtemp(folder) || chdir(folder) != 0)
            abort();
        addSampleTextures();
        for (PackItem& item : makeTestMachineShapes())
            addSamplePackItem("Data\\Shape.dat", item.name, std::move(item.bytes));
        for (PackItem& item : makeTestMachineSkeletons())
            addSamplePackItem("Data\\Skeleton.dat", item.name, std::move(item.bytes));
        if (!writeSamplePacks())
            abort();
        gl.reset(new OffscreenGL(640, 480));
        if (!gl->ready())
            abort();
        scene.reset(new MachineScene(640, 480));
        MatrixStack stack;
        stack.perspective(60, 640.0f / 480, 10, 12000);
        scene->projection = stack.top();
        stack.loadIdentity();
        stack.lookAt(-200, 2600, 2600, -200, 0, -1700, 0, 1, 0);
        scene->camera = stack.top();
        for (int i = 0; i < UNIT_COUNT; i++) {
            scene->addUnit(units[i]);
            stack.loadIdentity();
            // Unit 0 stands at x = -2000, z = 0 and unit 99 at x = 1600, z = -3600. The middle of
            // the columns is x = -200, where the camera stands and looks.
            stack.translate((i % GRID - GRID / 2) * SPACING, 0, -(i / GRID) * SPACING);
            // 37 shares no factor with 360, so the 100 units get 100 different headings; unit 10
            // turns by 370 % 360 = 10 degrees. Coming after the translation, the rotation turns
            // each unit on its own spot.
            stack.rotate((float)(i * 37 % 360), 0, 1, 0);
            bases[i] = stack.top();
        }
    }

    // The scene goes while the GL context still exists, and the folder is left before it is
    // deleted. FTW_DEPTH hands over a folder's contents before the folder itself, which remove
    // can't take while it is full.
    ~MatchScene()
    {
        scene.reset();
        gl.reset();
        if (chdir("/") == 0)
            nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    void queue(int frame)
    {
        scene->beginFrame();
        // Neighbours are 7 steps apart in a cycle of 60, so each frame covers all 60 poses and its
        // load stays alike. In frame 0, unit 9 is at 63 % 60 = 3, a phase of 0.05.
        for (int i = 0; i < UNIT_COUNT; i++)
            scene->queueUnit(units[i], (float)((frame + i * 7) % 60) / 60, bases[i]);
    }
};

// Built on first use and shared by the three benchmarks, which call it before their timed loops.
static MatchScene& match()
{
    static MatchScene scene;
    return scene;
}

static void BM_QueueUnits(benchmark::State& state)
{
    MatchScene& m = match();
    int frame = 0;
    for (auto _ : state)
        m.queue(frame++);
    state.counters["links"] = m.scene->viewVolume.linkCount;
}
BENCHMARK(BM_QueueUnits)->Unit(benchmark::kMicrosecond);

static void BM_RenderQueue(benchmark::State& state)
{
    MatchScene& m = match();
    ViewVolume& view = m.scene->viewVolume;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.queue(frame++);
        // Reset for each frame, so the counters reported at the end are those of the last frame
        // alone.
        view.clearCounters();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        state.ResumeTiming();
        view.renderBy(RENDER_NORMAL, 0);
        state.PauseTiming();
        // Lets the driver finish while the clock is stopped, so that its leftover work doesn't run
        // into the next frame's time.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["elements"] = view.elementsDrawn;
    state.counters["triangles"] = view.trianglesDrawn;
}
BENCHMARK(BM_RenderQueue)->Unit(benchmark::kMicrosecond);

static void BM_UnitFrame(benchmark::State& state)
{
    MatchScene& m = match();
    ViewVolume& view = m.scene->viewVolume;
    int frame = 0;
    for (auto _ : state) {
        m.queue(frame++);
        view.clearCounters();
        view.renderBy(RENDER_NORMAL, 0);
        state.PauseTiming();
        glFinish();
        // Prepares the buffers for the next frame, untimed.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        state.ResumeTiming();
    }
    state.counters["elements"] = view.elementsDrawn;
}
BENCHMARK(BM_UnitFrame)->Unit(benchmark::kMicrosecond);
