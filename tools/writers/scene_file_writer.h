#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writer of the cut-scene file (".scp"); its textures are 24-bit BMPs
// (bmp_writer.h).
// Pointer slots of the records are written as 0. The writer writes what it
// is given, so tests can also make damaged files with it.

struct SceneTextureSource {
    int32_t id;
    std::string name; // BMP relative to the scene directory
};

struct SceneMeshSource {
    int32_t id = 0;
    int32_t partCount = 1;
    int32_t components = 7; // texture coordinates, normals, colours
    int32_t faceFlags = 0;
    int32_t textureId = -1;
    // Per vertex 3, 3, 2 and 4 floats; the vertex count is positions / 3 and
    // the other arrays are cut or zero-filled to it.
    std::vector<float> positions, normals, texCoords, colours;
    std::vector<int32_t> faces; // 3 indices per face, counter-clockwise
};

struct SceneNodeSource {
    int32_t id = 0;
    int32_t visible = 1;
    int32_t meshId = 0;
};

struct SceneLightSource {
    int32_t kind = 0; // 2 spot
    int32_t id = 0;
    float position[3] = {0, 0, 0};
    float colour[3] = {1, 1, 1};
    uint16_t cutOff = 0; // half degrees
    float direction[3] = {0, 0, -1};
};

struct ScenePositionKeySource {
    int32_t frame;
    float x, y, z;
};

struct SceneRotationKeySource {
    int32_t frame;
    float angle; // radians, relative to the key before
    float x, y, z;
};

struct SceneObjectSource {
    int32_t kind = 0; // 1 node, 2 camera, 3 aimed camera, 5 light, 6 spot
    int32_t id = 0; // written for kinds 0 to 7 only
    int32_t parent = -1;
    float basePosition[3] = {0, 0, 0};
    float startPosition[3] = {0, 0, 0};
    float baseRotation[4] = {0, 0, 1, 0}; // direction x, y, z, angle
    std::vector<ScenePositionKeySource> positionKeys;
    std::vector<SceneRotationKeySource> rotationKeys;
    int32_t thirdKeyCount = 0;
};

struct SceneTrackSource {
    int32_t lastFrame = 0;
    std::vector<SceneObjectSource> objects;
};

struct SceneCaptionSource {
    float startFrame, endFrame;
    std::string line1, line2;
};

struct SceneSoundCueSource {
    float startFrame, endFrame;
    std::string wave; // relative to the scene directory
};

struct SceneFileSource {
    std::vector<SceneTextureSource> textures;
    std::vector<SceneMeshSource> meshes;
    std::vector<SceneNodeSource> nodes;
    std::vector<SceneLightSource> lights;
    std::vector<SceneTrackSource> tracks;
    float frameCount = 100.0f;
    int32_t frameTime = 40; // milliseconds
    float colours[12] = {}; // [0..2] the emission of the lit mode
    int32_t lighting = 0;
    float fieldOfView = 45.0f;
    std::vector<SceneCaptionSource> captions;
    std::vector<SceneSoundCueSource> soundCues;
};

// Offsets of the sections in the image: where each count (the settings:
// their first field) is written.
struct SceneFileLayout {
    size_t textures, meshes, meshTextures, nodes, lights, tracks, trackObjects, settings, captions, soundCues;
};

std::vector<uint8_t> encodeSceneFile(const SceneFileSource& scene, SceneFileLayout* layout = nullptr);
bool writeSceneFile(const std::string& name, const SceneFileSource& scene);

// Meshes with one colour and per-face normals: an axis-aligned box (12 faces)
// and a quad in the plane z = 0 facing +z (2 faces).
SceneMeshSource makeSceneBoxMesh(int32_t id, const float low[3], const float high[3], const float rgba[4]);
SceneMeshSource makeSceneQuadMesh(int32_t id, float x0, float y0, float x1, float y1, const float rgba[4]);
