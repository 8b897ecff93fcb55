// The skeleton pack and the articulated test machine of the sample data,
// the command that renders the machine, and the fuzz seeds of the skeleton
// readers.

#include "tools/vemo-data/registry.h"

#include "foundation/math/matrix_stack.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/machine_scene.h"
#include "tools/writers/offscreen_gl.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/png_image.h"
#include "tools/writers/skeleton_writer.h"
#include "tools/writers/test_machine.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

static bool buildModels(const std::string&)
{
    for (PackItem& item : makeTestMachineShapes())
        addSamplePackItem("Data\\Shape.dat", item.name, std::move(item.bytes));
    for (PackItem& item : makeTestMachineSkeletons())
        addSamplePackItem("Data\\Skeleton.dat", item.name, std::move(item.bytes));
    return true;
}

static BuildStep modelsStep(320, "skeletons", buildModels);

enum { RENDER_WIDTH = 640, RENDER_HEIGHT = 480 };

// One frame of the test machine in mid-stride, written top row first.
static int runRenderTest(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: vemo-data render-test DIR OUT.png\n");
        return 2;
    }
    char previous[4096];
    // The scene is built with DIR as the current folder, so relative data paths resolve there.
    if (!getcwd(previous, sizeof(previous)) || chdir(argv[1]) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", argv[1]);
        return 1;
    }
    // Declared outside the block so that the pixels outlive the GL context they are read from.
    std::vector<unsigned char> pixels;
    {
        OffscreenGL gl(RENDER_WIDTH, RENDER_HEIGHT);
        if (!gl.ready()) {
            fprintf(stderr, "vemo-data: no GL context\n");
            return 1;
        }
        // Declared after the context, so it is destroyed first, while the context still exists.
        MachineScene scene(RENDER_WIDTH, RENDER_HEIGHT);
        Unit unit;
        scene.addUnit(unit);
        Matrix4 base;
        scene.beginFrame();
        scene.queueUnit(unit, 0.125f, setIdentityMatrix(base));
        scene.render();
        pixels = gl.readPixels();
    }
    // Going back before writing makes a relative OUT.png resolve against the folder the user
    // started in, not DIR.
    if (chdir(previous) != 0)
        return 1;
    std::vector<unsigned char> topDown(pixels.size());
    size_t row = (size_t)RENDER_WIDTH * 4;
    // The read-back rows run bottom to top, so they are reversed: at 640 * 4 = 2560 bytes a row,
    // row 0 goes to row 479 and row 479 to row 0.
    for (int y = 0; y < RENDER_HEIGHT; y++)
        std::copy(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, topDown.begin() + (RENDER_HEIGHT - 1 - y) * row);
    if (!writePngFile(argv[2], RENDER_WIDTH, RENDER_HEIGHT, topDown.data())) {
        fprintf(stderr, "vemo-data: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

static DataCommand renderTestCommand("render-test", "render-test DIR OUT.png  draw the test machine in one frame",
                                     runRenderTest);

static bool writeSeed(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    return writeDataFile(folder + "/" + name, bytes.data(), bytes.size());
}

static bool skeletonCorpus(const std::string& folder)
{
    std::vector<PackItem> skeletons = makeTestMachineSkeletons();
    // The first skeleton must hold at least 200 bytes, and the list at least two skeletons, as
    // both are indexed without a check.
    std::vector<uint8_t> cut(skeletons[0].bytes.begin(), skeletons[0].bytes.begin() + 200);
    AseSource scene = {100, 30, 160, {}};
    // The hip has an empty parent name and fills only the list of times and points. The leg names
    // the hip as parent and fills only the list of times, axes and angles. Together they cover
    // both key lists, each filled and empty.
    AseSourceNode hip = {"HIP", "", {0, 0, 200}, {0, 0, 1}, 0.2f, {{0, {0, 0, 200}}, {4800, {0, 10, 190}}}, {}};
    AseSourceNode leg = {"LEG", "HIP", {20, 0, 100}, {1, 0, 0}, 0.5f, {}, {{0, {1, 0, 0}, 0.1f}, {2400, {1, 0, 0}, 0.4f}}};
    // The parent comes before its child in the list.
    scene.nodes = {hip, leg};
    std::string text = encodeAse(scene);
    // Written by hand instead of through encodeAse, to give the reader a camera block with a TCB
    // position track whose key line stops after four numbers.
    std::string camera = "*CAMERAOBJECT {\n*NODE_NAME \"CAM\"\n*CONTROL_POS_TCB {\n*CONTROL_TCB_POS_KEY 0 1 2 3\n}\n}\n";
    return writeSeed(folder, "walk.ske", skeletons[0].bytes) && writeSeed(folder, "stand.ske", skeletons[1].bytes) &&
           writeSeed(folder, "cut.ske", cut) &&
           writeSeed(folder, "walk.ase", std::vector<uint8_t>(text.begin(), text.end())) &&
           writeSeed(folder, "camera.ase", std::vector<uint8_t>(camera.begin(), camera.end()));
}

static FuzzCorpus skeletonSeeds("skeleton_readers", skeletonCorpus);
