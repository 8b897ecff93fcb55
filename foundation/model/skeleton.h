#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"

#include <cstdint>
#include <cstdio>

// A keyframed hierarchy of nodes, each with a rest position and rotation
// relative to its parent and optional position and rotation keys over one
// animation. The data block keeps the 32-bit layout of the ske format byte
// for byte: where the format stores key pointers, a node holds offsets from
// itself, so the sizes callers reserve for skeletons are the sizes used.

enum {
    SKELETON_HEADER_SIZE = 36,
    SKELETON_NODE_SIZE = 112,
    POSITION_KEY_SIZE = 32,
    ROTATION_KEY_SIZE = 40,
    SKELETON_NODE_NAME_SIZE = 64
};

struct PositionKey {
    int32_t time;     // ms
    int32_t duration; // to the next key, 0 for the last
    Vec3 position;
    Vec3 delta; // to the next key's position
};

struct RotationKey {
    int32_t time;
    int32_t duration;
    Rotation rotation; // absolute
    Rotation delta;    // from this key to the next
};

struct SkeletonNode {
    char name[SKELETON_NODE_NAME_SIZE];
    int32_t parent; // -1 root; parents come before their children
    Vec3 position;  // rest, relative to the parent
    Rotation rotation;
    int32_t positionKeyCount;
    int32_t positionKeyOffset; // from this record to its keys
    int32_t rotationKeyCount;
    int32_t rotationKeyOffset;

    PositionKey* positionKeys() const { return (PositionKey*)((char*)this + positionKeyOffset); }
    RotationKey* rotationKeys() const { return (RotationKey*)((char*)this + rotationKeyOffset); }
};

static_assert(sizeof(PositionKey) == POSITION_KEY_SIZE, "keys keep their file size");
static_assert(sizeof(RotationKey) == ROTATION_KEY_SIZE, "keys keep their file size");
static_assert(sizeof(SkeletonNode) == SKELETON_NODE_SIZE, "nodes keep their file size");

// No virtual operations: managers carve skeletons from their blocks. The
// block starts with the node array, so one pointer serves as both.
class Skeleton {
public:
    Skeleton();
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Reads by the extension of the path; buffer none means an owned block.
    void loadFrom(const char* path, void* buffer, int bufferSize);
    // `sourceName` names the file or pack item in the damaged-file report.
    void loadSkeFormatFrom(FILE* file, void* buffer, int bufferSize, const char* sourceName);
    void loadAseFormatFrom(FILE* file, void* buffer, int bufferSize);

    // The node's local matrix at `fraction` (0..1) of the duration; the
    // identity for a node index that is not in the skeleton.
    void getNodeMatrixBy(Matrix4& out, int node, float fraction) const;

    void free();
    void clear(); // every field but the duration

    SkeletonNode* nodes() const { return (SkeletonNode*)dataMemory; }

    uint8_t* dataMemory; // first, so that the object fits its 36-byte record
    int32_t dataSize;
    int32_t owns;
    int32_t nodeCount;
    int32_t positionKeyCount; // totals of all nodes
    int32_t rotationKeyCount;
    int32_t duration; // ms

    void takeDataMemoryBy(int size, void* buffer, int bufferSize);
};

// A float time in ms through the saturating truncation of
// foundation/math/truncation.h, so that any fraction a caller passes stays
// defined.
int truncateTimeBy(float milliseconds);

// The node's transform at time t (ms) multiplied onto `base`: translation by
// scale x its position, then its rotation, both from the keys at t (the key
// of the largest time not above t; key 0 before the first) or its rest pose.
void composeNodeMatrixBy(Matrix4& out, const Matrix4& base, const SkeletonNode* node, int t, float scale);

// Each key but the last gets the duration to the next key and the step to
// its value (for rotations the turn from this key's rotation to the next);
// the last gets zeros.
void linkPositionKeysBy(PositionKey* keys, int count);
void linkRotationKeysBy(RotationKey* keys, int count);
