/*
 * Does the geometry for one triangle at a time: sphere sweeps, segment hits and box overlap, plus
 * a segment test against a sphere and two matrix helpers. setBy derives the unit normal and the
 * outward edge planes from the corners, and the tests read those stored values, so corners must
 * not be changed on their own. A sweep picks the face, an edge or a corner by where the move ends,
 * finds the contact there and turns the remaining move into a slide. The volume's queries rank
 * hits by the remaining length: more left over means an earlier contact.
 */
#include "world/collision_plane.h"

#include <cmath>

static const float EPSILON = 1e-8f;

// A zero vector comes back unchanged, which avoids a division by zero.
static Vec3 unitOf(const Vec3& v)
{
    float len = v.length();
    return len > 0 ? v * (1.0f / len) : v;
}

static float squaredLengthOf(const Vec3& v)
{
    return dotProduct(v, v);
}

// Every link becomes 0, meaning none. A record with set links cannot be copied like this, because
// each offset counts from the link's own address.
void CollisionPlane::clear()
{
    *this = CollisionPlane{};
}

bool isDegenerateTriangle(const Vec3& a, const Vec3& b, const Vec3& c)
{
    float area = crossProduct(b - a, c - b).length();
    // The length is twice the triangle's area. The negated comparison also catches NaN, and
    // isfinite catches an overflow to infinity.
    return !(area >= EPSILON) || !std::isfinite(area);
}

void CollisionPlane::setBy(int newFlags, const Vec3& a, const Vec3& b, const Vec3& c, CollisionUnit* owner, int id0,
                           int id1, int id2, int id3)
{
    // This wipes corners and links first, so a, b and c must not refer to this record's own
    // corners, and a plane still chained in a list would lose its neighbours.
    clear();
    flags = newFlags;
    corners[0] = a;
    corners[1] = b;
    corners[2] = c;
    for (int k = 0; k < 3; k++)
        edgeDirections[k] = unitOf(corners[(k + 1) % 3] - corners[k]);
    normal = unitOf(crossProduct(b - a, c - b));
    distance = dotProduct(normal, a);
    for (int k = 0; k < 3; k++) {
        // Direction x normal points outward: for A (0,0,0), B (0,0,1), C (1,0,0) the normal is
        // (0,1,0) and edge AB gets (-1,0,0), away from C.
        edges[k].normal = unitOf(crossProduct(edgeDirections[k], normal));
        edges[k].distance = dotProduct(edges[k].normal, corners[k]);
    }
    unit.set(owner);
    ids[0] = id0;
    ids[1] = id1;
    ids[2] = id2;
    ids[3] = id3;
}

// The root of a·t² + 2b·t + c = 0 (given as b and the quarter discriminant q)
// nearest to 0, held within -1..1.
static float nearestRootOf(float a, float b, float q)
{
    // Callers rule out a zero a and a negative q first. Negative roots are kept, so a sphere that
    // overlaps at its start can back out against the move.
    float s = sqrtf(q);
    float t1 = (-b + s) / a;
    float t2 = (-b - s) / a;
    float t = fabsf(t1) < fabsf(t2) ? t1 : t2;
    return fminf(fmaxf(t, -1.0f), 1.0f);
}

struct SphereContact {
    Vec3 point;  // the sphere's centre at the contact
    Vec3 normal; // the push-out direction, not necessarily unit
};

static bool faceContactBy(const CollisionPlane& p, float r, const Vec3& s, const Vec3& m, SphereContact* contact)
{
    float hs = p.heightOf(s);
    float nm = dotProduct(p.normal, m);
    if (fabsf(nm) < EPSILON)
        return false;
    // Solves for the centre at height r or -r. With r 1, start height 2 and nm -2, t1 is 0.5 and
    // t2 is 1.5, so contact comes halfway.
    float t1 = (r - hs) / nm;
    float t2 = -(r + hs) / nm;
    float t = fabsf(t1) < fabsf(t2) ? t1 : t2;
    t = fminf(fmaxf(t, -1.0f), 1.0f);
    contact->point = s + m * t;
    contact->normal = p.heightOf(contact->point) >= 0 ? p.normal : -p.normal;
    return true;
}

static bool cornerContactBy(const Vec3& v, float r, const Vec3& s, const Vec3& m, const Vec3& e,
                            SphereContact* contact)
{
    if (squaredLengthOf(e - v) >= r * r)
        return false;
    Vec3 w = s - v;
    float a = squaredLengthOf(m);
    float b = dotProduct(m, w);
    // From |w + m * t| = r. A zero move makes q 0, so the check below also prevents a division by
    // a zero a.
    float q = b * b - a * (squaredLengthOf(w) - r * r);
    if (q < EPSILON)
        return false;
    contact->point = s + m * nearestRootOf(a, b, q);
    contact->normal = contact->point - v;
    return true;
}

