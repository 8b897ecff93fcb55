/*
 * Feeds ground into a collision volume as triangles whose corner order decides which way they
 * face; none has an owning unit or shape indexes.
 */
#include "world/collision_ground.h"

void addFloorPlanesBy(CollisionVolume* volume, const Vec3& worldMin, const Vec3& worldMax)
{
    float y = worldMin.y;
    Vec3 p = {worldMin.x, y, worldMin.z};
    Vec3 q = {worldMax.x, y, worldMin.z};
    Vec3 r = {worldMin.x, y, worldMax.z};
    Vec3 s = {worldMax.x, y, worldMax.z};
    volume->addPlaneBy(COLLISION_PLANE_MARKED, p, r, q, nullptr, -1, -1, -1, -1);
    volume->addPlaneBy(COLLISION_PLANE_MARKED, q, r, s, nullptr, -1, -1, -1, -1);
}

void addLayerRowPlanesBy(CollisionVolume* volume, int kind, const Vec3* vertices, int columns, int row)
{
    if (kind != COLLISION_LAYER_FLOOR && kind != COLLISION_LAYER_CEILING)
        return;
    // Row n uses vertex rows n and n + 1: with 4 columns, row 2 has near at vertex 10 and far at
    // 15.
    const Vec3* near = vertices + row * (columns + 1);
    const Vec3* far = near + columns + 1;
    for (int c = 0; c < columns; c++) {
        if (kind == COLLISION_LAYER_FLOOR) {
            volume->addPlaneBy(0, near[c], far[c], near[c + 1], nullptr, -1, -1, -1, -1);
            volume->addPlaneBy(0, near[c + 1], far[c], far[c + 1], nullptr, -1, -1, -1, -1);
        } else {
            // The last two corners trade places against the floor case, which reverses the normal.
            volume->addPlaneBy(0, near[c], near[c + 1], far[c], nullptr, -1, -1, -1, -1);
            volume->addPlaneBy(0, near[c + 1], far[c + 1], far[c], nullptr, -1, -1, -1, -1);
        }
    }
}
