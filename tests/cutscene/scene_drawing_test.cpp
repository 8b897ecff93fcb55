/*
 * Checks what a loaded cutscene draws, mostly by rendering offscreen and reading single pixels
 * back. Most tests change a one-quad scene, write it to a temporary data directory, load it and
 * draw a frame; then they compare colours, GL state or the player's own state. Drawing poses the
 * scene as well, so node visibility and positions are current after it. The sound cue and face
 * sorting tests call the player's parts directly, without drawing.
 */
#include "cutscene/scene_player.h"
#include "foundation/platform/gl_window.h"
#include "tests/cutscene/scene_fixtures.h"
#include "tests/support/test_support.h"
#include "tools/writers/data_writer.h"
#include "tools/writers/sample_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

static const float red[4] = {1, 0, 0, 1};
static const float white[4] = {1, 1, 1, 1};

// Gives a test its own data directory, a 160 by 120 offscreen target and a record of reported
// problems. The centre of the picture is therefore pixel (80, 60).
class SceneDrawingTest : public ::testing::Test {
protected:
    TempDataDir dir;
    OffscreenGL gl{160, 120};
    CapturedReports reports;

    // Clears to black and draws the frame into the whole target.
    void draw(ScenePlayer* player, float frame, float previousFrame = -1)
    {
        glWindowSetDefaults(); // the state the game leaves between frames
        glClearColor(0, 0, 0, 1);
        // Depth has to be cleared with the colour, since some tests draw several frames and the
        // old depths would hide later faces.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        player->drawBy(frame, previousFrame, 0, 0, gl.width, gl.height);
    }

    // Channels run from 0 to 255; the tolerance absorbs rounding in blending and lighting.
    void expectPixel(int x, int y, int r, int g, int b, const char* what, int tolerance = 3)
    {
        unsigned char p[4];
        gl.readPixel(x, y, p);
        EXPECT_NEAR(p[0], r, tolerance) << what;
        EXPECT_NEAR(p[1], g, tolerance) << what;
        EXPECT_NEAR(p[2], b, tolerance) << what;
    }
};

TEST_F(SceneDrawingTest, UnlitOpaqueFaceShowsItsVertexColour)
{
    ASSERT_TRUE(gl.ready());
    writeTestScene("red", makeQuadScene(red));
    auto player = loadTestScene("red");
    ASSERT_TRUE(player->loaded);
    draw(player.get(), 0);
    expectPixel(80, 60, 255, 0, 0, "centre");
    expectPixel(2, 2, 0, 0, 0, "corner: outside the quad");
}

// Visibility has to hold for both ways a face can be drawn: in the opaque batches and in the
// separately kept blended faces.
TEST_F(SceneDrawingTest, HiddenNodeDrawsNeitherBatchesNorBlendedFaces)
{
    ASSERT_TRUE(gl.ready());
    SceneFileSource scene = makeQuadScene(red);
    // The last object drives the node, and posing it would work out the visible flag afresh from
    // the node's box. With the object gone, the flags set here decide.
    scene.tracks[0].objects.pop_back(); // node 1 keeps its flag from the file
    scene.nodes[0].visible = 0;
    SceneMeshSource glass = makeSceneQuadMesh(2, -1, -1, 1, 1, white);
    glass.faceFlags = 5;
    scene.meshes.push_back(glass);
    scene.nodes.push_back({2, 0, 2});
    writeTestScene("hidden", scene);
    auto player = loadTestScene("hidden");
    ASSERT_TRUE(player->loaded);
    draw(player.get(), 0);
    expectPixel(80, 60, 0, 0, 0, "nothing drawn");
    player->nodes[0].visible = 1;
    draw(player.get(), 0);
    // The second node is still hidden, so its white pane must not show over the red.
    expectPixel(80, 60, 255, 0, 0, "the same node shown");
}