static bool edgeContactBy(const Vec3& v, const Vec3& dir, float r, const Vec3& s, const Vec3& m, const Vec3& e,
                          SphereContact* contact)
{
    Vec3 ev = e - v;
    float along = dotProduct(ev, dir);
    if (squaredLengthOf(ev) - along * along >= r * r)
        return false;
    Vec3 w = s - v;
    float we = dotProduct(w, dir);
    float me = dotProduct(m, dir);
    // Taking out the parts along dir leaves the equation for an endless cylinder of radius r
    // around the edge; a nears 0 when the move runs parallel to it.
    float a = squaredLengthOf(m) - me * me;
    float b = dotProduct(w, m) - we * me;
    float q = b * b - a * (squaredLengthOf(w) - we * we - r * r);
    if (fabsf(a) < EPSILON || q < EPSILON)
        return false;
    contact->point = s + m * nearestRootOf(a, b, q);
    // The double cross product keeps only the part of the offset that is square to the edge.
    contact->normal = crossProduct(dir, crossProduct(contact->point - v, dir));
    return true;
}

// What is left of the move, turned along the contact: without a direction
// the part of the move square to the push-out normal, with one the line
// square to both.
static Vec3 slideOf(const Vec3& n, const Vec3& m, const Vec3& rest, float factor, const Vec3* direction)
{
    Vec3 along;
    if (direction) {
        along = crossProduct(n, *direction);
    } else {
        float nn = squaredLengthOf(n);
        // Dividing by nn is needed because edge and corner normals are not unit vectors.
        along = nn > 0 ? m - n * (dotProduct(m, n) / nn) : zeroVectorA;
    }
    float len = along.length();
    if (len < EPSILON)
        return zeroVectorA;
    Vec3 d = along * (1.0f / len);
    Vec3 projected = d * dotProduct(d, rest);
    // With normal (0,1,0) and rest (1,-1,0), factor 0 gives the plain slide (1,0,0) and factor 1
    // the mirrored bounce (1,1,0).
    return projected + (projected - rest) * factor;
}

int CollisionPlane::sweepSphereBy(float r, const Vec3& start, const Vec3& moveBy, float slideFactor, Vec3* end,
                                  Vec3* slide, float* rest, const Vec3* slideDirection) const
{
    Vec3 m = moveBy;
    if (dotProduct(normal, m) > EPSILON)
        return 0;
    Vec3 e = start + m;
    // Only the end position is tested, so a sphere carried right through the plane counts as a
    // miss; long moves have to be cut into steps beforehand.
    if (fabsf(heightOf(e)) >= r)
        return 0;
    for (int k = 0; k < 3; k++)
        if (edgeHeightOf(k, e) >= r)
            return 0;
    if (fabsf(m.x) < EPSILON && fabsf(m.y) < EPSILON && fabsf(m.z) < EPSILON) {
        // Resting against the plane: push the sphere out along the normal.
        e = start - normal;
        // The root can now be negative: with r 1 and height 0.6, t is (1 - 0.6) / -1 = -0.4, which
        // lifts the centre to height 1.
        m = -normal * r;
    }

    // The first edge that the end lies outside of decides the region, and the position along that
    // edge then chooses between its two corners and the edge itself.
    int edge = -1;
    for (int k = 0; k < 3 && edge < 0; k++)
        if (edgeHeightOf(k, e) > 0)
            edge = k;
    SphereContact contact;
    bool touched;
    bool onFace = edge < 0;
    if (onFace) {
        touched = faceContactBy(*this, r, start, m, &contact);
    } else {
        const Vec3& v = corners[edge];
        const Vec3& w = corners[(edge + 1) % 3];
        const Vec3& dir = edgeDirections[edge];
        if (dotProduct(e - v, dir) < 0)
            touched = cornerContactBy(v, r, start, m, e, &contact);
        else if (dotProduct(e - w, dir) > 0)
            touched = cornerContactBy(w, r, start, m, e, &contact);
        else
            touched = edgeContactBy(v, dir, r, start, m, e, &contact);
    }
    if (!touched)
        return 0;

    // For an ordinary move this is m * (1 - t) with t at most 1; it can point backwards only in
    // the resting case, where e and m are set separately.
    Vec3 left = e - contact.point;
    if (!onFace && dotProduct(left, m) <= 0)
        left = zeroVectorA;
    *rest = left.length();
    *end = contact.point;
    *slide = slideOf(contact.normal, m, left, slideFactor, slideDirection);
    return 1;
}

