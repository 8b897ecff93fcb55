#pragma once

#include "foundation/math/vector.h"
#include "world/collision_volume.h"

#include <cmath>

// The cell arithmetic shared by building the volume and querying it: a grid
// of cells over a box, axes 0 x, 1 y, 2 z.

inline float axisOf(const Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

struct CellGrid {
    Vec3 origin;
    float size[3];
    int count[3];

    // Held within the grid before it becomes an integer: positions come
    // from peers too, and may be far outside or not finite.
    int indexOf(const Vec3& p, int axis) const
    {
        float i = (axisOf(p, axis) - axisOf(origin, axis)) / size[axis];
        return (int)fminf(fmaxf(i, 0.0f), (float)(count[axis] - 1));
    }
    float boundaryOf(int axis, int i) const { return axisOf(origin, axis) + i * size[axis]; }
};

inline CellGrid cellGridOf(const CollisionVolume& v)
{
    return {v.worldMin, {v.cellSizeX, v.cellSizeY, v.cellSizeZ}, {v.cellsX, v.cellsY, v.cellsZ}};
}