// The flag is worked out again from the node's position at the drawn frame. At frame 10 the quad
// is at z = 9, behind the eye at z = 5.
TEST_F(SceneDrawingTest, NodeBehindTheEyeIsHiddenEveryFrame)
{
    SceneFileSource scene = makeQuadScene(red);
    scene.tracks[0].objects[2].positionKeys = {{0, 0, 0, 0}, {10, 0, 0, 9}};
    writeTestScene("passing", scene);
    auto player = loadTestScene("passing");
    draw(player.get(), 0);
    EXPECT_EQ(player->nodes->visible, 1);
    draw(player.get(), 10);
    EXPECT_EQ(player->nodes->visible, 0);
}

TEST_F(SceneDrawingTest, TexturedAndBlendedFaces)
{
    ASSERT_TRUE(gl.ready());
    // The colour arguments are in blue, green, red order, so this bitmap is blue.
    writeSolidBitmap("blue.bmp", 4, 4, 255, 0, 0);
    writeSolidBitmap("glass.bmp", 4, 4, 0, 255, 0);
    // No texture entry names this bitmap; it is found from the name of glass.bmp and supplies its
    // alpha. A grey of 128 is about one half, so green over blue gives (0, 128, 127).
    writeSolidBitmap("glass_alpha.bmp", 4, 4, 128, 128, 128);
    SceneFileSource scene = makeQuadScene(white);
    scene.textures = {{1, "blue.bmp"}, {2, "glass.bmp"}};
    scene.meshes[0].textureId = 1;
    // The left half gets alpha glass, the right half an additive red glow.
    SceneMeshSource glass = makeSceneQuadMesh(2, -1, -1, 0, 1, white);
    glass.faceFlags = 1;
    glass.textureId = 2;
    SceneMeshSource glow = makeSceneQuadMesh(3, 0, -1, 1, 1, red);
    glow.faceFlags = 68;
    scene.meshes.push_back(glass);
    scene.meshes.push_back(glow);
    scene.nodes.push_back({2, 1, 2});
    scene.nodes.push_back({3, 1, 3});
    writeTestScene("layers", scene);
    auto player = loadTestScene("layers");
    ASSERT_TRUE(player->loaded);
    draw(player.get(), 0);
    expectPixel(60, 60, 0, 128, 127, "alpha glass over blue", 4);
    // Additive blending keeps what is behind: red (255, 0, 0) plus blue (0, 0, 255) gives magenta.
    expectPixel(100, 60, 255, 0, 255, "red glow added to blue");
}

// The emission of 0.5 gives red 128 without any help from the light, and the blue light meets the
// quad head on and gives the full 255.
TEST_F(SceneDrawingTest, LitSceneAddsEmissionToTheLights)
{
    ASSERT_TRUE(gl.ready());
    SceneFileSource scene = makeQuadScene(white);
    scene.lighting = 1;
    scene.colours[0] = 0.5f; // emission red
    SceneLightSource light;
    light.position[2] = 1000; // the same angle at every vertex
    light.colour[0] = 0;
    light.colour[1] = 0;
    light.colour[2] = 1;
    scene.lights.push_back(light);
    writeTestScene("lit", scene);
    auto player = loadTestScene("lit");
    draw(player.get(), 0);
    expectPixel(80, 60, 128, 0, 255, "emission plus a blue light straight on", 4);
    GLboolean lightOne = GL_TRUE;
    glGetBooleanv(GL_LIGHT1, &lightOne);
    // The scene has one light, in slot 0, so the next slot must be off.
    EXPECT_FALSE(lightOne);
}

