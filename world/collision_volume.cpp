#include "world/collision_volume.h"

#include "foundation/model/data_memory.h"
#include "foundation/model/shape.h"
#include "foundation/platform/error_reporter.h"
#include "world/collision_grid.h"

#include <cmath>
#include <cstring>

static ErrorReporter collisionVolumeErrorReporter("class CollisionVolume");

void CollisionNode::clear()
{
    *this = CollisionNode{};
}

void CollisionUnit::clear()
{
    *this = CollisionUnit{};
    id = -1;
}

void CollisionBlock::clear()
{
    *this = CollisionBlock{};
}

void CollisionUnit::disablePlanes()
{
    for (CollisionPlane* p = planes.get(); p; p = p->next.get())
        p->flags |= COLLISION_PLANE_DISABLED;
}

void CollisionUnit::enablePlanes()
{
    for (CollisionPlane* p = planes.get(); p; p = p->next.get())
        p->flags &= ~COLLISION_PLANE_DISABLED;
}

CollisionVolume::~CollisionVolume()
{
    free();
}

template <typename T> static uint8_t* carveBy(CollisionPool<T>& pool, uint8_t* at, int count)
{
    pool.records = (T*)at;
    pool.capacity = count;
    return at + sizeof(T) * (size_t)count;
}

void CollisionVolume::initBy(int planes, int nodes, int units, int blocks, int tableEntries, void* reserved,
                             int reservedSize)
{
    free();
    planes = planes > 0 ? planes : 0;
    nodes = nodes > 0 ? nodes : 0;
    units = units > 0 ? units : 0;
    blocks = blocks > 0 ? blocks : 0;
    tableEntries = tableEntries > 0 ? tableEntries : 0;
    int64_t size = (int64_t)planes * COLLISION_PLANE_RECORD_SIZE + (int64_t)nodes * COLLISION_NODE_RECORD_SIZE +
                   (int64_t)units * COLLISION_UNIT_RECORD_SIZE + (int64_t)blocks * COLLISION_BLOCK_RECORD_SIZE +
                   (int64_t)tableEntries * COLLISION_TABLE_ENTRY_SIZE;
    if (size > 0x7fffffff)
        collisionVolumeErrorReporter.reportTerminationBy("insufficient memory for dataMemory(%d) - initBy()",
                                                         (int)(size & 0x7fffffff));
    dataSize = (int32_t)size;
    dataMemory = takeDataMemoryBy(collisionVolumeErrorReporter, " - initBy()", dataSize, reserved, reservedSize, &owns);

    // The real records are smaller than the reserved ones, which leaves room
    // to align a caller's buffer.
    uint8_t* at = (uint8_t*)(((uintptr_t)dataMemory + 3) & ~(uintptr_t)3);
    at = carveBy(planePool, at, planes);
    at = carveBy(nodePool, at, nodes);
    at = carveBy(unitPool, at, units);
    at = carveBy(blockPool, at, blocks);
    blockIndexTable = (uint16_t*)at;
    blockIndexTableSize = tableEntries;
    memset(blockIndexTable, 0xFF, sizeof(uint16_t) * (size_t)tableEntries);
    resetPools();
}

void CollisionVolume::free()
{
    if (owns)
        delete[] dataMemory;
    dataSize = 0;
    dataMemory = nullptr;
    owns = 0;
    planePool = {};
    nodePool = {};
    unitPool = {};
    blockPool = {};
    blockIndexTableSize = 0;
    blockIndexTable = nullptr;
    cellCount = 0;
}

void CollisionVolume::resetPools()
{
    planePool.reset();
    nodePool.reset();
    unitPool.reset();
    blockPool.reset();
}

