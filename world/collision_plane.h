#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"

#include <cstdint>

// The single-triangle tests under the collision volume: the triangle record
// with its edge planes, the swept sphere with its slide, the segment, the
// triangle against a box, and the segment against a sphere that shots use.

struct CollisionUnit;

// A link between records of the collision pools: the byte offset from the
// link itself to its target, 0 for none. All records live in one block, so
// 32 bits reach, and the records keep the sizes that the volume's memory was
// reserved for (a pointer would double them in this build).
template <typename T> struct RecordLink {
    int32_t offset;

    T* get() const { return offset ? (T*)((char*)this + offset) : nullptr; }
    void set(const T* target) { offset = target ? (int32_t)((const char*)target - (const char*)this) : 0; }
};

enum {
    COLLISION_PLANE_DISABLED = 1, // out of the static grid: its object moves
    COLLISION_PLANE_MARKED = 16   // the world box's floor and blended shape elements; only callers read it
};

// A plane through the edge k of a triangle (0 = AB, 1 = BC, 2 = CA), its
// normal pointing away from the triangle.
struct CollisionEdgePlane {
    Vec3 normal;
    float distance;
};

struct CollisionPlane {
    int32_t flags;
    Vec3 corners[3];
    Vec3 edgeDirections[3]; // unit vectors of B - A, C - B and A - C
    Vec3 normal;            // (B - A) x (C - B), unit; the front face is the side it points to
    float distance;         // normal . A
    CollisionEdgePlane edges[3];
    RecordLink<CollisionUnit> unit; // the object's unit; none for ground and floor
    int32_t ids[4];                 // element and vertex indexes in the object's shape, else -1
    RecordLink<CollisionPlane> previous, next;

    void clear();
    // The corners must span a triangle of non-zero area.
    void setBy(int flags, const Vec3& a, const Vec3& b, const Vec3& c, CollisionUnit* unit, int id0, int id1, int id2,
               int id3);
    // A sphere of radius r moving from start by move, against the front face:
    // 1 with the corrected end point, the slide vector and the move left over
    // (its length in distance); slideDirection, when given, is the direction
    // the slide keeps square to.
    int sweepSphereBy(float r, const Vec3& start, const Vec3& move, float slideFactor, Vec3* end, Vec3* slide,
                      float* distance, const Vec3* slideDirection) const;
    // Two-sided; distance is from the hit to the segment's end.
    int intersectLineBy(const Vec3& from, const Vec3& to, Vec3* point, float* distance) const;
    // 1 when the triangle reaches into the box grown by r on all sides.
    int overlapBoxBy(const Vec3& boxMin, const Vec3& boxMax, float r) const;

    float heightOf(const Vec3& p) const { return dotProduct(normal, p) - distance; }
    float edgeHeightOf(int k, const Vec3& p) const { return dotProduct(edges[k].normal, p) - edges[k].distance; }
};

// True when the three points span no plane (their normal would not be finite).
bool isDegenerateTriangle(const Vec3& a, const Vec3& b, const Vec3& c);

// The segment from start to end along the unit direction against a sphere:
// 1 with the entry point and its distance from start along the direction.
int intersectSphereBy(const Vec3& start, const Vec3& end, const Vec3& direction, const Vec3& centre, float radius,
                      Vec3* point, float* distance);

// out = m x (p, 1), m column-major.
void transformVertexBy(Vec3& out, const Matrix4& m, const Vec3& p);
// out = the upper 3x3 of m times v: a direction carried without translation.
void transformDirectionBy(Vec3& out, const Matrix4& m, const Vec3& v);
