#pragma once

#include "cutscene/scene_records.h"

#include <cstddef>
#include <cstdint>

enum SceneReadResult {
    SCENE_READ_OK,
    SCENE_READ_NOT_SCENE, // the magic differs: nothing loaded, nothing reported
    SCENE_READ_DAMAGED
};

// The most frames a scene may have: past 2^24 a float frame no longer
// steps by one.
static const float SCENE_FRAME_LIMIT = 16777216.0f;

// Loads one cut-scene file and plays it: its meshes, BMP textures, keyframe
// animation of nodes, camera and lights, sorted blended faces and sound cues.
// One large object, allocated once and reused for every scene.
class ScenePlayer {
public:
    ScenePlayer();
    virtual ~ScenePlayer();

    // Opens directory + "\" + file name. A file that is missing or damaged
    // is reported and leaves the player unloaded.
    void loadFrom(const char* fileName, const char* directory);
    void release();

    // Builds the scene from a file image, everything but the GL textures.
    // On failure nothing stays allocated.
    SceneReadResult readSceneFrom(const uint8_t* data, size_t size);

    void drawBy(float frame, float previousFrame, int x, int y, int width, int height);
    void setProjectionBy(int x, int y, int width, int height);
    // Starts at most one due cue; returns it, or null.
    const SceneSoundCue* processSoundCueBy(float frame, float previousFrame);

    int32_t loaded;
    char directory[256];
    SceneCamera camera;
    SceneBatchList plainBatches[2]; // untextured parts
    BlendedFaceBuffer alphaFaces;
    BlendedFaceBuffer additiveFaces;
    int32_t overflowReported; // a full buffer is reported once per load

    float frameCount;
    int32_t frameTime; // milliseconds per scene frame
    float colours[12]; // [0..2] the emission of the lit mode
    int32_t lighting;
    float fieldOfView;

    float currentFrame;
    int32_t cullState; // -1 unknown, else whether back faces are culled
    int32_t lastTexture; // -1 none

    SceneTexture* textures;
    SceneMesh* meshes;
    SceneNode* nodes;
    SceneLight* lights;
    SceneTrack* tracks;
    SceneCaption* captions;
    SceneSoundCue* soundCues;

private:
    void clearScene();
    void freeSceneBlocks();
    void sortNodeFacesBy(SceneNode* node);
    void addBlendedFaceBy(BlendedFaceBuffer* buffer, SceneNode* node, int face, const SceneTexture* texture, int kind);
    void loadTextures();

    void setCullingBy(int kind);
    void drawBatchesBy(const SceneBatchList lists[2], int textured);
    int drawTexturedMeshesBy(SceneTexture* texture);
    int drawPlainMeshesBy(const SceneBatchList lists[2]);
    void drawBlendedFacesBy(const BlendedFaceBuffer* buffer, int culledKind);
    void drawAlphaFacesBy(const BlendedFaceBuffer* buffer);
    void drawAdditiveFacesBy(const BlendedFaceBuffer* buffer);
};

// Face flags of a part header to its face kind 1..6.
int sceneFaceKindOf(int32_t faceFlags);
// Far to near by squared distance of each face's centroid from the eye; then
// the buffer's arrays are filled in that order.
void sortBlendedFacesBy(BlendedFaceBuffer* buffer, SceneVector eye);
// The first eight lights become GL lights 0 to 7; the rest of the eight are off.
void setSceneLightsBy(const SceneLight* first);
// Every part of a path relative to the data directory is a safe name part.
bool isSafeScenePath(const char* path);
