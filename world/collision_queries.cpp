#include "world/collision_grid.h"
#include "world/collision_volume.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

static const float EPSILON = 1e-8f;
static const float MAX_STEPS = 1e6f;

// The point of the line from a to b where the coordinate `axis` is value.
static Vec3 pointAtBy(const Vec3& a, const Vec3& b, int axis, float value)
{
    float from = axisOf(a, axis);
    return a + (b - a) * ((value - from) / (axisOf(b, axis) - from));
}

// Cuts the segment at the cell boundaries along y, within each y piece along
// z, within each z piece along x, and hands each cell its piece in order from
// the segment's start; the first cell that yields a plane ends the walk.
template <typename Visit>
static CollisionPlane* walkCellsBy(const CellGrid& grid, int level, const Vec3& from, const Vec3& to, int cell[3],
                                   Visit& visit)
{
    static const int order[3] = {1, 2, 0};
    if (level == 3)
        return visit(cell, from, to);
    int axis = order[level];
    int first = grid.indexOf(from, axis), last = grid.indexOf(to, axis);
    int step = last >= first ? 1 : -1;
    for (int i = first;; i += step) {
        Vec3 a = i == first ? from : pointAtBy(from, to, axis, grid.boundaryOf(axis, step > 0 ? i : i + 1));
        Vec3 b = i == last ? to : pointAtBy(from, to, axis, grid.boundaryOf(axis, step > 0 ? i + 1 : i));
        cell[axis] = i;
        if (CollisionPlane* plane = walkCellsBy(grid, level + 1, a, b, cell, visit))
            return plane;
        if (i == last)
            return nullptr;
    }
}

// The winner among the planes of one slide pass or one segment piece.
struct BestContact {
    CollisionPlane* plane = nullptr;
    float distance = -FLT_MAX;
    Vec3 point;
    Vec3 slide;
};

struct SphereMove {
    float radius;
    Vec3 start;
    Vec3 move;
    float factor;
    const Vec3* slideDirection;
};

static void sweepPlaneBy(CollisionPlane* plane, const SphereMove& m, BestContact* best)
{
    Vec3 end, slide;
    float distance;
    if (plane->sweepSphereBy(m.radius, m.start, m.move, m.factor, &end, &slide, &distance, m.slideDirection) &&
        distance > best->distance) {
        best->plane = plane;
        best->distance = distance;
        best->point = end;
        best->slide = slide;
    }
}

// A candidate's planes stand where its object was placed: the move is taken
// back there and the contact carried forward to where the object is now.
static void sweepCandidateBy(const CollisionCandidate& c, const SphereMove& m, const CollisionPlane* skip,
                             BestContact* best)
{
    SphereMove placed = m;
    Vec3 direction;
    transformVertexBy(placed.start, *c.inverseMatrix, m.start);
    transformDirectionBy(placed.move, *c.inverseMatrix, m.move);
    if (m.slideDirection) {
        transformDirectionBy(direction, *c.inverseMatrix, *m.slideDirection);
        placed.slideDirection = &direction;
    }
    BestContact local;
    for (const CollisionNode* n = c.nodes; n; n = n->next.get())
        if (n->plane.get() != skip)
            sweepPlaneBy(n->plane.get(), placed, &local);
    if (local.plane && local.distance > best->distance) {
        *best = local;
        transformVertexBy(best->point, *c.relativeMatrix, local.point);
        transformDirectionBy(best->slide, *c.relativeMatrix, local.slide);
    }
}

