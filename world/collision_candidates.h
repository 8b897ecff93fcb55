#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"
#include "world/collision_volume.h"

// The parts of the world's collision queries that work on plain values: the
// move box, and which moving objects one query must test as candidates.

// Clamps start + move into the box; a clamped end shortens the move to it.
void clampMoveIntoBoxBy(Vec3* move, const Vec3& start, const Vec3& boxMin, const Vec3& boxMax);

// Whether a sphere query from start can reach an object: the start, taken
// into the object's own frame, lies within its shape box grown by margin in
// every coordinate.
bool reachesShapeBoxBy(const Matrix4& inverseMotion, const Vec3& boxMin, const Vec3& boxMax, const Vec3& start,
                       float margin);

// Whether the segment, taken into the object's own frame, crosses its shape
// box (not grown).
bool crossesShapeBoxBy(const Matrix4& inverseMotion, const Vec3& boxMin, const Vec3& boxMax, const Vec3& from,
                       const Vec3& to);

// Appends the unit's planes as a candidate while the list has room; returns
// the new count.
int appendCandidateBy(CollisionCandidate* list, int count, int capacity, const CollisionUnit* unit,
                      const Matrix4* relativeMatrix, const Matrix4* inverseMatrix);
