/*
 * Narrows down what a collision query has to test. The two box tests carry points into an object's
 * own frame, where its shape box is aligned with the axes, so plain comparisons are enough even
 * for a turned object. Objects that pass can then be appended to a fixed-size candidate list.
 */
#include "world/collision_candidates.h"

#include <algorithm>

void clampMoveIntoBoxBy(Vec3* move, const Vec3& start, const Vec3& boxMin, const Vec3& boxMax)
{
    Vec3 end = start + *move;
    Vec3 clamped = {std::clamp(end.x, boxMin.x, boxMax.x), std::clamp(end.y, boxMin.y, boxMax.y),
                    std::clamp(end.z, boxMin.z, boxMax.z)};
    // A move that already ends inside is left exactly as given, free of rounding.
    if (clamped.x != end.x || clamped.y != end.y || clamped.z != end.z)
        *move = clamped - start;
}

bool reachesShapeBoxBy(const Matrix4& inverseMotion, const Vec3& boxMin, const Vec3& boxMax, const Vec3& start,
                       float margin)
{
    Vec3 p;
    transformVertexBy(p, inverseMotion, start);
    return p.x >= boxMin.x - margin && p.x <= boxMax.x + margin && p.y >= boxMin.y - margin &&
           p.y <= boxMax.y + margin && p.z >= boxMin.z - margin && p.z <= boxMax.z + margin;
}

// One bit per face the point lies beyond: left of the box and above it gives 1 + 8 = 9.
static int sidesOf(const Vec3& p, const Vec3& lo, const Vec3& hi)
{
    return (p.x < lo.x) | (p.x > hi.x) << 1 | (p.y < lo.y) << 2 | (p.y > hi.y) << 3 | (p.z < lo.z) << 4 |
           (p.z > hi.z) << 5;
}

// Narrows the segment's parameter range to one slab; false when nothing is left.
static bool clipToSlabBy(float from, float to, float lo, float hi, float* t0, float* t1)
{
    float d = to - from;
    // Parallel to the slab, the segment is inside it throughout or not at all, and dividing would
    // fail.
    if (d == 0)
        return from >= lo && from <= hi;
    float enter = (lo - from) / d, leave = (hi - from) / d;
    if (enter > leave)
        std::swap(enter, leave);
    *t0 = std::max(*t0, enter);
    *t1 = std::min(*t1, leave);
    return *t0 <= *t1;
}

bool crossesShapeBoxBy(const Matrix4& inverseMotion, const Vec3& boxMin, const Vec3& boxMax, const Vec3& from,
                       const Vec3& to)
{
    Vec3 a, b;
    transformVertexBy(a, inverseMotion, from);
    transformVertexBy(b, inverseMotion, to);
    // A shared bit means both ends lie beyond the same face.
    if (sidesOf(a, boxMin, boxMax) & sidesOf(b, boxMin, boxMax))
        return false;
    // The range shrinks from slab to slab, so the calls must share it.
    float t0 = 0, t1 = 1;
    return clipToSlabBy(a.x, b.x, boxMin.x, boxMax.x, &t0, &t1) &&
           clipToSlabBy(a.y, b.y, boxMin.y, boxMax.y, &t0, &t1) && clipToSlabBy(a.z, b.z, boxMin.z, boxMax.z, &t0, &t1);
}

int appendCandidateBy(CollisionCandidate* list, int count, int capacity, const CollisionUnit* unit,
                      const Matrix4* relativeMatrix, const Matrix4* inverseMatrix)
{
    // A full list drops the unit without notice.
    if (count >= capacity)
        return count;
    list[count] = {unit->nodes.get(), relativeMatrix, inverseMatrix};
    return count + 1;
}
