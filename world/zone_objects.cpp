// The placed objects of a zone: the pool, their matrices and shading, the
// animation runs of doors and lifts, the glows, and their drawing.
#include "world/stage.h"

#include "foundation/model/shape_shading.h"
#include "foundation/model/skeleton.h"
#include "foundation/math/truncation.h"
#include "foundation/platform/data_path.h"
#include "foundation/render/view_volume.h"
#include "world/collision_plane.h"

#include <cmath>
#include <cstring>

enum { PLAY_ONCE = 1, PLAY_LOOPED = 2, PLAY_ONCE_AND_BACK = 3 };

static const float FAR_AWAY = 3.4028235e38f;

void Stage::resetObjects()
{
    objectShadingColorUsed = 0;
    objectCount = objectFirstFree = 0;
    for (ZoneObject& object : objectPool)
        object.active = 0;
}

int Stage::addObjectBy(const ObjectInfo& info)
{
    if (objectFirstFree >= OBJECT_POOL_SIZE) {
        stageErrorReporter.reportMessageBy("objectPool overflow(%d/%d)-addObjectBy()", objectFirstFree + 1,
                                           OBJECT_POOL_SIZE);
        return -1;
    }
    int slot = objectFirstFree;
    initObjectBy(slot, info);
    if (slot == objectCount)
        objectCount++;
    objectFirstFree = slot + 1;
    while (objectFirstFree < objectCount && objectPool[objectFirstFree].active)
        objectFirstFree++;
    return slot;
}

// Takes `count` colours from the shading heap for an object.
static PackedColor* takeShadingColors(Stage& stage, int slot, int count)
{
    if (stage.objectShadingColorUsed + count > OBJECT_SHADING_HEAP_SIZE)
        stageErrorReporter.reportTerminationBy(
            "object(%d) objectShapeElementShadingColorHeap overflow(%d/%d) - initObjectBy()", slot,
            stage.objectShadingColorUsed + count, OBJECT_SHADING_HEAP_SIZE);
    PackedColor* colors = stage.objectShapeElementShadingColorHeap + stage.objectShadingColorUsed;
    stage.objectShadingColorUsed += count;
    return colors;
}

// Where the object is now, from its placement and its pose.
static void placeObject(ZoneObject& object)
{
    multiplyMatrixBy(object.motionMatrix, object.worldMatrix, object.animationMatrix);
    if (!invertMatrixBy(object.inverseMotionMatrix, object.motionMatrix))
        setIdentityMatrix(object.inverseMotionMatrix);
    multiplyMatrixBy(object.relativeMatrix, object.motionMatrix, object.inverseWorldMatrix);
    if (!invertMatrixBy(object.inverseRelativeMatrix, object.relativeMatrix))
        setIdentityMatrix(object.inverseRelativeMatrix);
    if (object.shape)
        transformVertexBy(object.centre, object.motionMatrix, object.shape->center);
    else
        object.centre = object.position;
}

void Stage::shadeObjectBy(ZoneObject& object)
{
    if (object.shape)
        computeShapeShadingColorsBy(object.baseColors, SHADING_SET, object.shape, &groundLight,
                                    &object.inverseMotionMatrix);
}

// An animation of the zone by name: "<stage directory>/<zone>/<name>". A
// name that is no safe name part, or a path too long for an object to keep,
// is refused (the path stays empty).
bool Stage::animationPathBy(char path[OBJECT_ANIMATION_PATH_SIZE], const char* name) const
{
    path[0] = 0;
    if (!isSafeNamePart(name))
        return false;
    char whole[OBJECT_ANIMATION_PATH_SIZE];
    int length = snprintf(whole, sizeof(whole), "%s/%s/%s", directories[STAGE_DIRECTORY], zoneName, name);
    if (length < 0 || length >= OBJECT_ANIMATION_PATH_SIZE)
        return false;
    memcpy(path, whole, (size_t)length + 1);
    return true;
}

