#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"

class Shape;

// The zone's collision volume: a stand-in with the interface the stage
// calls, doing nothing until the collision code replaces it.

struct CollisionPlane;
struct CollisionNode;
struct CollisionUnit;
struct CollisionBlock;

struct CollisionCandidate {
    CollisionNode* nodes;
    const Matrix4* relativeMatrix;
    const Matrix4* inverseMatrix;
};

class CollisionVolume {
public:
    virtual ~CollisionVolume();
    void initBy(int planes, int nodes, int units, int blocks, int tableEntries, void* reserved, int reservedSize);
    void free();
    void setBy(const Vec3& worldMin, const Vec3& worldMax, int cellsZ, int cellsX, int cellsY, float inflateRadius,
               int maxPlanesPerBlock, int recursionLimit);
    CollisionPlane* addPlaneBy(int flags, const Vec3& a, const Vec3& b, const Vec3& c, CollisionUnit* unit, int id0,
                               int id1, int id2, int id3);
    CollisionUnit* addShapePlanesBy(int slot, const Shape* shape, const Matrix4* matrix);
    int moveSphereBy(float radius, const Vec3& start, const Vec3& move, float step, float factor, Vec3* end,
                     Vec3* slide, const Vec3* slideDirection, const CollisionCandidate* candidates,
                     int candidateCount);
    CollisionPlane* intersectLineBy(const Vec3& from, const Vec3& to, Vec3* hit, const CollisionCandidate* candidates,
                                    int candidateCount);
};