void CollisionVolume::setBy(const Vec3& boxMin, const Vec3& boxMax, int countZ, int countX, int countY, float radius,
                            int maxPlanes, int recursionLimit)
{
    resetPools();
    worldMin = boxMin;
    worldMax = boxMax;
    cellsZ = countZ;
    cellsX = countX;
    cellsY = countY;
    // Each count on its own: two negative counts would make a positive product.
    if (countZ < 1 || countX < 1 || countY < 1) {
        cellCount = 0;
        collisionVolumeErrorReporter.reportTerminationBy("non-zero size required(%dx%dx%d)-setBy()", countZ, countX,
                                                         countY);
    }
    int64_t product = (int64_t)countZ * countX * countY;
    if (product > blockIndexTableSize) {
        cellCount = 0;
        collisionVolumeErrorReporter.reportTerminationBy("blockIndexTable overflow((%dx%dx%d=%lld)/%d) - setBy()",
                                                         countZ, countX, countY, (long long)product,
                                                         blockIndexTableSize);
    }
    cellCount = (int32_t)product;
    cellSizeZ = (boxMax.z - boxMin.z) / countZ;
    cellSizeX = (boxMax.x - boxMin.x) / countX;
    cellSizeY = (boxMax.y - boxMin.y) / countY;
    inflateRadius = radius;
    maxPlanesPerBlock = maxPlanes;
    blockRecursionLimit = recursionLimit;
    if (recursionLimit > COLLISION_MAX_RECURSION)
        collisionVolumeErrorReporter.reportTerminationBy("blockRecursionLimit overflow(%d/%d)-setBlockPtrBufferBy()",
                                                         recursionLimit, (int)COLLISION_MAX_RECURSION);
    memset(blockIndexTable, 0xFF, sizeof(uint16_t) * (size_t)blockIndexTableSize);
}

void CollisionVolume::reportPoolOutBy(const char* what)
{
    collisionVolumeErrorReporter.reportTerminationBy(
        "not enoush free %s\nplane:%d/%d\nnode:%d/%d\nunit:%d/%d\nblock:%d/%d", what, planePool.used,
        planePool.capacity, nodePool.used, nodePool.capacity, unitPool.used, unitPool.capacity, blockPool.used,
        blockPool.capacity);
}

CollisionPlane* CollisionVolume::getNextFreePlanePtr()
{
    CollisionPlane* plane = planePool.take();
    if (!plane)
        reportPoolOutBy("plane-getNextFreePlanePtr()");
    return plane;
}

CollisionNode* CollisionVolume::getNextFreeNodePtr()
{
    CollisionNode* node = nodePool.take();
    if (!node)
        reportPoolOutBy("node-getNextFreeNodePtr()");
    return node;
}

CollisionUnit* CollisionVolume::getNextFreeUnitPtr()
{
    CollisionUnit* unit = unitPool.take();
    if (!unit)
        reportPoolOutBy("unit-getNextFreeUnitPtr()");
    return unit;
}

CollisionBlock* CollisionVolume::getNextFreeBlockPtrBy(const Vec3& boxMin, const Vec3& boxMax)
{
    CollisionBlock* block = blockPool.take();
    if (!block)
        reportPoolOutBy("block-getNextFreeBlockPtrBy()");
    block->boxMin = boxMin;
    block->boxMax = boxMax;
    return block;
}

void CollisionVolume::releaseNodeBy(CollisionNode* node)
{
    nodePool.give(node);
}

void CollisionVolume::releaseBlockBy(CollisionBlock* block)
{
    blockPool.give(block);
}

// Pushes a node for the plane on the head of a list.
static void pushNodeBy(RecordLink<CollisionNode>& head, CollisionNode* node, CollisionPlane* plane, const void* owner)
{
    node->plane.set(plane);
    node->owner.set(owner);
    CollisionNode* first = head.get();
    node->next.set(first);
    if (first)
        first->previous.set(node);
    head.set(node);
}

