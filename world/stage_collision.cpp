/*
 * Fills the zone's collision grid with planes and answers sphere moves and line checks against it.
 * The fill takes the background floor first, then the ground layers row by row, then the active
 * objects, each of which keeps the unit the grid returns for it. Both queries follow one path: a
 * box test picks the moving objects within reach, these are gathered in the shared
 * collisionCandidates array, and the grid gets the array together with the query. The next query
 * writes over that array, so its entries are good only for the call that gathered them.
 */
#include "world/stage.h"

#include "foundation/model/shape.h"
#include "world/collision_candidates.h"
#include "world/collision_ground.h"

// Before each zone: an empty 1 x 1 x 1 grid, so queries find nothing until
// the zone's planes are in.
void Stage::resetCollisionVolume()
{
    collisionVolume.setBy(worldMin, worldMax, 1, 1, 1, 0, 0, 0);
}

// Needs worldMin, worldMax, the ground layers and the objects of the zone in place, since it reads
// them all.
void Stage::initCollisionVolumeBy(float cellZ, float cellX, float cellY, float inflateRadius, int maxPlanes,
                                  int recursionLimit)
{
    reportProgressBy(0, 0, "init. collision volume");
    Vec3 extent = worldMax - worldMin;
    // The cell counts are cut to whole numbers: an extent of 1050 with a cell size of 100 asks for
    // 10 cells, not 10.5.
    collisionVolume.setBy(worldMin, worldMax, (int)(extent.z / cellZ), (int)(extent.x / cellX),
                          (int)(extent.y / cellY), inflateRadius, maxPlanes, recursionLimit);

    reportProgressBy(0, 0, "add floor planes");
    if (floorBackgroundKind != 0)
        addFloorPlanesBy(&collisionVolume, worldMin, worldMax);

    for (int i = 0; i < groundLayerCount; i++) {
        const GroundLayer& layer = groundLayers[i];
        if (layer.kind != COLLISION_LAYER_FLOOR && layer.kind != COLLISION_LAYER_CEILING)
            continue;
        if (!layer.vertices)
            continue;
        const char* text = layer.kind == COLLISION_LAYER_FLOOR ? "add layer floor type planes row %d"
                                                               : "add layer ceiling type planes row %d";
        for (int row = 0; row < layer.rows; row++) {
            reportProgressBy(0, row, text, row);
            addLayerRowPlanesBy(&collisionVolume, layer.kind, layer.vertices, layer.columns, row);
        }
    }

    for (int slot = 0; slot < objectCount; slot++) {
        ZoneObject& object = objectPool[slot];
        if (!object.active || (object.flags & OBJECT_NO_COLLISION))
            continue;
        if (slot % 2 == 0)
            reportProgressBy(0, slot, "add object %d planes", slot);
        // The slot number goes in with the planes, and the unit that comes back is what
        // isCandidate later asks for: an object skipped above has none and is never tested as a
        // moving one.
        object.unit = collisionVolume.addShapePlanesBy(slot, object.shape, &object.motionMatrix);
    }
}

// The moving objects one query may reach are tested in their own frame; the
// static grid ignores their planes while they move.
static bool isCandidate(const ZoneObject& object)
{
    return object.active && object.moving && object.unit && object.shape && object.unit->nodes.get();
}

int Stage::moveSphereBy(float radius, const Vec3& start, const Vec3& move, float step, float factor, Vec3* end,
                        Vec3* slide, const Vec3* slideDirection)
{
    Vec3 clamped = move;
    clampMoveIntoBoxBy(&clamped, start, moveMin, moveMax);
    // Measured from the clamped move, not the wished one: radius 50 and a clamped length of 200
    // give 250, the farthest the sphere's surface can get from its start.
    float margin = radius + clamped.length();
    int count = 0;
    for (int slot = 0; slot < objectCount; slot++) {
        const ZoneObject& object = objectPool[slot];
        if (!isCandidate(object))
            continue;
        if (reachesShapeBoxBy(object.inverseMotionMatrix, object.shape->boxMin, object.shape->boxMax, start,
                              margin))
            count = appendCandidateBy(collisionCandidates, count, COLLISION_CANDIDATE_COUNT, object.unit,
                                      &object.relativeMatrix, &object.inverseRelativeMatrix);
    }
    return collisionVolume.moveSphereBy(radius, start, clamped, step, factor, end, slide, slideDirection,
                                        collisionCandidates, count);
}

CollisionPlane* Stage::checkLineBy(const Vec3& from, const Vec3& to, Vec3* hit)
{
    int count = 0;
    for (int slot = 0; slot < objectCount; slot++) {
        const ZoneObject& object = objectPool[slot];
        if (!isCandidate(object))
            continue;
        // The line needs no margin, only its two ends.
        if (crossesShapeBoxBy(object.inverseMotionMatrix, object.shape->boxMin, object.shape->boxMax, from, to))
            count = appendCandidateBy(collisionCandidates, count, COLLISION_CANDIDATE_COUNT, object.unit,
                                      &object.relativeMatrix, &object.inverseRelativeMatrix);
    }
    return collisionVolume.intersectLineBy(from, to, hit, collisionCandidates, count);
}