// The file gives the full cone angle, while GL wants half of it and accepts only 0 to 90, or 180
// for no cone. So 300 becomes 150 and is cut to 90, 360 becomes 180, and 60 becomes 30. The last
// light is no spot and gets 180.
TEST_F(SceneDrawingTest, SpotCutOffIsClampedToGlsRange)
{
    SceneFileSource scene = makeQuadScene(white);
    scene.lighting = 1;
    SceneLightSource wide, uniform, narrow;
    wide.kind = 2;
    wide.cutOff = 300; // 150 degrees
    uniform.kind = 2;
    uniform.cutOff = 360;
    narrow.kind = 2;
    narrow.cutOff = 60;
    scene.lights = {wide, uniform, narrow, SceneLightSource()};
    writeTestScene("spots", scene);
    auto player = loadTestScene("spots");
    draw(player.get(), 0);
    const float expected[4] = {90, 180, 30, 180};
    for (int i = 0; i < 4; i++) {
        float cutOff = 0;
        glGetLightfv(GL_LIGHT0 + i, GL_SPOT_CUTOFF, &cutOff);
        EXPECT_EQ(cutOff, expected[i]) << "light " << i;
    }
    // A cut-off between 90 and 180 would have raised an error in GL.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The keys run on to frame 20 so that the clamp shows: frame 50 is drawn as frame 10, where x is
// 10, while an unclamped frame would hold the last key at 20. The second draw shows that a clamped
// frame does not stick.
TEST_F(SceneDrawingTest, FrameIsClampedToTheFirstTracksLastFrame)
{
    SceneFileSource scene = makeQuadScene(red);
    scene.tracks[0].lastFrame = 10;
    scene.tracks[0].objects[2].positionKeys = {{0, 0, 0, 0}, {20, 20, 0, 0}};
    writeTestScene("clamp", scene);
    auto player = loadTestScene("clamp");
    draw(player.get(), 50, 40);
    EXPECT_EQ(player->currentFrame, 10);
    EXPECT_NEAR(player->tracks->positions[2].x, 10, 1e-4);
    draw(player.get(), 5, 0);
    EXPECT_EQ(player->currentFrame, 5);
    EXPECT_NEAR(player->tracks->positions[2].x, 5, 1e-4);
}

// A cue is due when its start lies after the previous frame and not after the current one, and its
// end has not been passed. The first such cue in file order is returned, at most one per call.
TEST_F(SceneDrawingTest, SoundCueStartsOnceWhenItsStartIsCrossed)
{
    SceneFileSource scene = makeQuadScene(red);
    // Start frame, end frame and sound file.
    scene.soundCues = {{10, 20, "first.wav"}, {10, 30, "second.wav"}, {25, 30, "third.wav"}};
    writeTestScene("cues", scene);
    auto player = loadTestScene("cues");
    const SceneSoundCue* first = player->soundCues;
    const SceneSoundCue* second = first->next;
    const SceneSoundCue* third = second->next;
    // Being started already is judged from the two frames alone: the third case crosses frame 10
    // once more and gets the first cue again.
    const struct {
        float previous, frame;
        const SceneSoundCue* cue;
        const char* what;
    } cases[] = {{8, 12, first, "crossing the start: the first cue in file order"},
                 {12, 15, nullptr, "already started"},
                 {9, 10, first, "landing on the start"},
                 {10, 11, nullptr, "leaving the start"},
                 {8, 25, second, "jumping past the first cue's end: the next cue due"},
                 {24, 26, third, "a later start"},
                 {8, 35, nullptr, "jumping past every end"}};
    for (const auto& c : cases)
        EXPECT_EQ(player->processSoundCueBy(c.frame, c.previous), c.cue) << c.what;
}

// One mesh holds four triangles at different depths, out of order. Seen from z = 5 they are 6, 10,
// 3 and 8 units away, so far to near gives z = -5, -3, -1, 2.
TEST_F(SceneDrawingTest, BlendedFacesAreSortedFarToNear)
{
    SceneFileSource scene = makeQuadScene(white);
    SceneMeshSource panes;
    panes.id = 2;
    panes.faceFlags = 1;
    const float depths[4] = {-1, -5, 2, -3};
    for (int f = 0; f < 4; f++) {
        float z = depths[f];
        panes.positions.insert(panes.positions.end(), {0, 0, z, 1, 0, z, 0, 1, z});
        for (int v = 0; v < 3; v++) {
            // The first texture coordinate repeats the depth and the second numbers the vertex, so
            // a face whose coordinates did not move along with its positions would be noticed.
            panes.texCoords.insert(panes.texCoords.end(), {z, (float)v});
            panes.colours.insert(panes.colours.end(), {1, 1, 1, 1});
        }
        panes.faces.insert(panes.faces.end(), {f * 3, f * 3 + 1, f * 3 + 2});
    }
    scene.meshes.push_back(panes);
    scene.nodes.push_back({2, 1, 2});
    auto player = readTestScene(scene);
    BlendedFaceBuffer* buffer = &player->alphaFaces;
    ASSERT_EQ(buffer->count, 4);
    sortBlendedFacesBy(buffer, {0, 0, 5});
    const float sorted[4] = {-5, -3, -1, 2};
    for (int s = 0; s < 4; s++) {
        EXPECT_EQ(buffer->faces[s].positions[0][2], sorted[s]) << s;
        for (int v = 0; v < 3; v++) {
            // The flat arrays must be in the same order as the face records: three vertices per
            // face, three floats per position and two per texture coordinate.
            EXPECT_EQ(buffer->positions[(s * 3 + v) * 3 + 2], sorted[s]) << s;
            EXPECT_EQ(buffer->texCoords[(s * 3 + v) * 2], sorted[s]) << s;
            EXPECT_EQ(buffer->texCoords[(s * 3 + v) * 2 + 1], (float)v) << s;
        }
        if (s > 0) {
            // The key falls with nearness; equal keys are allowed.
            EXPECT_GE(buffer->faces[s - 1].key, buffer->faces[s].key);
        }
    }
}

// Blended faces draw without the depth test, far to near among themselves.
TEST_F(SceneDrawingTest, NearerBlendedFaceIsDrawnLast)
{
    ASSERT_TRUE(gl.ready());
    const float green[4] = {0, 1, 0, 1};
    SceneFileSource scene = makeQuadScene(red);
    // The near pane comes first in the file, so drawing in file order would leave the far red pane
    // on top. Both panes are opaque in colour, so the centre shows just the last one drawn.
    SceneMeshSource nearPane = makeSceneQuadMesh(2, -1, -1, 1, 1, green);
    nearPane.faceFlags = 1;
    // Starts at the first z and steps a whole vertex, moving the pane to z = 1, nearer to the eye.
    for (size_t i = 2; i < nearPane.positions.size(); i += 3)
        nearPane.positions[i] = 1;
    SceneMeshSource farPane = makeSceneQuadMesh(3, -1, -1, 1, 1, red);
    farPane.faceFlags = 1;
    for (size_t i = 2; i < farPane.positions.size(); i += 3)
        farPane.positions[i] = -1;
    scene.meshes = {scene.meshes[0], nearPane, farPane};
    scene.nodes = {{1, 0, 1}, {2, 1, 2}, {3, 1, 3}};
    scene.tracks[0].objects.pop_back();
    writeTestScene("panes", scene);
    auto player = loadTestScene("panes");
    draw(player.get(), 0);
    expectPixel(80, 60, 0, 255, 0, "the near pane on top");
}

// Loads the generated sample scene and looks at five frames spread over it. The centre must show
// something and the top edge must keep the black clear colour, which holds whatever the exact
// shading is.
TEST_F(SceneDrawingTest, SampleSceneShowsTheMachineAllRound)
{
    ASSERT_TRUE(gl.ready());
    ASSERT_TRUE(writeSampleScene());
    auto player = std::unique_ptr<ScenePlayer>(new ScenePlayer());
    player->loadFrom("Scene/Intro.scp", "Scene");
    ASSERT_TRUE(player->loaded);
    // Loading must not have reported a problem, such as a file it could not find.
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(player->alphaFaces.count, 2);
    EXPECT_EQ(player->additiveFaces.count, 2);
    ASSERT_NE(player->soundCues, nullptr);
    for (float frame : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        draw(player.get(), frame);
        unsigned char centre[4], sky[4];
        gl.readPixel(gl.width / 2, gl.height / 2, centre);
        // GL counts rows from the bottom, so this one is just under the top edge.
        gl.readPixel(gl.width / 2, gl.height - 2, sky);
        EXPECT_NE(centre[0] + centre[1] + centre[2], 0) << "the machine at frame " << frame;
        EXPECT_EQ(sky[0] + sky[1] + sky[2], 0) << "the sky at frame " << frame;
    }
}
