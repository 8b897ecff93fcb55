/*
 * Builds scenes in memory and hands them to a ScenePlayer by one of two routes. writeTestScene and
 * loadTestScene go through a .scp file in the data directory, while readTestScene encodes to a
 * byte image and parses it directly. The bitmap helpers write the textures such scenes name, and
 * those must be on disk before the load.
 */
#include "tests/cutscene/scene_fixtures.h"

#include "tools/writers/bmp_writer.h"
#include "tools/writers/data_writer.h"

#include <cmath>
#include <gtest/gtest.h>

SceneObjectSource sceneCameraAt(float x, float y, float z)
{
    SceneObjectSource camera;
    camera.kind = SCENE_OBJECT_AIMED_CAMERA;
    camera.basePosition[0] = x;
    camera.basePosition[1] = y;
    camera.basePosition[2] = z;
    // The camera's up is its rotation applied to (0, 0, -1): a quarter turn
    // about x makes it +y.
    camera.baseRotation[0] = 1;
    camera.baseRotation[1] = 0;
    camera.baseRotation[2] = 0;
    camera.baseRotation[3] = -(float)M_PI / 2;
    return camera;
}

SceneObjectSource sceneTargetAt(float x, float y, float z)
{
    SceneObjectSource target;
    target.basePosition[0] = x;
    target.basePosition[1] = y;
    target.basePosition[2] = z;
    return target;
}

SceneObjectSource sceneNodeObject(int32_t nodeId, int32_t parent)
{
    SceneObjectSource node;
    node.kind = SCENE_OBJECT_NODE;
    node.id = nodeId;
    node.parent = parent;
    return node;
}

SceneFileSource makeQuadScene(const float rgba[4])
{
    SceneFileSource scene;
    scene.meshes.push_back(makeSceneQuadMesh(1, -1, -1, 1, 1, rgba));
    scene.nodes.push_back({1, 1, 1});
    SceneTrackSource track;
    track.lastFrame = 20;
    // The target directly follows its camera, and the node is object 2, an index the loader tests
    // rely on.
    track.objects = {sceneCameraAt(0, 0, 5), sceneTargetAt(0, 0, 0), sceneNodeObject(1)};
    scene.tracks.push_back(track);
    return scene;
}

void writeTestScene(const std::string& name, const SceneFileSource& scene)
{
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(writeSceneFile("Scene/Scene/" + name + ".scp", scene));
}

std::vector<uint8_t> bitmapOfStoredRows(int width, int height, const std::vector<uint8_t>& bgr)
{
    std::vector<unsigned char> rgba((size_t)width * height * 4);
    for (int row = 0; row < height; row++) {
        for (int x = 0; x < width; x++) {
            const uint8_t* from = &bgr[((size_t)row * width + x) * 3];
            // The encoder takes RGBA with the top row first, so rows are flipped: with height 2,
            // stored row 0 becomes row 1 here.
            unsigned char* to = &rgba[((size_t)(height - 1 - row) * width + x) * 4];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    std::vector<unsigned char> bytes;
    encodeBmp(rgba.data(), width, height, bytes);
    return bytes;
}

void writeSolidBitmap(const std::string& name, int width, int height, uint8_t blue, uint8_t green, uint8_t red)
{
    std::vector<uint8_t> bgr;
    for (int i = 0; i < width * height; i++)
        bgr.insert(bgr.end(), {blue, green, red});
    std::vector<uint8_t> bytes = bitmapOfStoredRows(width, height, bgr);
    ASSERT_TRUE(writeDataFile("Scene/" + name, bytes.data(), bytes.size()));
}

std::unique_ptr<ScenePlayer> loadTestScene(const std::string& name)
{
    std::unique_ptr<ScenePlayer> player(new ScenePlayer());
    // A failed load is not checked here; callers look at the player's loaded flag.
    player->loadFrom(("Scene\\" + name + ".scp").c_str(), "Scene");
    return player;
}

std::unique_ptr<ScenePlayer> readTestScene(const SceneFileSource& scene)
{
    // The image is destroyed on return, so the player must keep no pointer into it.
    std::vector<uint8_t> bytes = encodeSceneFile(scene);
    std::unique_ptr<ScenePlayer> player(new ScenePlayer());
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(player->readSceneFrom(bytes.data(), bytes.size()), SCENE_READ_OK);
    return player;
}