int CollisionBlock::moveSphereBy(const CollisionBlock* leaf, float radius, const Vec3& start, const Vec3& move,
                                 float factor, Vec3* end, Vec3* slide, const Vec3* slideDirection,
                                 const CollisionCandidate* candidates, int candidateCount)
{
    *end = start + move;
    SphereMove pass = {radius, start, move, factor, slideDirection};
    const CollisionPlane* previous = nullptr;
    int result = 0;
    for (int i = 0; i < COLLISION_SLIDE_PASSES; i++) {
        BestContact best;
        for (const CollisionNode* n = leaf ? leaf->nodes.get() : nullptr; n; n = n->next.get()) {
            CollisionPlane* plane = n->plane.get();
            if (!(plane->flags & COLLISION_PLANE_DISABLED) && plane != previous)
                sweepPlaneBy(plane, pass, &best);
        }
        for (int k = 0; k < candidateCount; k++)
            sweepCandidateBy(candidates[k], pass, previous, &best);
        if (!best.plane)
            break;
        *end = best.point;
        *slide = best.slide;
        if (best.distance <= EPSILON)
            break;
        if (dotProduct(best.slide, pass.move) <= EPSILON) {
            *slide = zeroVectorA;
            return 1;
        }
        result = 1;
        if (i > 0 && best.distance < radius * 0.1f)
            break;
        pass.start = best.point;
        pass.move = best.slide;
        previous = best.plane;
    }
    return result;
}

const CollisionBlock* CollisionVolume::rootBlockOf(int cellY, int cellZ, int cellX) const
{
    uint16_t entry = blockIndexTable[(cellY * cellsZ + cellZ) * cellsX + cellX];
    return entry == COLLISION_EMPTY_CELL ? nullptr : &blockPool.records[entry];
}

const CollisionBlock* CollisionVolume::leafAt(const Vec3& p) const
{
    CellGrid grid = cellGridOf(*this);
    const CollisionBlock* block = rootBlockOf(grid.indexOf(p, 1), grid.indexOf(p, 2), grid.indexOf(p, 0));
    while (block && block->split) {
        Vec3 mid = (block->boxMin + block->boxMax) * 0.5f;
        int octant = (p.x >= mid.x ? 1 : 0) | (p.z >= mid.z ? 2 : 0) | (p.y >= mid.y ? 4 : 0);
        block = block->children[octant].get();
    }
    return block;
}

int CollisionVolume::stepSphereBy(float radius, const Vec3& start, const Vec3& move, float factor, Vec3* end,
                                  Vec3* slide, const Vec3* slideDirection, const CollisionCandidate* candidates,
                                  int candidateCount)
{
    *end = start + move;
    *slide = zeroVectorA;
    Vec3 e = *end;
    float r = inflateRadius;
    if (cellCount < 1 || e.x < worldMin.x - r || e.y < worldMin.y - r || e.z < worldMin.z - r ||
        e.x > worldMax.x + r || e.y > worldMax.y + r || e.z > worldMax.z + r)
        return 0;
    // An empty cell or a missing octant still has the moving objects in it.
    lastStepResult = CollisionBlock::moveSphereBy(leafAt(e), radius, start, move, factor, end, slide, slideDirection,
                                                  candidates, candidateCount);
    return lastStepResult;
}

int CollisionVolume::moveSphereBy(float radius, const Vec3& start, const Vec3& move, float step, float factor,
                                  Vec3* end, Vec3* slide, const Vec3* slideDirection,
                                  const CollisionCandidate* candidates, int candidateCount)
{
    float length = move.length();
    Vec3 direction = length > 0 ? move * (1.0f / length) : zeroVectorA;
    // A step of no length would never get anywhere, and a move that is not
    // finite has no count of steps: either is taken as one step.
    float steps = step > EPSILON ? length / step : 0;
    bool counted = steps < MAX_STEPS;
    int fullSteps = counted ? (int)steps : 0;
    float stepLength = counted ? step : 0;
    for (int k = 0; k <= fullSteps; k++) {
        Vec3 from = start + direction * (k * stepLength);
        Vec3 part = direction * (k < fullSteps ? stepLength : length - fullSteps * stepLength);
        if (stepSphereBy(radius, from, part, factor, end, slide, slideDirection, candidates, candidateCount))
            return 1;
    }
    return 0;
}

