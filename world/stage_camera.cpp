// The camera and the per-frame screen data derived from it.
#include "world/stage.h"

#include "foundation/math/angle.h"
#include "foundation/math/math_table.h"
#include "foundation/math/matrix_stack.h"
#include "foundation/math/truncation.h"
#include "foundation/render/view_volume.h"

// Stores the camera, builds the view, projection and combined matrices from it, and then runs two
// passes over the stage in the same call. The first fades glowing objects and is skipped while
// frozen() holds; the second projects the actors in use onto the screen and times the player's
// lock-on. Both passes read the eye and the matrices from the stage, so these must be set first.
void Stage::setCameraBy(const Vec3& newEye, const Vec3& newDirection, const Vec3& newUp, float fov, int width,
                        int height, float nearDistance, float farDistance, float dt)
{
    eye = newEye;
    direction = newDirection;
    up = newUp;

    MatrixStack stack;
    Vec3 centre = eye + direction;
    stack.lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    modelView = stack.top();
    fieldOfView = fov;
    viewportWidth = width;
    viewportHeight = height;
    nearPlane = nearDistance;
    farPlane = farDistance;
    // The stack still holds the view matrix, which must not be multiplied into the projection.
    stack.loadIdentity();
    stack.perspective(fov, (float)width / (float)height, nearDistance, farDistance);
    projection = stack.top();
    multiplyMatrixBy(viewProjection, projection, modelView);

    if (!frozen())
        updateObjectVisibilityBy(dt);
    updateActorScreenDataBy(dt);
}

static bool insideClipVolume(const float clip[4])
{
    float w = clip[3];
    // The strict comparisons also reject points behind the eye: with w at or below 0, nothing lies
    // between -w and w, and no division by w is needed.
    return -w < clip[0] && clip[0] < w && -w < clip[1] && clip[1] < w && -w < clip[2] && clip[2] < w;
}

// Glowing objects fade in while the eye sees them and out while it does not.
void Stage::fadeObjectGlowBy(ZoneObject& object, float dt)
{
    transformPointBy(object.clipPosition, viewProjection, object.position);
    if (insideClipVolume(object.clipPosition) && !checkLineBy(eye, object.position, nullptr)) {
        // With dt in seconds, a full fade takes a quarter of a second: 0.1 adds 0.4.
        object.visibility += dt * 4;
        if (object.visibility > 1)
            object.visibility = 1;
    } else {
        object.visibility -= dt * 4;
        if (object.visibility < 0)
            object.visibility = 0;
    }
}

void Stage::updateObjectVisibilityBy(float dt)
{
    for (int slot = 0; slot < objectCount; slot++) {
        ZoneObject& object = objectPool[slot];
        if (object.active && (object.flags & OBJECT_GLOW))
            fadeObjectGlowBy(object, dt);
    }
}

static const float MARKER_SHOW_TIME = 3.0f;

// A point of eye space on the screen: x and y in pixels from the top left,
// then its eye depth.
static void screenPointOf(float out[3], const Matrix4& projection, const Vec3& e, int width, int height)
{
    float clip[4];
    transformPointBy(clip, projection, e);
    // At width 640, a clip x of 0 lands on 320. The y term is flipped because clip y grows upwards
    // and screen y downwards.
    out[0] = (clip[0] / clip[3] + 1) * width / 2;
    out[1] = (1 - clip[1] / clip[3]) * height / 2;
    out[2] = e.z;
}

// Whether the player's machine could lock onto something within its cone.
static bool playerCanLockBy(const Stage& stage, float viewCosine)
{
    if (stage.playerActor < 0 || stage.playerActor >= ACTOR_COUNT || !stage.actors[stage.playerActor].inUse)
        return false;
    const Actor& player = stage.actors[stage.playerActor];
    if (player.currentItem < 0 || player.currentItem >= stage.itemInfoCount ||
        stage.itemInfos[player.currentItem].lockFactor <= 0)
        return false;
    // A cosine falls as its angle grows, so a larger viewCosine means a target nearer the centre
    // of the view, inside the lock angle.
    return viewCosine > cosTable[wrapAngle(truncateToInt(player.stats.lockAngle))];
}

void Stage::placeMarkerBy(Actor& actor, const Vec3& e, float dt)
{
    float r = actor.radius;
    screenPointOf(actor.markerCorners, projection, e + Vec3{-r, r, 0}, viewportWidth, viewportHeight);
    screenPointOf(actor.markerCorners + 3, projection, e + Vec3{r, -r, 0}, viewportWidth, viewportHeight);
    // Eye space looks along -z, so e = (0, 0, -10) gives 1 and (6, 0, -8) gives 0.8.
    actor.viewCosine = -e.z / e.length();
    if (playerCanLockBy(*this, actor.viewCosine))
        actor.lockOnTime += dt;
    else
        actor.lockOnTime = 0;
    if (actor.markerCorners[3] - actor.markerCorners[0] >= 640.0f / viewportWidth * 40)
        actor.markerTime = MARKER_SHOW_TIME;
    actor.onScreen = 1;
}

// Screen points for name tags, markers for the machines in sight, and the
// time each has stood in the player's lock-on cone.
void Stage::updateActorScreenDataBy(float dt)
{
    for (int slot = 0; slot < actorCount; slot++) {
        Actor& actor = actors[slot];
        if (!actor.inUse)
            continue;
        const Vec3& position = actor.current.position;
        float eyePoint[4], clip[4];
        transformPointBy(eyePoint, modelView, position);
        Vec3 e = {eyePoint[0], eyePoint[1], eyePoint[2]};
        transformPointBy(clip, projection, e);
        // Written before the visibility test, so hidden actors and those behind the eye get a
        // screenPoint too; onScreen tells whether the actor was in sight.
        screenPointOf(actor.screenPoint, projection, e, viewportWidth, viewportHeight);
        if (slot != viewActor && insideClipVolume(clip) && !checkLineBy(eye, position, nullptr)) {
            placeMarkerBy(actor, e, dt);
            continue;
        }
        // The view actor lands here too. Marker corners and viewCosine keep their last values, so
        // they are current only while onScreen is 1.
        actor.lockOnTime = 0;
        actor.onScreen = 0;
    }
}