CollisionPlane* CollisionVolume::addPlaneBy(int flags, const Vec3& a, const Vec3& b, const Vec3& c,
                                            CollisionUnit* unit, int id0, int id1, int id2, int id3)
{
    float r = inflateRadius;
    Vec3 lo = {fminf(a.x, fminf(b.x, c.x)), fminf(a.y, fminf(b.y, c.y)), fminf(a.z, fminf(b.z, c.z))};
    Vec3 hi = {fmaxf(a.x, fmaxf(b.x, c.x)), fmaxf(a.y, fmaxf(b.y, c.y)), fmaxf(a.z, fmaxf(b.z, c.z))};
    if (lo.x >= worldMax.x + r || lo.y >= worldMax.y + r || lo.z >= worldMax.z + r || hi.x <= worldMin.x - r ||
        hi.y <= worldMin.y - r || hi.z <= worldMin.z - r)
        return nullptr;
    if (isDegenerateTriangle(a, b, c))
        return nullptr;
    CollisionPlane* plane = getNextFreePlanePtr();
    plane->setBy(flags, a, b, c, unit, id0, id1, id2, id3);
    if (cellCount < 1)
        return plane;

    CellGrid grid = cellGridOf(*this);
    Vec3 grownMin = {lo.x - r, lo.y - r, lo.z - r}, grownMax = {hi.x + r, hi.y + r, hi.z + r};
    int x0 = grid.indexOf(grownMin, 0), x1 = grid.indexOf(grownMax, 0);
    int y0 = grid.indexOf(grownMin, 1), y1 = grid.indexOf(grownMax, 1);
    int z0 = grid.indexOf(grownMin, 2), z1 = grid.indexOf(grownMax, 2);
    for (int y = y0; y <= y1; y++)
        for (int z = z0; z <= z1; z++)
            for (int x = x0; x <= x1; x++) {
                Vec3 cellMin = {worldMin.x + x * cellSizeX, worldMin.y + y * cellSizeY, worldMin.z + z * cellSizeZ};
                Vec3 cellMax = {worldMin.x + (x + 1) * cellSizeX, worldMin.y + (y + 1) * cellSizeY,
                                worldMin.z + (z + 1) * cellSizeZ};
                if (!plane->overlapBoxBy(cellMin, cellMax, r))
                    continue;
                uint16_t& entry = blockIndexTable[(y * cellsZ + z) * cellsX + x];
                if (entry == COLLISION_EMPTY_CELL)
                    entry = (uint16_t)(getNextFreeBlockPtrBy(cellMin, cellMax) - blockPool.records);
                insertPlaneBy(&blockPool.records[entry], plane, blockRecursionLimit);
            }
    return plane;
}

CollisionBlock* CollisionVolume::childOf(CollisionBlock* block, int octant)
{
    CollisionBlock* child = block->children[octant].get();
    if (child)
        return child;
    Vec3 mid = (block->boxMin + block->boxMax) * 0.5f;
    Vec3 lo = {octant & 1 ? mid.x : block->boxMin.x, octant & 4 ? mid.y : block->boxMin.y,
               octant & 2 ? mid.z : block->boxMin.z};
    Vec3 hi = {octant & 1 ? block->boxMax.x : mid.x, octant & 4 ? block->boxMax.y : mid.y,
               octant & 2 ? block->boxMax.z : mid.z};
    child = getNextFreeBlockPtrBy(lo, hi);
    block->children[octant].set(child);
    return child;
}

// An octant left without planes takes no block.
static bool isEmptyBlock(const CollisionBlock* block)
{
    return block->planeCount == 0 && !block->split;
}

int CollisionVolume::insertPlaneBy(CollisionBlock* block, CollisionPlane* plane, int depth)
{
    if (!plane->overlapBoxBy(block->boxMin, block->boxMax, inflateRadius))
        return 0;
    CollisionNode* recent = block->nodes.get();
    if (recent && recent->plane.get() == plane)
        return 0;
    if (block->split) {
        int inserted = 0;
        for (int i = 0; i < 8; i++) {
            CollisionBlock* child = childOf(block, i);
            inserted |= insertPlaneBy(child, plane, depth - 1);
            if (isEmptyBlock(child)) {
                releaseBlockBy(child);
                block->children[i].set(nullptr);
            }
        }
        return inserted;
    }
    pushNodeBy(block->nodes, getNextFreeNodePtr(), plane, block);
    block->planeCount++;
    if (block->planeCount > maxPlanesPerBlock && depth > 0)
        splitLeafBy(block, depth);
    return 1;
}

