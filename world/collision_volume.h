#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"
#include "world/collision_plane.h"

#include <cstdint>

class Shape;

// The collision triangles of a zone, sorted into a uniform grid of cells over
// the world box; each occupied cell holds an octree of blocks whose leaves
// list the triangles reaching into them, grown by the inflate radius, so a
// sphere step needs only the leaf of its end point. Moving objects are tested
// through a per-query list of candidates in their own moving frame.

// The 32-bit record sizes that the volume's memory is reserved by; the real
// records are no larger.
enum {
    COLLISION_PLANE_RECORD_SIZE = 172,
    COLLISION_NODE_RECORD_SIZE = 16,
    COLLISION_UNIT_RECORD_SIZE = 20,
    COLLISION_BLOCK_RECORD_SIZE = 80,
    COLLISION_TABLE_ENTRY_SIZE = 2,
    COLLISION_EMPTY_CELL = 0xFFFF,
    COLLISION_MAX_RECURSION = 8,
    COLLISION_SLIDE_PASSES = 6
};

// Puts one plane into one block's list or one unit's list.
struct CollisionNode {
    RecordLink<CollisionPlane> plane;
    RecordLink<void> owner; // the block or unit whose list it is in
    RecordLink<CollisionNode> previous, next;

    void clear();
};

// The planes of one zone object.
struct CollisionUnit {
    int32_t id;                        // the object slot, -1 when cleared
    RecordLink<CollisionPlane> planes; // chained through the planes' own links
    RecordLink<CollisionNode> nodes;
    RecordLink<CollisionUnit> previous, next;

    void clear();
    // While its object moves, the static grid ignores its planes.
    void disablePlanes();
    void enablePlanes();
};

// The planes of the moving object that one query tests besides the grid: its
// planes stay where they were placed, relativeMatrix carries them to where
// the object is now.
struct CollisionCandidate {
    CollisionNode* nodes;
    const Matrix4* relativeMatrix;
    const Matrix4* inverseMatrix;
};

// A segment under a line query and the piece of it that one cell or block
// holds, with the piece's range as parameters along the segment.
struct CollisionLinePiece {
    Vec3 from, to;
    Vec3 a, b;
    float t0, t1;
};

struct CollisionBlock {
    Vec3 boxMin, boxMax;
    RecordLink<CollisionNode> nodes;
    int32_t planeCount;
    int32_t split;
    // Octant i: bit 0 the upper half in x, bit 1 in z, bit 2 in y.
    RecordLink<CollisionBlock> children[8];
    RecordLink<CollisionBlock> previous, next;

    void clear();
    // The slide passes of one sphere step in a leaf; a missing leaf tests
    // only the candidates. 1 when something was touched.
    static int moveSphereBy(const CollisionBlock* leaf, float radius, const Vec3& start, const Vec3& move,
                            float factor, Vec3* end, Vec3* slide, const Vec3* slideDirection,
                            const CollisionCandidate* candidates, int candidateCount);
    // The plane that the segment meets nearest to its start within the
    // piece inside the block; a missing block tests only the candidates.
    static CollisionPlane* intersectLineBy(const CollisionBlock* block, const CollisionLinePiece& piece, Vec3* hit,
                                           const CollisionCandidate* candidates, int candidateCount);
};

static_assert(sizeof(CollisionPlane) <= COLLISION_PLANE_RECORD_SIZE, "planes fit their reserve");
static_assert(sizeof(CollisionNode) <= COLLISION_NODE_RECORD_SIZE, "nodes fit their reserve");
static_assert(sizeof(CollisionUnit) <= COLLISION_UNIT_RECORD_SIZE, "units fit their reserve");
static_assert(sizeof(CollisionBlock) <= COLLISION_BLOCK_RECORD_SIZE, "blocks fit their reserve");

// A free list over an array of records: a reset clears them all and chains
// them in array order; taking pops the head, clears it and counts it; giving
// back pushes on the head.
template <typename T> struct CollisionPool {
    int32_t capacity = 0;
    T* freeHead = nullptr;
    int32_t used = 0;
    T* records = nullptr;

    void reset()
    {
        for (int i = 0; i < capacity; i++) {
            records[i].clear();
            records[i].previous.set(i > 0 ? &records[i - 1] : nullptr);
            records[i].next.set(i + 1 < capacity ? &records[i + 1] : nullptr);
        }
        freeHead = capacity > 0 ? records : nullptr;
        used = 0;
    }
    T* take()
    {
        T* record = freeHead;
        if (!record)
            return nullptr;
        freeHead = record->next.get();
        if (freeHead)
            freeHead->previous.set(nullptr);
        record->clear();
        used++;
        return record;
    }
    void give(T* record)
    {
        record->previous.set(nullptr);
        record->next.set(freeHead);
        if (freeHead)
            freeHead->previous.set(record);
        freeHead = record;
        used--;
    }
};

