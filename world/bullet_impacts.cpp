// Where a shot ends: the flash and mark on the surface it struck and the
// splash that reaches the actors around it.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/truncation.h"
#include "world/collision_plane.h"
#include "world/collision_volume.h"

static const float SOUND_RANGE = 50000;

// A struck triangle in world space, and for an object's triangle the
// object's matrix with the triangle where the object's model has it.
struct StruckSurface {
    Vec3 normal;
    Vec3 corners[3];
    const Matrix4* modelMatrix;
    Vec3 modelCorners[3];
};

static StruckSurface surfaceOf(const CollisionPlane& plane, const ZoneObject* object)
{
    StruckSurface s = {plane.normal, {plane.corners[0], plane.corners[1], plane.corners[2]}, nullptr, {}};
    if (!object)
        return s;
    // The planes stay where the object was placed; its movement since
    // carries them to where it is now.
    transformDirectionBy(s.normal, object->relativeMatrix, plane.normal);
    s.modelMatrix = &object->motionMatrix;
    for (int i = 0; i < 3; i++) {
        transformVertexBy(s.corners[i], object->relativeMatrix, plane.corners[i]);
        transformVertexBy(s.modelCorners[i], object->inverseWorldMatrix, plane.corners[i]);
    }
    return s;
}

// The object whose planes these are, none for the ground and the floor.
const ZoneObject* Stage::objectOfPlane(const CollisionPlane& plane) const
{
    const CollisionUnit* unit = plane.unit.get();
    if (!unit || unit->id < 0 || unit->id >= objectCount)
        return nullptr;
    return &objectPool[unit->id];
}

// The corners on the surface around the impact, the first direction
// running towards the first corner.
static void surfacePointsBy(float out[6], const StruckSurface& s, const Vec3& at)
{
    Vec3 first = s.corners[0] - at;
    first.normalize();
    Vec3 second = crossProduct(s.normal, first);
    for (int i = 0; i < 3; i++) {
        Vec3 p = s.corners[i] - at;
        out[2 * i] = dotProduct(p, first);
        out[2 * i + 1] = dotProduct(p, second);
    }
}

void Stage::strikePlaneBy(Bullet& bullet, const ActorItemInfo& item)
{
    const CollisionPlane& plane = *bullet.hitPlane;
    const ZoneObject* object = objectOfPlane(plane);
    StruckSurface surface = surfaceOf(plane, object);
    EffectDesc flash = {EFFECT_IMPACT + item.projectileKind, bullet.shooter, bullet.end, surface.normal, nullptr,
                        nullptr, nullptr, item.flashSize};
    addEffectBy(flash);
    if (!(plane.flags & COLLISION_PLANE_MARKED) && polygonDetail) {
        float points[6];
        surfacePointsBy(points, surface, bullet.end);
        EffectDesc mark = flash;
        mark.type = EFFECT_MARK + item.projectileKind;
        mark.surfacePoints = points;
        if (object) {
            mark.matrix = surface.modelMatrix;
            mark.corners = surface.modelCorners;
            mark.scale = 0;
        } else {
            mark.corners = surface.corners;
        }
        addEffectBy(mark);
    }
    if (item.impactSound >= 0)
        playSoundAtBy(item.impactSound, bullet.end, eye, direction, SOUND_RANGE);
    bullet.impact = 1;
}

// Full damage at the centre, half at the edge; the shooter is not spared.
void Stage::splashBy(const Bullet& bullet, const ActorItemInfo& item)
{
    float radius = item.splashRadius;
    for (int j = 0; j < actorCount; j++) {
        Actor& actor = actors[j];
        if (!isDrivenHere(j) || actor.lifeState != ACTOR_ACTIVE || j == bullet.hitActor || actor.invulnerable == 1)
            continue;
        Vec3 away = actor.next.position - bullet.position;
        float d = away.length();
        if (!(d < radius))
            continue;
        float k = 1 - d / radius * 0.5f;
        damageActorBy(bullet.shooter, j, item.damageMode, truncateToInt(item.damage * k), item.projectileKind);
        if (item.knockback > 0) {
            away.normalize();
            actor.knockback = away * (item.knockback * 10 * k);
        }
    }
}
