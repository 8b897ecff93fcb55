// The bullet pool: shots fired here and replayed from game messages, their
// flight, guidance, hits on actors and the world, splash and trails.
#include "world/stage.h"

#include "foundation/audio/sound_table.h"
#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/math/matrix_stack.h"
#include "foundation/math/truncation.h"
#include "world/collision_plane.h"
#include "world/slot_pool.h"

#include <cmath>

enum { SOUND_PLAYER_HIT = 11 };

// A replayed shot gets this as its whole flight time; for a shot computed here it is the longest
// flight time accepted.
static const float REPLAYED_TRAVEL_TIME = 10.0f;
static const float FAR_AIM_DISTANCE = 200000;
static const float REAIM_PERIOD = 0.0666667f;
static const float SOUND_RANGE = 50000;

static bool isBulletSlot(int slot)
{
    return slot >= 0 && slot < BULLET_COUNT;
}

// The argument stays untouched, so callers can still use its length after taking the direction.
static Vec3 unitOf(const Vec3& v)
{
    Vec3 u = v;
    u.normalize();
    return u;
}

// Returns the slot used, or -1 when the item or shooter is out of range or no slot was obtained.
// The target is stored unchecked; steerBulletBy checks its range before each use.
int Stage::addBulletBy(int serial, int shooter, int target, const ShotOrder& order, int quiet)
{
    if (order.item < 0 || order.item >= itemInfoCount || shooter < 0 || shooter >= ACTOR_COUNT)
        return -1;
    int slot = takeLowestSlotBy(bullets, BULLET_COUNT, bulletCount, bulletFirstFree);
    if (slot >= 0)
        initBulletBy(slot, serial, shooter, target, order, quiet);
    return slot;
}

// The shooter's weapon entries that name this slot are cleared before the slot is released.
// Otherwise a later shot reusing the slot would be taken for the weapon's old one.
void Stage::removeBulletBy(int slot)
{
    if (!isBulletSlot(slot))
        return;
    Bullet& bullet = bullets[slot];
    if (bullet.shooter >= 0 && bullet.shooter < ACTOR_COUNT)
        for (int32_t& own : actors[bullet.shooter].weaponBullets)
            if (own == slot)
                own = -1;
    releaseSlotBy(bullets, slot, bulletCount, bulletFirstFree);
}

void Stage::resetBullets()
{
    bulletCount = bulletFirstFree = bulletSerial = 0;
    for (Bullet& bullet : bullets)
        bullet.active = 0;
}

// A plane by its index in the volume's pool, as game messages name it;
// none for an index outside the planes in use.
const CollisionPlane* Stage::collisionPlaneBy(int index) const
{
    if (index < 0 || index >= collisionVolume.planePool.used)
        return nullptr;
    return &collisionVolume.planePool.records[index];
}

// The camera's frame around a line of sight: its right and up directions.
// False when the line has no length.
static bool sideDirectionsBy(const Vec3& from, const Vec3& to, Vec3* right, Vec3* up)
{
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!((to - from).length() > 0))
        return false;
    // A line straight up or down is parallel to the y axis, which then cannot serve as the up
    // hint, so the x axis takes its place.
    bool vertical = from.x == to.x && from.z == to.z;
    MatrixStack stack;
    stack.lookAt(from.x, from.y, from.z, to.x, to.y, to.z, vertical ? 1.0f : 0.0f, vertical ? 0.0f : 1.0f, 0);
    Matrix4 frame;
    // The inverse of a view matrix holds the camera's own axes: elements 0 to 2 are its right
    // direction, 4 to 6 its up direction.
    if (!invertMatrixBy(frame, stack.top()))
        return false;
    *right = {frame[0], frame[1], frame[2]};
    *up = {frame[4], frame[5], frame[6]};
    return true;
}

// A missile leaves its shots on a cone of about 8 degrees around the aim.
static Vec3 coneScatterBy(const Vec3& muzzle, const Vec3& d)
{
    // The squares are 0.02 and 0.98, so this vector has unit length, and it leans atan(0.14142 /
    // 0.98995), about 8.1 degrees, off the z axis. The random turn then chooses where on the cone
    // it points.
    Vec3 v = {0, 0.14142f, 0.98995f};
    v.rotateBy(0, drawRandomModulo(3600));
    Vec3 right, up;
    if (!sideDirectionsBy(muzzle, muzzle + d, &right, &up))
        return d;
    return right * v.x + up * v.y + d * v.z;
}

