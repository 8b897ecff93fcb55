/*
 * Gives CollisionVolume definitions with no effect: setup and release leave the object unchanged,
 * adding planes or shapes yields null, and both queries report no contact.
 */
#include "world/collision_volume.h"

CollisionVolume::~CollisionVolume() {}

void CollisionVolume::initBy(int, int, int, int, int, void*, int) {}

void CollisionVolume::free() {}

void CollisionVolume::setBy(const Vec3&, const Vec3&, int, int, int, float, int, int) {}

CollisionPlane* CollisionVolume::addPlaneBy(int, const Vec3&, const Vec3&, const Vec3&, CollisionUnit*, int, int, int,
                                            int)
{
    return nullptr;
}

CollisionUnit* CollisionVolume::addShapePlanesBy(int, const Shape*, const Matrix4*)
{
    return nullptr;
}

// Neither end nor slide is written, so after the call they hold whatever the caller put there.
int CollisionVolume::moveSphereBy(float, const Vec3&, const Vec3&, float, float, Vec3*, Vec3*, const Vec3*,
                                  const CollisionCandidate*, int)
{
    return 0;
}

CollisionPlane* CollisionVolume::intersectLineBy(const Vec3&, const Vec3&, Vec3*, const CollisionCandidate*, int)
{
    return nullptr;
}