int CollisionPlane::intersectLineBy(const Vec3& from, const Vec3& to, Vec3* point, float* rest) const
{
    float hf = heightOf(from);
    float ht = heightOf(to);
    // An end exactly on the plane is a miss. Opposite signs also keep the divisor below from being
    // zero, as it equals ht - hf.
    if (hf * ht >= 0)
        return 0;
    Vec3 d = to - from;
    Vec3 p = from + d * (-hf / dotProduct(normal, d));
    for (int k = 0; k < 3; k++)
        if (edgeHeightOf(k, p) >= 0)
            return 0;
    *point = p;
    *rest = (to - p).length();
    return 1;
}

// Outcode bits of a point against a box: closed bounds, so a point on a face
// counts as outside it.
static int outcodeOf(const Vec3& p, const Vec3& lo, const Vec3& hi)
{
    int code = 0;
    if (p.x <= lo.x) code |= 0x1;
    if (p.x >= hi.x) code |= 0x10;
    if (p.y <= lo.y) code |= 0x100;
    if (p.y >= hi.y) code |= 0x1000;
    if (p.z <= lo.z) code |= 0x10000;
    if (p.z >= hi.z) code |= 0x100000;
    return code;
}

static float coordinateOf(const Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Whether the line through an edge (not only the edge) meets a face of the
// box strictly inside the face.
static bool edgeLineMeetsBoxBy(const CollisionPlane& p, const Vec3& lo, const Vec3& hi)
{
    // Odd faces are the upper ones: face 3 has axis 1 and value hi.y, and its hit is checked
    // against the z and x ranges.
    for (int face = 0; face < 6; face++) {
        int axis = face / 2;
        float value = coordinateOf(face % 2 ? hi : lo, axis);
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int k = 0; k < 3; k++) {
            float dir = coordinateOf(p.edgeDirections[k], axis);
            if (dir == 0)
                continue;
            Vec3 q = p.corners[k] + p.edgeDirections[k] * ((value - coordinateOf(p.corners[k], axis)) / dir);
            float qu = coordinateOf(q, u), qv = coordinateOf(q, v);
            if (qu > coordinateOf(lo, u) && qu < coordinateOf(hi, u) && qv > coordinateOf(lo, v) &&
                qv < coordinateOf(hi, v))
                return true;
        }
    }
    return false;
}

int CollisionPlane::overlapBoxBy(const Vec3& boxMin, const Vec3& boxMax, float r) const
{
    Vec3 lo = {boxMin.x - r, boxMin.y - r, boxMin.z - r};
    Vec3 hi = {boxMax.x + r, boxMax.y + r, boxMax.z + r};
    int c0 = outcodeOf(corners[0], lo, hi);
    int c1 = outcodeOf(corners[1], lo, hi);
    int c2 = outcodeOf(corners[2], lo, hi);
    // A shared bit means all three corners lie beyond the same face.
    if (c0 & c1 & c2)
        return 0;
    if (!(c0 | c1 | c2))
        return 1;

    Vec3 box[8];
    int front = 0;
    for (int i = 0; i < 8; i++) {
        box[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        if (heightOf(box[i]) > 0)
            front++;
    }
    // The plane misses the box when all eight corners are on one side; a corner on the plane
    // counts as behind.
    if (front == 0 || front == 8)
        return 0;
    if (edgeLineMeetsBoxBy(*this, lo, hi))
        return 1;
    // A large triangle can cut through the box while its edge lines pass outside; a box corner
    // within all three edge planes reveals it.
    for (int i = 0; i < 8; i++)
        if (edgeHeightOf(0, box[i]) <= 0 && edgeHeightOf(1, box[i]) <= 0 && edgeHeightOf(2, box[i]) <= 0)
            return 1;
    return 0;
}

int intersectSphereBy(const Vec3& start, const Vec3& end, const Vec3& direction, const Vec3& centre, float radius,
                      Vec3* point, float* distance)
{
    float closest = dotProduct(centre - start, direction);
    // A centre level with or behind the start is a miss, even when the start is inside the sphere.
    if (closest <= 0)
        return 0;
    float rr = radius * radius;
    if (dotProduct(centre - end, direction) >= 0 && squaredLengthOf(centre - end) >= rr)
        return 0;
    float q = squaredLengthOf(centre - start) - closest * closest;
    if (q >= rr)
        return 0;
    // Steps back from the closest approach by half the chord: closest 10, radius 5 and q 9 give 10
    // - 4 = 6. A start inside the sphere gives a negative t.
    float t = closest - sqrtf(rr - q);
    *point = start + direction * t;
    *distance = t;
    return 1;
}

void transformVertexBy(Vec3& out, const Matrix4& m, const Vec3& p)
{
    // The result is built in r before out is written, so out may be the same vector as p.
    Vec3 r = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
              m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    out = r;
}

void transformDirectionBy(Vec3& out, const Matrix4& m, const Vec3& v)
{
    Vec3 r = {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
              m[2] * v.x + m[6] * v.y + m[10] * v.z};
    out = r;
}