void Stage::initObjectBy(int slot, const ObjectInfo& info)
{
    ZoneObject& object = objectPool[slot];
    object = ZoneObject{};
    object.active = 1;
    object.flags = info.flags;
    object.range = info.range;
    object.period = info.period;
    if (info.animation[0])
        animationPathBy(object.animationPath, info.animation);
    object.position = info.position;
    object.rotation = info.rotation;
    Matrix4 rotation;
    getMatrixFromQuaternion(rotation, info.rotation);
    setIdentityMatrix(object.worldMatrix);
    object.worldMatrix[12] = info.position.x;
    object.worldMatrix[13] = info.position.y;
    object.worldMatrix[14] = info.position.z;
    multiplyMatrixBy(object.worldMatrix, object.worldMatrix, rotation);
    if (!invertMatrixBy(object.inverseWorldMatrix, object.worldMatrix))
        setIdentityMatrix(object.inverseWorldMatrix);
    setIdentityMatrix(object.animationMatrix);
    object.shape = objectShapes.getShapePtrBy(info.name);
    placeObject(object);
    int vertexCount = object.shape ? object.shape->vertexCount : 0;
    object.baseColors = takeShadingColors(*this, slot, vertexCount);
    object.litColors = takeShadingColors(*this, slot, vertexCount);
    object.glowSize = info.glowSize;
    object.glowColor = info.glowColor;
    if (!objectShadingColorLoaded)
        shadeObjectBy(object);
}

// A cache made for other objects than the zone now holds would colour them
// with another zone's light: it is dropped and the colours computed.
void Stage::checkShadingCache()
{
    if (!objectShadingColorLoaded || objectShadingCacheCount == objectShadingColorUsed)
        return;
    objectShadingColorLoaded = 0;
    for (int slot = 0; slot < objectCount; slot++)
        shadeObjectBy(objectPool[slot]);
}

void Stage::setObjectAnimationBy(int slot, const char* path, float period, int mode)
{
    ZoneObject& object = objectPool[slot];
    if (!path || !path[0] || mode == 0) {
        object.animationSpeed = 0;
        return;
    }
    object.skeleton = objectSkeletons.getSkeletonPtrBy(path);
    if (object.unit)
        object.unit->disablePlanes();
    object.moving = 1;
    object.animationSpeed = fabsf(period) > 1e-8f ? 1 / period : period < 0 ? -1.0f : 1.0f;
    object.playMode = mode;
}

// The planes of a moving object are out of the static grid, and a shown
// object that moves is found through its motion: enabling them here would
// leave a solid copy at its placement.
void Stage::showObjectBy(int slot)
{
    objectPool[slot].active = 1;
}

void Stage::hideObjectBy(int slot)
{
    ZoneObject& object = objectPool[slot];
    if (!object.active)
        return;
    object.active = 0;
    if (object.moving && object.unit)
        object.unit->disablePlanes();
}

// The end of a run that brings the object back to rest: solid in the grid
// again.
static void comeToRest(ZoneObject& object)
{
    object.animationTime = 0;
    object.animationSpeed = 0;
    if (object.unit)
        object.unit->enablePlanes();
    object.moving = 0;
}

static void advanceAnimationBy(ZoneObject& object, float clock, float dt)
{
    float previous = object.animationTime;
    object.animationTime += object.animationSpeed * dt;
    if (object.playMode == PLAY_ONCE) {
        if (object.animationTime < 0) {
            comeToRest(object);
        } else if (object.animationTime > 1) {
            object.animationTime = 1;
            object.animationSpeed = 0;
        }
    } else if (object.playMode == PLAY_LOOPED) {
        // The phase of the mission clock in whole milliseconds; a period
        // that rounds to no step keeps the pose.
        int step = truncateToInt(1000 / object.animationSpeed);
        if (step > 0)
            object.animationTime = (float)(truncateToInt(clock * 1000) % step) * 0.001f * object.animationSpeed;
        else
            object.animationTime = previous;
    } else if (object.playMode == PLAY_ONCE_AND_BACK) {
        if (object.animationTime < 0 || object.animationTime > 1)
            comeToRest(object);
    }
    object.matrixDirty = 1;
}

void Stage::addObjectGlowBy(const ZoneObject& object)
{
    EffectDesc glow = {};
    glow.type = 4;
    glow.variant = (int)(object.visibility * 255);
    glow.position = object.position;
    glow.second.x = object.glowSize;
    memcpy(&glow.second.y, &object.glowColor, sizeof(float));
    addEffectBy(glow);
}

