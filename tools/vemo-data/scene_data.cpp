/*
 * Writes the sample scene during a build, renders one frame of a scene into a PNG, and makes the
 * scene loader's seeds. For a render, runSceneTest checks the arguments, settles the output path
 * and enters the data directory before renderSceneFrame creates the GL context, loads the scene
 * and draws. On the way it changes state of the whole process: the current directory, the window
 * size and the name of the error log. Only the directory is put back afterwards.
 */
#include "tools/vemo-data/registry.h"

#include "cutscene/scene.h"
#include "cutscene/scene_error.h"
#include "cutscene/scene_player.h"
#include "foundation/platform/gl_window.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/offscreen_gl.h"
#include "tools/writers/png_image.h"
#include "tools/writers/sample_scene.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static bool buildScene(const std::string&)
{
    return writeSampleScene();
}

static BuildStep sceneStep(330, "scene", buildScene);

// Loads the scene as a zone asks for it: "Scene/<name>.scp" from the scene
// directory "Scene".
static bool renderSceneFrame(const char* name, float frame, const std::string& out)
{
    // Declared before the scene, so it is destroyed after it: the GL context still exists while
    // the scene is torn down.
    OffscreenGL gl(640, 480);
    if (!gl.ready()) {
        fprintf(stderr, "vemo-data: no GL context (try SDL_VIDEODRIVER=offscreen)\n");
        return false;
    }
    // The window size globals take the off-screen size before any drawing setup, so both describe
    // the same 640 by 480 request.
    glWindowWidth = gl.width;
    glWindowHeight = gl.height;
    // A relative path, which works because runSceneTest has already entered the data directory.
    // "intro" becomes "Scene/intro.scp".
    std::string file = std::string("Scene/") + name + ".scp";
    Scene scene;
    scene.loadFrom(file.c_str(), "Scene");
    // Success is read from the player: it must exist and report itself loaded, tested in that
    // order.
    if (!scene.player || !scene.player->loaded) {
        fprintf(stderr, "vemo-data: %s did not load\n", file.c_str());
        return false;
    }
    glWindowSetDefaults();
    glClearColor(0.05f, 0.06f, 0.10f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.player->drawBy(frame, frame, 0, 0, gl.width, gl.height);
    // Waits until the drawing commands are done before the frame is read back.
    glFinish();
    return gl.writeFramePng(out);
}

static int runSceneTest(int argc, char** argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: vemo-data scene-test DIR SCENE OUT.png FRAME\n");
        return 2;
    }
    char* end = nullptr;
    float frame = strtof(argv[4], &end);
    // end == argv[4] means no number was found, and a nonzero *end means text is left over, as in
    // "12x". The range test is negated so that "nan" is refused too, as its comparisons are false.
    if (end == argv[4] || *end || !(frame >= 0.0f && frame <= SCENE_FRAME_LIMIT)) {
        fprintf(stderr, "vemo-data: the frame must be a number from 0 to %.0f\n", SCENE_FRAME_LIMIT);
        return 2;
    }
    char cwd[4096];
    std::string out = argv[3];
    // A relative output path is joined to the current directory before chdir, or the picture would
    // land in the data directory. From "/work", "a.png" becomes "/work/a.png".
    if (out[0] != '/' && getcwd(cwd, sizeof(cwd)))
        out = std::string(cwd) + "/" + out;
    char previous[4096];
    // The data directory is entered only when the way back is known.
    if (!getcwd(previous, sizeof(previous)) || chdir(argv[1]) != 0) {
        fprintf(stderr, "vemo-data: cannot enter %s\n", argv[1]);
        return 1;
    }
    // The data is only looked at: the player's error log stays out of it.
    sceneErrorLogName = nullptr;
    int result = renderSceneFrame(argv[2], frame, out) ? 0 : 1;
    if (chdir(previous) != 0)
        result = 1;
    if (result == 0)
        printf("%s\n", out.c_str());
    return result;
}

static DataCommand sceneTestCommand("scene-test", "scene-test DIR SCENE OUT.png FRAME  render one frame of a cut-scene",
                                    runSceneTest);

// The sample scene and small variants: untextured, one of each object kind,
// and a cut one.
static bool writeSceneCorpus(const std::string& folder)
{
    SceneFileSource sample = makeSampleScene();
    std::vector<uint8_t> whole = encodeSceneFile(sample);
    // A full copy, so clearing the textures and captions does not touch the scene that was
    // encoded.
    SceneFileSource plain = sample;
    plain.textures.clear();
    plain.captions.clear();
    SceneTrackSource extra;
    extra.lastFrame = 5;
    SceneObjectSource marker, keeper;
    marker.kind = 9;
    keeper.kind = 2;
    keeper.parent = 0;
    keeper.rotationKeys = {{0, 0.5f, 0, 1, 0}, {3, 0.5f, 1, 0, 0}};
    keeper.thirdKeyCount = 2;
    // The list copies both objects, so their fields must be set before this line. The same holds
    // for extra when it joins the tracks below.
    extra.objects = {marker, keeper};
    plain.tracks.push_back(extra);
    std::vector<uint8_t> untextured = encodeSceneFile(plain);
    // The first half of the good file, so it starts correctly and breaks off in the middle.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
    return writeDataFile(folder + "/sample.scp", whole.data(), whole.size()) &&
           writeDataFile(folder + "/untextured.scp", untextured.data(), untextured.size()) &&
           writeDataFile(folder + "/cut.scp", cut.data(), cut.size());
}

static FuzzCorpus sceneCorpus("scene_loader", writeSceneCorpus);