static void playShotSoundBy(int sound, bool player, const Vec3& at, const Vec3& eye, const Vec3& direction)
{
    if (sound < 0)
        return;
    if (player)
        playSoundBy(sound, 100);
    else
        playSoundAtBy(sound, at, eye, direction, SOUND_RANGE);
}

// A shot computed here: scatter, the line to its end and the time to get there.
Vec3 Stage::aimLocalShotBy(Bullet& bullet, const ActorItemInfo& item, const ShotOrder& order)
{
    // With a scatter of 100, a draw of 0 shifts a coordinate by 100 * 0.00002 * -50 = -0.1.
    // Normalizing afterwards keeps range and speed from changing with the scatter.
    Vec3 d = order.direction;
    if (item.scatter > 0) {
        d.x += item.scatter * 0.00002f * (float)(drawRandomModulo(100) - 50);
        d.y += item.scatter * 0.00002f * (float)(drawRandomModulo(100) - 50);
        d.z += item.scatter * 0.00002f * (float)(drawRandomModulo(100) - 50);
        d.normalize();
    }
    if (item.projectileKind == PROJECTILE_MISSILE)
        d = coneScatterBy(order.muzzle, d);
    bullet.end = order.muzzle + d * item.range;
    Vec3 hit;
    // For an unguided shot this is the only test against the world: its end and plane are settled
    // here, and in flight it is tested against actors alone. A guided shot is tested again on its
    // way.
    const CollisionPlane* plane = checkLineBy(order.muzzle, bullet.end, &hit);
    float distance = item.range;
    if (plane) {
        bullet.end = hit;
        bullet.hitPlane = plane;
        distance = (hit - order.muzzle).length();
    }
    float time = item.projectileSpeed > 0 ? distance / item.projectileSpeed : 0;
    // 3000 units at a speed of 1000 take 3 seconds. A time above the limit, or NaN, becomes 0, as
    // for a shot without speed. Such a shot still moves once, because age 0 does not exceed 0, and
    // arrives on a later update.
    bullet.travelTime = time >= 0 && time <= REPLAYED_TRAVEL_TIME ? time : 0;
    return d;
}

// Fills every field the flight reads, since the slot may hold an earlier shot. The order's
// direction has two meanings: a direction for a shot computed here, the aim point for a remote
// one.
void Stage::initBulletBy(int slot, int serial, int shooter, int target, const ShotOrder& order, int quiet)
{
    const ActorItemInfo& item = itemInfos[order.item];
    Bullet& bullet = bullets[slot];
    // A negative serial asks for the next local number; a given one is kept as it is.
    bullet.serial = serial >= 0 ? serial : bulletSerial++;
    bullet.active = 1;
    bullet.item = order.item;
    bullet.shooter = shooter;
    bullet.muzzleMatrix = order.muzzleMatrix;
    bullet.origin = order.muzzle;
    bullet.hitPlane = nullptr;
    Vec3 d;
    if (order.remote == 1) {
        d = unitOf(order.direction - order.muzzle);
        bullet.hitPlane = collisionPlaneBy(order.planeIndex);
        bullet.end = order.direction;
        bullet.travelTime = REPLAYED_TRAVEL_TIME;
    } else {
        d = aimLocalShotBy(bullet, item, order);
    }
    float speed = item.projectileSpeed;
    bullet.age = 0;
    bullet.previous = bullet.position = order.muzzle;
    bullet.remoteAim = bullet.end;
    bullet.updated = 0;
    // Without a speed, the velocity holds the whole way to the end point instead of a rate, and
    // flyLocalBulletBy uses it as the step without multiplying by the frame time.
    bullet.velocity = speed > 0 ? d * speed : bullet.end - order.muzzle;
    bullet.step = {0, 0, 0};
    bullet.hitActor = -1;
    bullet.target = target;
    bullet.reaimTime = 0;
    bullet.impact = 0;
    bullet.trailCount = 0;
    // Every guided shot has a point to steer to, should its target go.
    if (item.homing > 0)
        bullet.farAim = order.muzzle + d * FAR_AIM_DISTANCE;
    // Quiet drops only the muzzle flash and the sound; the bullet is complete by now.
    if (quiet)
        return;
    EffectDesc flash = {EFFECT_MUZZLE + item.projectileKind, shooter, order.muzzle, {0, 0, 0}, order.muzzleMatrix,
                        nullptr, nullptr, item.flashSize};
    addEffectBy(flash);
    playShotSoundBy(item.fireSound, shooter == playerActor, order.muzzle, eye, direction);
}

