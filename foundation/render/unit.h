#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>

// An articulated model: parts, each a shape with a scale, posed by the nodes
// of one of several skeletons (its poses). Part i follows node i: the node's
// parent names the parent part, its keys give the part's offset and rotation
// at the unit's current time.

class Light;
class Shape;
class ShapeManager;
class Skeleton;
class SkeletonManager;
class ViewVolume;

enum {
    UNIT_NAME_SIZE = 64,
    UNIT_PART_INFO_SIZE = 68,
    UNIT_POSE_INFO_SIZE = 64,
    UNIT_PART_RECORD_SIZE = 100, // in the system's 32-bit layout, which the data size counts
    UNIT_POSE_RECORD_SIZE = 4
};

struct UnitPartInfo {
    char name[UNIT_NAME_SIZE]; // the shape
    float scale;               // multiplies the part's offset from its parent
};

struct UnitPoseInfo {
    char name[UNIT_NAME_SIZE]; // the skeleton
};

struct UnitPart {
    Shape* shape;        // none for an empty shape name
    float scale;
    PackedColor* colors; // one per vertex of the shape, with the colour-buffer flag
    Matrix4 matrix;      // world matrix
    Vec3 pivot;          // the part's origin in that space
    Vec3 center;         // the shape's centre in that space, or the pivot
};

class Unit {
public:
    Unit();
    virtual ~Unit();

    // A caller buffer must be 8-byte aligned. Returns the pose count.
    int loadFrom(ShapeManager* shapeManager, SkeletonManager* skeletonManager, int partCount,
                 const UnitPartInfo* partInfos, int poseCount, const UnitPoseInfo* poseInfos, int colorBufferFlag,
                 const Light* light, const PackedColor* color, void* buffer, int bufferSize);
    void setPoseBy(int pose, float fraction);
    // None takes the current GL modelview as the base.
    void computePartMatricesBy(const Matrix4* base);
    void renderBy(ViewVolume* viewVolume, const Light* light, const PackedColor* tint, int flags);
    int computeShadingColorsBy(const Light* light, const PackedColor* color);
    void free();
    void clear();

    int32_t dataSize;  // in the system's record sizes
    int32_t blockSize; // what the records really take
    uint8_t* dataMemory;
    int32_t owns;
    int32_t partCount;
    UnitPart* parts;
    int32_t vertexCount;
    int32_t poseCount;
    Skeleton** poses; // none for a name the manager refused
    int32_t currentPose;
    int32_t currentTime; // ms
    int32_t colorBufferFlag;

private:
    void takeDataMemoryBy(void* buffer, int bufferSize);
};
