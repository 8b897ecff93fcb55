#pragma once

#include "cutscene/scene_math.h"

#include <cstdint>

// The loaded scene in memory. Every section of the file becomes one
// zero-initialised block of its records in file order, chained through
// `next`; the head of a section is the start of its block.

enum {
    SCENE_NAME_SIZE = 264,
    SCENE_TEXT_SIZE = 256,
    SCENE_BLENDED_FACE_LIMIT = 1000,
    SCENE_GL_LIGHTS = 8
};

// Object kinds of a track.
enum {
    SCENE_OBJECT_NODE = 1,
    SCENE_OBJECT_CAMERA = 2, // keeps its target
    SCENE_OBJECT_AIMED_CAMERA = 3, // aimed at the next object
    SCENE_OBJECT_LIGHT = 5,
    SCENE_OBJECT_SPOT = 6 // aimed at the next object
};

// One part of a mesh (its faces and source vertices), or a node's copy of it
// (vertices only). `positions` starts the part's one block.
struct ScenePart {
    int32_t vertexCount;
    int32_t components;
    float* positions; // 3 per vertex
    float* texCoords; // 2 per vertex
    float* normals; // 3 per vertex
    float* colours; // 4 per vertex: red, green, blue, alpha
    int32_t faceCount;
    uint32_t* faces; // 3 vertex indices per face, counter-clockwise, below vertexCount
    int32_t faceFlags;
};

struct SceneBatch {
    const ScenePart* part; // faces
    const ScenePart* copy; // the node's vertices
    const int32_t* visible;
    SceneBatch* next;
};

// Opaque batches by kind: [0] culled (kind 1), [1] two-sided (kind 2).
struct SceneBatchList {
    SceneBatch* first;
    int32_t count;
};

struct SceneTexture {
    int32_t id;
    uint32_t glName;
    char name[SCENE_NAME_SIZE]; // BMP file relative to the scene directory
    SceneBatchList batches[2];
    SceneTexture* next;
};

struct SceneMesh {
    int32_t id;
    int32_t hasMaterial; // a texture with the mesh's texture id exists
    char materialName[SCENE_NAME_SIZE]; // that texture's name
    ScenePart part;
    SceneMesh* next;
};

struct SceneNode {
    int32_t id;
    int32_t visible;
    float matrix[16];
    SceneVector boxMinimum, boxMaximum;
    SceneMesh* mesh;
    ScenePart copy;
    SceneBatch batch;
    SceneNode* next;
};

struct SceneLight {
    int32_t kind; // 2 spot, anything else a point light
    int32_t id;
    SceneVector position;
    SceneVector colour;
    uint16_t cutOff; // half degrees
    SceneVector direction;
    SceneLight* next;
};

struct ScenePositionKey {
    int32_t frame;
    SceneVector value;
};

// Relative to the key before it.
struct SceneRotationKey {
    int32_t frame;
    float angle;
    SceneVector direction;
};

struct SceneTrackEntry {
    int32_t parent; // earlier object of the same track, -1 none
    int32_t positionKeyCount;
    int32_t rotationKeyCount;
    int32_t thirdKeyCount; // skipped in the file, never used
    ScenePositionKey* positionKeys;
    SceneRotationKey* rotationKeys;
};

// Per-object arrays share one block that `basePositions` starts; all keys of
// the track share the block `keyBlock`.
struct SceneTrack {
    int32_t objectCount;
    int32_t lastFrame;
    SceneTrackEntry* entries;
    SceneVector* basePositions;
    SceneVector* positions;
    SceneQuaternion* rotations;
    SceneRotation* baseRotations;
    void** objects; // node, light or the camera record by kind; null for the rest
    int32_t* kinds;
    void* keyBlock;
    SceneTrack* next;
};

struct SceneCamera {
    SceneVector up;
    SceneVector side;
    SceneVector eye;
    SceneVector target;
    SceneVector viewDirection;
    float matrix[16];
};

struct SceneCaption {
    float startFrame, endFrame;
    char line1[SCENE_TEXT_SIZE];
    char line2[SCENE_TEXT_SIZE];
    SceneCaption* next;
};

struct SceneSoundCue {
    float startFrame, endFrame;
    char wave[SCENE_TEXT_SIZE]; // relative to the scene directory
    SceneSoundCue* next;
};

struct BlendedFace {
    const float* positions[3]; // transformed, in the node's copy
    const float* texCoords[3];
    const float* colours[3];
    const float* normals[3];
    // Null for none. Faces are sorted before the textures get their GL names.
    const SceneTexture* texture;
    int32_t kind;
    const int32_t* visible;
    float key; // squared distance from the eye, set every frame
};

// Alpha or additive faces, drawn one by one far to near; the arrays hold
// three vertices per face in sorted order.
struct BlendedFaceBuffer {
    uint16_t count;
    BlendedFace faces[SCENE_BLENDED_FACE_LIMIT];
    float positions[SCENE_BLENDED_FACE_LIMIT * 3 * 3];
    float texCoords[SCENE_BLENDED_FACE_LIMIT * 3 * 2];
    float colours[SCENE_BLENDED_FACE_LIMIT * 3 * 4];
    float normals[SCENE_BLENDED_FACE_LIMIT * 3 * 3];
};