void Stage::updateBullets(float dt)
{
    if (frozen())
        return;
    for (int slot = 0; slot < bulletCount; slot++)
        if (bullets[slot].active)
            updateBulletBy(slot, dt);
}

// True for the player's own actor and for others this machine controls. It decides both who
// computes a shot's flight and who applies damage to a victim, so the range test must come before
// the array access.
bool Stage::isDrivenHere(int slot) const
{
    return slot >= 0 && slot < ACTOR_COUNT && actors[slot].inUse && actors[slot].controller == playerActor;
}

// Last frame's hit on an actor: damage where the victim is driven, the
// spark, the sound and the push. Once per bullet, however long the
// shooter's machine keeps reporting the hit.
void Stage::applyBulletHitBy(Bullet& bullet, const ActorItemInfo& item)
{
    // The caller has checked that the index lies within the actors.
    Actor& victim = actors[bullet.hitActor];
    if (isDrivenHere(bullet.hitActor) && victim.lifeState == ACTOR_ACTIVE)
        damageActorBy(bullet.shooter, bullet.hitActor, item.damageMode, item.damage, item.projectileKind);
    // This points from the victim towards the shot, so the push below needs the minus sign to
    // drive the victim away: a knockback of 5 gives a push of length 50.
    Vec3 u = unitOf(bullet.position - victim.next.position);
    EffectDesc impact = {EFFECT_IMPACT + item.projectileKind, bullet.shooter, bullet.end, u, nullptr, nullptr,
                         nullptr, item.flashSize};
    addEffectBy(impact);
    impact.type = EFFECT_HIT_SPARK;
    impact.scale = 0;
    addEffectBy(impact);
    if (item.impactSound >= 0)
        playSoundAtBy(item.impactSound, bullet.position, eye, direction, SOUND_RANGE);
    if (bullet.shooter == playerActor)
        playSoundBy(SOUND_PLAYER_HIT, 100);
    if (item.knockback > 0)
        victim.knockback = u * (-item.knockback * 10);
    // Besides blocking a second hit, this lets updateBulletBy apply the splash when the shot ends.
    bullet.impact = 1;
}

// A guided shot turns towards its goal by at most its turn per re-aim.
void Stage::steerBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt)
{
    // The timer starts at 0, so the first frame aims at once. After that the heading changes about
    // 15 times a second, and the velocity stays as it is in between.
    bullet.reaimTime -= dt;
    if (bullet.reaimTime > 0)
        return;
    float speed = item.projectileSpeed, turn = item.homing;
    if (item.projectileKind == PROJECTILE_MISSILE) {
        // The missile starts at 1.1 times its speed, drops to 0.1 at 0.25 seconds, is back at 1.1
        // at 0.5 seconds and keeps accelerating. Its turn shrinks meanwhile, to an eighth after
        // one second.
        float a = bullet.age * 4 - 1, b = bullet.age + 1;
        speed = (a * a * a * a + 0.1f) * item.projectileSpeed;
        turn = item.homing / (b * b * b);
    }
    bool tracked = bullet.target >= 0 && bullet.target < ACTOR_COUNT && actors[bullet.target].inUse;
    Vec3 goal = tracked ? actors[bullet.target].next.position : bullet.farAim;
    Vec3 g = unitOf(goal - bullet.previous);
    Vec3 f = unitOf(bullet.velocity);
    int whole = truncateToInt(turn);
    // Angles are in tenths of a degree, and a smaller cosine means a wider angle. With a turn of
    // 30, a goal more than 3 degrees off gets a 3 degree rotation towards it; a nearer one is
    // taken directly, so the shot does not swing past it.
    if (dotProduct(g, f) < cosTable[wrapAngle(whole)]) {
        Vec3 axis = crossProduct(f, g);
        // With the goal exactly behind, the cross product is zero and gives no axis, so the
        // heading is kept.
        if (axis.length() > 0) {
            axis.normalize();
            Matrix4 rotation;
            getMatrixFromRotation(rotation, {turn * 0.0017453293f, axis.x, axis.y, axis.z});
            transformDirectionBy(f, rotation, f);
        }
    } else {
        f = g;
    }
    bullet.velocity = f * speed;
    bullet.reaimTime = REAIM_PERIOD;
}