void CollisionVolume::splitLeafBy(CollisionBlock* leaf, int depth)
{
    for (int i = 0; i < 8; i++)
        childOf(leaf, i);
    leaf->split = 1;
    CollisionNode* node = leaf->nodes.get();
    leaf->nodes.set(nullptr);
    leaf->planeCount = 0;
    while (node) {
        CollisionNode* next = node->next.get();
        for (int i = 0; i < 8; i++)
            insertPlaneBy(leaf->children[i].get(), node->plane.get(), depth - 1);
        releaseNodeBy(node);
        node = next;
    }
    for (int i = 0; i < 8; i++) {
        CollisionBlock* child = leaf->children[i].get();
        if (isEmptyBlock(child)) {
            releaseBlockBy(child);
            leaf->children[i].set(nullptr);
        }
    }
}

CollisionPlane* CollisionVolume::addUnitPlaneBy(int flags, CollisionUnit* unit, int id0, int id1, int id2, int id3,
                                                const Vec3& a, const Vec3& b, const Vec3& c)
{
    CollisionPlane* plane = addPlaneBy(flags, a, b, c, unit, id0, id1, id2, id3);
    if (!plane)
        return nullptr;
    CollisionPlane* first = unit->planes.get();
    plane->next.set(first);
    if (first)
        first->previous.set(plane);
    unit->planes.set(plane);
    pushNodeBy(unit->nodes, getNextFreeNodePtr(), plane, unit);
    return plane;
}

static void addTriangleBy(CollisionVolume* volume, CollisionUnit* unit, int flags, int element, const Vec3* vertices,
                          const Matrix4& matrix, uint32_t i0, uint32_t i1, uint32_t i2)
{
    Vec3 a, b, c;
    transformVertexBy(a, matrix, vertices[i0]);
    transformVertexBy(b, matrix, vertices[i1]);
    transformVertexBy(c, matrix, vertices[i2]);
    volume->addUnitPlaneBy(flags, unit, element, (int)i0, (int)i1, (int)i2, a, b, c);
}

static void addGroupBy(CollisionVolume* volume, CollisionUnit* unit, int flags, int element,
                       const ShapeElement& source, const PrimitiveGroup& group, const Matrix4& matrix)
{
    const uint32_t* index = group.indices();
    const Vec3* vertices = source.vertices();
    int count = group.indexCount;
    switch (group.mode) {
    case PRIMITIVE_TRIANGLES:
        for (int k = 0; 3 * k + 2 < count; k++)
            addTriangleBy(volume, unit, flags, element, vertices, matrix, index[3 * k], index[3 * k + 1],
                          index[3 * k + 2]);
        break;
    case PRIMITIVE_TRIANGLE_STRIP:
        for (int i = 2; i < count; i++)
            addTriangleBy(volume, unit, flags, element, vertices, matrix, index[i - 2], index[i - 1], index[i]);
        break;
    case PRIMITIVE_TRIANGLE_FAN:
        for (int i = 2; i < count; i++)
            addTriangleBy(volume, unit, flags, element, vertices, matrix, index[0], index[i - 1], index[i]);
        break;
    }
}

CollisionUnit* CollisionVolume::addShapePlanesBy(int slot, const Shape* shape, const Matrix4* matrix)
{
    CollisionUnit* unit = getNextFreeUnitPtr();
    unit->id = slot;
    if (!shape)
        return unit;
    Matrix4 placement;
    if (matrix)
        placement = *matrix;
    else
        setIdentityMatrix(placement);
    for (int e = 0; e < shape->elementCount; e++) {
        const ShapeElement& element = shape->elements[e];
        if (element.flags & ELEMENT_NO_COLLISION)
            continue;
        int flags = element.flags & ELEMENT_BLENDED ? COLLISION_PLANE_MARKED : 0;
        for (int g = 0; g < element.groupCount; g++)
            addGroupBy(this, unit, flags, e, element, element.groups()[g], placement);
    }
    return unit;
}
