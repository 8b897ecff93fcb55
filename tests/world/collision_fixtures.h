#pragma once

#include "foundation/math/matrix.h"
#include "foundation/model/shape.h"
#include "tools/writers/shape_writer.h"
#include "world/collision_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

// Volumes with memory of their own and small pools, and the pieces the
// collision tests build their scenes from.

struct TestVolume : CollisionVolume {
    explicit TestVolume(int planes = 4000, int nodes = 40000, int units = 16, int blocks = 4000, int entries = 1000)
    {
        initBy(planes, nodes, units, blocks, entries, nullptr, 0);
    }
};

// Two triangles over the corners in order, facing along (b - a) x (c - b).
inline void addQuadBy(CollisionVolume& volume, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                      int flags = 0)
{
    volume.addPlaneBy(flags, a, b, c, nullptr, -1, -1, -1, -1);
    volume.addPlaneBy(flags, a, c, d, nullptr, -1, -1, -1, -1);
}

// The six inward faces of a closed box room.
inline void addRoomBy(CollisionVolume& volume, const Vec3& lo, const Vec3& hi)
{
    addQuadBy(volume, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}); // floor
    addQuadBy(volume, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}); // ceiling
    addQuadBy(volume, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}); // -x wall
    addQuadBy(volume, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}); // +x wall
    addQuadBy(volume, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}); // -z wall
    addQuadBy(volume, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}); // +z wall
}

inline Matrix4 translationOf(const Vec3& t)
{
    Matrix4 m;
    setIdentityMatrix(m);
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// A shape read back from the shp writer's bytes.
inline void loadShapeBy(Shape& shape, const ShapeSource& source)
{
    std::vector<uint8_t> bytes = encodeShp(source);
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    shape.loadShpFormatFrom(file, nullptr, 0, "TEST.SHP");
    fclose(file);
}