// The nearest actor along this frame's segment takes the hit.
bool Stage::findBulletHitBy(Bullet& bullet, const ActorItemInfo& item)
{
    Vec3 along = bullet.position - bullet.previous;
    if (!(along.length() > 0))
        return false;
    Vec3 d = unitOf(along);
    const Vec3 &a = bullet.previous, &b = bullet.position;
    Vec3 low = {fminf(a.x, b.x), fminf(a.y, b.y), fminf(a.z, b.z)};
    Vec3 high = {fmaxf(a.x, b.x), fmaxf(a.y, b.y), fmaxf(a.z, b.z)};
    float nearest = 0;
    int hit = -1;
    Vec3 point = {};
    for (int j = 0; j < actorCount; j++) {
        const Actor& actor = actors[j];
        if (!actor.inUse || actor.lifeState != ACTOR_ACTIVE || j == bullet.shooter || actor.hidden)
            continue;
        // Most machines lie nowhere near the segment's box.
        const Vec3& c = actor.next.position;
        // The flash size doubles as the shot's own radius: with 10 and an actor radius of 50,
        // passing within 60 of the centre is a hit.
        float r = item.flashSize + actor.radius;
        if (c.x + r < low.x || c.x - r > high.x || c.y + r < low.y || c.y - r > high.y || c.z + r < low.z ||
            c.z - r > high.z)
            continue;
        Vec3 p;
        float distance;
        if (intersectSphereBy(a, b, d, c, r, &p, &distance) &&
            (hit < 0 || distance < nearest)) {
            hit = j;
            nearest = distance;
            point = p;
        }
    }
    if (hit < 0)
        return false;
    // The segment is cut short at the hit, and the plane is dropped so the shot does not also mark
    // a wall. With the travel time set to the current age, the next update, once the age has
    // grown, applies the hit and removes the shot.
    bullet.hitActor = hit;
    bullet.position = bullet.end = point;
    bullet.hitPlane = nullptr;
    bullet.travelTime = bullet.age;
    return true;
}

// A shot of this machine: guidance, the step, actors and, for guided shots
// that may stray from their line, the world.
void Stage::flyLocalBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt)
{
    bool guided = item.homing > 0;
    if (guided && item.projectileSpeed > 0)
        steerBulletBy(bullet, item, dt);
    // An instant shot covers its whole line in one frame, so the actor test below sees all of it.
    if (item.projectileSpeed <= 0) {
        bullet.step = bullet.velocity;
        bullet.position = bullet.end;
    } else {
        bullet.step = bullet.velocity * dt;
        bullet.position = bullet.previous + bullet.step;
        // The last step lands on the end point instead of passing it: at age 0.99 with a frame of
        // 0.02, 1.01 exceeds a travel time of 1. Guided shots are left out because they may have
        // turned away from that point.
        if (!guided && bullet.age + dt > bullet.travelTime)
            bullet.position = bullet.end;
    }
    if (!findBulletHitBy(bullet, item) && guided) {
        Vec3 hit;
        if (const CollisionPlane* plane = checkLineBy(bullet.previous, bullet.position, &hit)) {
            bullet.hitPlane = plane;
            bullet.end = hit;
            // The plane lies within this frame's step, so the arrival is at most one frame ahead:
            // 30 units at a speed of 1500 add 0.02 seconds.
            bullet.travelTime = bullet.age + (hit - bullet.previous).length() / bullet.velocity.length();
        }
    }
    bullet.updated = 1;
}

void Stage::addTrailBy(const Bullet& bullet, const ActorItemInfo& item, const Vec3& to)
{
    EffectDesc trail = {EFFECT_TRAIL + item.projectileKind, bullet.shooter, bullet.previous, to, nullptr, nullptr,
                        nullptr, item.flashSize};
    addEffectBy(trail);
}

