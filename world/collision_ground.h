#pragma once

#include "foundation/math/vector.h"
#include "world/collision_volume.h"

// The zone's ground in the collision volume: the floor of the world box and
// the cells of the ground layers.

enum { COLLISION_LAYER_FLOOR = 0, COLLISION_LAYER_CEILING = 1 };

// Two triangles facing up over the bottom face of the box.
void addFloorPlanesBy(CollisionVolume* volume, const Vec3& worldMin, const Vec3& worldMax);
// The two triangles of every cell of one row of a layer's vertex grid
// (row-major, columns + 1 vertices per row): a floor layer faces up, a
// ceiling layer down, other kinds add nothing. Every cell counts, drawn or not.
void addLayerRowPlanesBy(CollisionVolume* volume, int kind, const Vec3* vertices, int columns, int row);