// The smallest squared distance from the point to a machine in play.
static float nearestMachineBy(const Stage& stage, const Vec3& point)
{
    float nearest = FAR_AWAY;
    for (int slot = 0; slot < stage.actorCount; slot++) {
        const Actor& actor = stage.actors[slot];
        if (actor.lifeState != ACTOR_ACTIVE)
            continue;
        Vec3 d = actor.current.position - point;
        nearest = fminf(nearest, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return nearest;
}

// Doors open when a machine comes within range, gates after waiting on
// their timer. Only an opening run of exactly one second still under way
// closes again (when no machine is near, or for a gate at once); any other
// door that has opened stays open.
void Stage::operateDoorBy(int slot, float dt)
{
    ZoneObject& object = objectPool[slot];
    float opening = (float)object.period * 0.001f;
    if (object.flags & OBJECT_OPENS_NEAR) {
        float r = (float)object.range * 100;
        float d2 = nearestMachineBy(*this, object.position);
        if (object.animationSpeed == 0 && r * r > d2)
            setObjectAnimationBy(slot, object.animationPath, opening, PLAY_ONCE);
        else if (object.animationSpeed == 1.0f && r * r < d2)
            setObjectAnimationBy(slot, object.animationPath, -opening, PLAY_ONCE);
    } else if (object.flags & OBJECT_OPENS_TIMED) {
        if (object.animationSpeed == 0) {
            if ((float)object.range * 100 > object.waitTime) {
                object.waitTime += dt;
            } else {
                object.waitTime = 0;
                setObjectAnimationBy(slot, object.animationPath, opening, PLAY_ONCE);
            }
        } else if (object.animationSpeed == 1.0f) {
            setObjectAnimationBy(slot, object.animationPath, -opening, PLAY_ONCE);
        }
    }
}

void Stage::processObjectBy(int slot, float dt)
{
    ZoneObject& object = objectPool[slot];
    if (object.animationSpeed != 0)
        advanceAnimationBy(object, (float)missionClock + missionClockFraction, dt);
    bool lit = !(object.flags & OBJECT_UNLIT_HIDDEN);
    if (object.matrixDirty) {
        setIdentityMatrix(object.animationMatrix);
        if (object.skeleton)
            object.skeleton->getNodeMatrixBy(object.animationMatrix, 0, object.animationTime);
        placeObject(object);
        if (lit)
            shadeObjectBy(object);
        object.matrixDirty = 0;
    }
    if (lit && object.shape) {
        memcpy(object.litColors, object.baseColors, sizeof(PackedColor) * object.shape->vertexCount);
        computeShapeShadingColorsBy(object.litColors, SHADING_ADD, object.shape, &dynamicLight,
                                    &object.inverseMotionMatrix);
    }
    if ((object.flags & OBJECT_GLOW) && polygonDetail == 1) {
        fadeObjectGlowBy(object, dt);
        if (object.visibility > 0)
            addObjectGlowBy(object);
    }
    operateDoorBy(slot, dt);
}

void Stage::processObjectsBy(float dt)
{
    if (frozen())
        return;
    for (int slot = 0; slot < objectCount; slot++)
        if (objectPool[slot].active)
            processObjectBy(slot, dt);
}

void Stage::renderObjectBy(int slot, ViewVolume* viewVolume)
{
    const ZoneObject& object = objectPool[slot];
    if ((object.flags & OBJECT_UNLIT_HIDDEN) || !object.shape)
        return;
    float reach = object.shape->radius + renderingDistance;
    Vec3 d = object.centre - eye;
    if (fabsf(d.x) > reach || fabsf(d.y) > reach || fabsf(d.z) > reach)
        return;
    viewVolume->addShapeBy(object.shape, object.litColors, &object.motionMatrix, nullptr, nullptr, 1);
}

void Stage::renderObjectsBy(ViewVolume* viewVolume)
{
    for (int slot = 0; slot < objectCount; slot++)
        if (objectPool[slot].active)
            renderObjectBy(slot, viewVolume);
}