// Smoke ring of a missile: a square around the segment's start, and the
// trail's head gathered at its end.
static void addSmokeRingBy(Bullet& bullet, float size)
{
    Vec3 right, up;
    if (!sideDirectionsBy(bullet.previous, bullet.position, &right, &up))
        return;
    // The head written by the last call sits at this index, so the new ring replaces it. With a
    // count of 19, the ring goes to entry 19 and the head to entry 0, over the oldest ring.
    Vec3* ring = bullet.trailRings[bullet.trailCount % BULLET_RING_COUNT];
    ring[0] = bullet.previous + right * size;
    ring[1] = bullet.previous + up * size;
    ring[2] = bullet.previous - right * size;
    ring[3] = bullet.previous - up * size;
    bullet.trailTimes[bullet.trailCount % BULLET_RING_COUNT] = bullet.age;
    bullet.trailCount++;
    Vec3* head = bullet.trailRings[bullet.trailCount % BULLET_RING_COUNT];
    for (int k = 0; k < BULLET_RING_POINTS; k++)
        head[k] = bullet.position;
    bullet.trailTimes[bullet.trailCount % BULLET_RING_COUNT] = bullet.age;
}

// The beam's fins: four offsets at each end of the segment, its length in
// the first time (0: nothing to draw).
static void buildBeamBy(Bullet& bullet, float size)
{
    Vec3 right, up;
    // Cleared first, so that a segment without length leaves no beam from an earlier frame.
    bullet.trailTimes[0] = 0;
    if (!sideDirectionsBy(bullet.previous, bullet.position, &right, &up))
        return;
    const Vec3 offsets[BULLET_RING_POINTS] = {up * size, -(up * size), right * size, -(right * size)};
    for (int k = 0; k < BULLET_RING_POINTS; k++) {
        bullet.trailRings[0][k] = bullet.previous + offsets[k];
        bullet.trailRings[1][k] = bullet.position + offsets[k];
    }
    bullet.trailTimes[0] = (bullet.position - bullet.previous).length();
}

// A shot driven here is computed. A remote one jumps to a newly reported point, or else repeats
// its last step, which is zero until the first report.
void Stage::moveBulletBy(Bullet& bullet, const ActorItemInfo& item, float dt)
{
    bullet.previous = bullet.position;
    if (isDrivenHere(bullet.shooter)) {
        flyLocalBulletBy(bullet, item, dt);
    } else if (bullet.updated == 1) {
        bullet.position = bullet.remoteAim;
        bullet.step = bullet.position - bullet.previous;
    } else {
        bullet.position = bullet.previous + bullet.step;
    }
    // Frames that only repeat a step leave no trail. The flag is cleared below, so one report
    // counts for one frame.
    if (bullet.updated == 1) {
        if (item.projectileKind == PROJECTILE_MISSILE)
            addSmokeRingBy(bullet, item.flashSize);
        else if (item.projectileKind == PROJECTILE_BEAM)
            buildBeamBy(bullet, item.flashSize);
        else
            addTrailBy(bullet, item, bullet.position);
    }
    // The age grows only after the move, because the flight code compares and sets travel times
    // from the age at the start of the frame.
    bullet.age += dt;
    bullet.updated = 0;
}

// The order matters: a hit on an actor and a strike on a plane both set the impact flag, which the
// splash then reads. A shot that ends without either disappears without a splash.
void Stage::updateBulletBy(int slot, float dt)
{
    Bullet& bullet = bullets[slot];
    const ActorItemInfo& item = itemInfos[bullet.item];
    if (bullet.hitActor >= 0 && bullet.hitActor < ACTOR_COUNT && !bullet.impact)
        applyBulletHitBy(bullet, item);
    if (bullet.age <= bullet.travelTime) {
        moveBulletBy(bullet, item, dt);
        return;
    }
    // A remote shot is brought to its last reported point, so its trail and splash end there.
    if (!isDrivenHere(bullet.shooter)) {
        bullet.position = bullet.remoteAim;
        bullet.step = bullet.position - bullet.previous;
        addTrailBy(bullet, item, bullet.remoteAim);
    }
    if (bullet.hitPlane)
        strikePlaneBy(bullet, item);
    if (bullet.impact && item.splashRadius > 0)
        splashBy(bullet, item);
    removeBulletBy(slot);
}