class CollisionVolume {
public:
    virtual ~CollisionVolume();

    // Carves the four pools and the block table from the reserved memory
    // (or from memory of its own when none is given).
    void initBy(int planes, int nodes, int units, int blocks, int tableEntries, void* reserved, int reservedSize);
    void free();
    // Empties the volume and lays a grid of cellsZ x cellsX x cellsY cells
    // over the box.
    void setBy(const Vec3& worldMin, const Vec3& worldMax, int cellsZ, int cellsX, int cellsY, float inflateRadius,
               int maxPlanesPerBlock, int recursionLimit);

    // The pools end the program when they run out.
    CollisionPlane* getNextFreePlanePtr();
    CollisionNode* getNextFreeNodePtr();
    CollisionUnit* getNextFreeUnitPtr();
    CollisionBlock* getNextFreeBlockPtrBy(const Vec3& boxMin, const Vec3& boxMax);
    void releaseNodeBy(CollisionNode* node);
    void releaseBlockBy(CollisionBlock* block);

    // One triangle into every cell and block that it reaches, grown by the
    // inflate radius; none when it lies outside the grown world box or has
    // no area.
    CollisionPlane* addPlaneBy(int flags, const Vec3& a, const Vec3& b, const Vec3& c, CollisionUnit* unit, int id0,
                               int id1, int id2, int id3);
    // 1 when the plane went into the block or below it.
    int insertPlaneBy(CollisionBlock* block, CollisionPlane* plane, int depth);
    CollisionPlane* addUnitPlaneBy(int flags, CollisionUnit* unit, int id0, int id1, int id2, int id3, const Vec3& a,
                                   const Vec3& b, const Vec3& c);
    // A new unit for the object slot with every collision triangle of the
    // shape carried by the matrix (none: as the shape stands).
    CollisionUnit* addShapePlanesBy(int slot, const Shape* shape, const Matrix4* matrix);

    // The sphere's move cut into steps; 1 at the first step that touches
    // something, with the end point and the slide vector that the caller adds.
    int moveSphereBy(float radius, const Vec3& start, const Vec3& move, float step, float factor, Vec3* end,
                     Vec3* slide, const Vec3* slideDirection, const CollisionCandidate* candidates,
                     int candidateCount);
    // The plane that the segment meets first, with the hit point when one is asked for.
    CollisionPlane* intersectLineBy(const Vec3& from, const Vec3& to, Vec3* hit, const CollisionCandidate* candidates,
                                    int candidateCount);

    int32_t dataSize = 0;
    uint8_t* dataMemory = nullptr;
    int32_t owns = 0;
    CollisionPool<CollisionPlane> planePool;
    CollisionPool<CollisionNode> nodePool;
    CollisionPool<CollisionUnit> unitPool;
    CollisionPool<CollisionBlock> blockPool;
    int32_t blockIndexTableSize = 0;
    uint16_t* blockIndexTable = nullptr;
    int32_t cellCount = 0;
    Vec3 worldMin = {0, 0, 0};
    Vec3 worldMax = {0, 0, 0};
    int32_t cellsZ = 0, cellsX = 0, cellsY = 0;
    float cellSizeZ = 0, cellSizeX = 0, cellSizeY = 0;
    float inflateRadius = 0;
    int32_t maxPlanesPerBlock = 0;
    int32_t blockRecursionLimit = 0;
    int32_t lastStepResult = 0;

private:
    [[noreturn]] void reportPoolOutBy(const char* what);
    void resetPools();
    CollisionBlock* childOf(CollisionBlock* block, int octant);
    void splitLeafBy(CollisionBlock* leaf, int depth);
    int stepSphereBy(float radius, const Vec3& start, const Vec3& move, float factor, Vec3* end, Vec3* slide,
                     const Vec3* slideDirection, const CollisionCandidate* candidates, int candidateCount);
    const CollisionBlock* leafAt(const Vec3& p) const;
    const CollisionBlock* rootBlockOf(int cellY, int cellZ, int cellX) const;
};
