#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/vector.h"

#include <cstdint>

struct CollisionPlane;

enum {
    BULLET_COUNT = 400,
    BULLET_RING_COUNT = 20, // smoke rings of a missile's trail
    BULLET_RING_POINTS = 4,
    BEAM_POINT_COUNT = 8
};

// Projectile kinds with a look of their own.
enum { PROJECTILE_MISSILE = 3, PROJECTILE_BEAM = 7 };

// One shot in flight: an instant hit, a projectile, a guided missile or a
// beam, as its item says.
struct Bullet {
    int32_t serial;
    int32_t active;
    int32_t item;
    int32_t shooter;
    const Matrix4* muzzleMatrix;

    Vec3 origin;
    Vec3 end; // the aim point, then the hit point
    const CollisionPlane* hitPlane;

    float age;
    float travelTime; // it arrives once `age` exceeds this

    Vec3 previous, position; // this frame's segment
    Vec3 remoteAim;          // the shooter's machine's last report
    int32_t updated;

    Vec3 velocity;
    Vec3 step;
    int32_t hitActor;
    int32_t target; // steered to by a guided shot, -1 none
    float reaimTime;
    Vec3 farAim; // steered to by a guided shot without a target
    int32_t impact;

    // A missile's smoke rings, or a beam's eight corners in the first two
    // rings with its length in the first time.
    Vec3 trailRings[BULLET_RING_COUNT][BULLET_RING_POINTS];
    float trailTimes[BULLET_RING_COUNT];
    int32_t trailCount;
};