// A plane is met on the whole segment and kept by the cell piece that holds
// the hit: a plane on a cell boundary would be missed by the piece it ends
// and by the piece it starts.
static CollisionLinePiece pieceOf(const Vec3& from, const Vec3& to, const Vec3& a, const Vec3& b)
{
    Vec3 d = to - from;
    float dd = dotProduct(d, d);
    float ta = dd > 0 ? dotProduct(a - from, d) / dd : 0;
    float tb = dd > 0 ? dotProduct(b - from, d) / dd : 0;
    return {from, to, a, b, std::min(ta, tb), std::max(ta, tb)};
}

// The plane facing the segment that it meets nearest to the segment's start.
static void intersectPlaneBy(CollisionPlane* plane, const Vec3& from, const Vec3& to, float t0, float t1,
                             BestContact* best)
{
    Vec3 d = to - from;
    Vec3 point;
    float distance;
    if (dotProduct(plane->normal, d) < -EPSILON && plane->intersectLineBy(from, to, &point, &distance) &&
        distance > best->distance) {
        float t = dotProduct(point - from, d) / dotProduct(d, d);
        if (t < t0 || t > t1)
            return;
        best->plane = plane;
        best->distance = distance;
        best->point = point;
    }
}

static void intersectCandidateBy(const CollisionCandidate& c, const CollisionLinePiece& piece, BestContact* best)
{
    Vec3 a, b;
    transformVertexBy(a, *c.inverseMatrix, piece.from);
    transformVertexBy(b, *c.inverseMatrix, piece.to);
    BestContact local;
    for (const CollisionNode* n = c.nodes; n; n = n->next.get())
        intersectPlaneBy(n->plane.get(), a, b, piece.t0, piece.t1, &local);
    if (local.plane && local.distance > best->distance) {
        *best = local;
        transformVertexBy(best->point, *c.relativeMatrix, local.point);
    }
}

CollisionPlane* CollisionBlock::intersectLineBy(const CollisionBlock* block, const CollisionLinePiece& piece,
                                                Vec3* hit, const CollisionCandidate* candidates, int candidateCount)
{
    if (block && block->split) {
        Vec3 half = (block->boxMax - block->boxMin) * 0.5f;
        CellGrid octants = {block->boxMin, {half.x, half.y, half.z}, {2, 2, 2}};
        auto visit = [&](const int cell[3], const Vec3& a, const Vec3& b) {
            const CollisionBlock* child = block->children[cell[0] | cell[2] << 1 | cell[1] << 2].get();
            return intersectLineBy(child, pieceOf(piece.from, piece.to, a, b), hit, candidates, candidateCount);
        };
        int cell[3];
        return walkCellsBy(octants, 0, piece.a, piece.b, cell, visit);
    }
    BestContact best;
    for (const CollisionNode* n = block ? block->nodes.get() : nullptr; n; n = n->next.get())
        if (!(n->plane.get()->flags & COLLISION_PLANE_DISABLED))
            intersectPlaneBy(n->plane.get(), piece.from, piece.to, piece.t0, piece.t1, &best);
    // A leaf without planes, or none, still has the moving objects in it.
    for (int k = 0; k < candidateCount; k++)
        intersectCandidateBy(candidates[k], piece, &best);
    if (!best.plane)
        return nullptr;
    // The camera's sight tests only ask whether anything is in the way.
    if (hit)
        *hit = best.point;
    return best.plane;
}

CollisionPlane* CollisionVolume::intersectLineBy(const Vec3& from, const Vec3& to, Vec3* hit,
                                                 const CollisionCandidate* candidates, int candidateCount)
{
    if (cellCount < 1)
        return nullptr;
    CellGrid grid = cellGridOf(*this);
    auto visit = [&](const int cell[3], const Vec3& a, const Vec3& b) {
        return CollisionBlock::intersectLineBy(rootBlockOf(cell[1], cell[2], cell[0]), pieceOf(from, to, a, b), hit,
                                               candidates, candidateCount);
    };
    int cell[3];
    return walkCellsBy(grid, 0, from, to, cell, visit);
}
