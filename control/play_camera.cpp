// The playing frame's camera: the free camera of a spectator and the views
// that follow a machine, and the steering of the own machine.
#include "control/console.h"

#include "foundation/platform/gl_window.h"
#include "network/peer_session.h"

#include <algorithm>

static const float freeCameraRadius = 500;
static const float eyePullIn = 300;

static float clampPitch(float pitch)
{
    return std::clamp(pitch, -890.0f, 890.0f);
}

static float wrapAngle(float angle)
{
    while (angle < 0)
        angle += 3600;
    while (angle >= 3600)
        angle -= 3600;
    return angle;
}

// (x, y, z) turned about x by the pitch, then about y by the yaw.
static Vec3 turnedBy(Vec3 v, float pitch, float yaw)
{
    v.rotateBy(1, (int)pitch);
    v.rotateBy(2, (int)yaw);
    return v;
}

// The turn of the free camera's step by the movement keys held: left,
// right, forward and backward, and their diagonals.
static int stepTurnBy(const ConsoleControls& c)
{
    int keys = (c.leftStep ? 1 : 0) | (c.rightStep ? 2 : 0) | (c.forward ? 4 : 0) | (c.backward ? 8 : 0);
    switch (keys) {
    case 1:
        return -2700;
    case 2:
        return -900;
    case 5:
        return -3150;
    case 6:
        return -450;
    case 8:
        return -1800;
    case 9:
        return -2250;
    case 10:
        return -1350;
    default:
        return 0;
    }
}

// The unit vector from `from` to `to`; when the two meet, `last` stays.
static Vec3 directionOr(const Vec3& from, const Vec3& to, const Vec3& last)
{
    Vec3 d = to - from;
    float length = d.length();
    if (!(length > 0))
        return last;
    return d * (1 / length);
}

// The eye pulled back to the first hit on the way from the pivot, and
// then at most 300 units from the pivot.
Vec3 Console::clipEyeBy(const Vec3& pivot, Vec3 eye)
{
    Vec3 hit;
    if (stage.checkLineBy(pivot, eye, &hit))
        eye = hit;
    Vec3 back = pivot - eye;
    float distance = back.length();
    if (distance > eyePullIn)
        eye = eye + back * (eyePullIn / distance);
    return eye;
}

void Console::steerBy()
{
    float step = std::min(frameSeconds * 2000, stage.collisionVolume.inflateRadius);
    float turn = getFieldOfView() / 60 * frameSeconds * 75;
    const ConsoleControls& c = controls;
    if (!cameraFollowsActor) {
        Vec3 v = {0, 0, -step};
        v.rotateBy(2, stepTurnBy(c));
        if (!c.fixedAltitude)
            v.rotateBy(1, (int)cameraPitch);
        v.rotateBy(2, (int)cameraYaw);
        if (c.moveUp)
            v.y += step;
        if (c.moveDown)
            v.y -= step;
        if (c.booster)
            v = v * 3;
        freeCameraStep = v;
        cameraPitch = clampPitch(cameraPitch - turn * c.mouseDY);
        cameraYaw = wrapAngle(cameraYaw + turn * c.mouseDX);
        return;
    }
    if (playKind == PLAY_NETWORK && !pnIsSlotAssigned())
        return;
    if (gameOver || leaving) {
        Actor* top = getTopActorPtr();
        if (top != ownActor()) {
            views.pitch[currentView] = clampPitch(views.pitch[currentView] - turn * c.mouseDY);
            views.yaw[currentView] = wrapAngle(views.yaw[currentView] - turn * c.mouseDX);
        }
    }
    ActorInput input = {};
    input.moveForward = (float)c.forward;
    input.moveBackward = (float)c.backward;
    input.strafeLeft = (float)c.leftStep;
    input.strafeRight = (float)c.rightStep;
    input.pitchDelta = turn * c.mouseDY;
    input.headingDelta = turn * c.mouseDX;
    input.fire = c.fireHeld;
    input.lift = c.fixedAltitude;
    input.boost = c.booster;
    input.itemRequest = c.weaponChoice;
    input.previousItem = c.prevWeapon;
    input.nextItem = c.nextWeapon;
    stage.setActorInputBy(playerSlot, input);
}

void Console::placeCamera()
{
    if (cameraFollowsActor)
        placeFollowingCamera();
    else
        placeFreeCamera();
}

void Console::placeFreeCamera()
{
    Vec3 end, slide;
    const Vec3* level = controls.fixedAltitude ? &unitVectorY : nullptr;
    int contact = stage.moveSphereBy(freeCameraRadius, cameraEye, freeCameraStep, freeCameraRadius, 0, &end,
                                     &slide, level);
    cameraEye = contact == 1 ? end + slide : end;
    cameraDir = turnedBy({0, 0, -1}, cameraPitch, cameraYaw);
    cameraUp = turnedBy({0, 1, 0}, cameraPitch, cameraYaw);
}

// The machine the camera follows: the leader once the match is over, while
// it is alive, else the own machine.
static bool alive(const Actor* actor)
{
    return actor && actor->inUse && actor->lifeState == ACTOR_ACTIVE;
}

void Console::placeFollowingCamera()
{
    Actor* own = ownActor();
    if (!own)
        return;
    currentView = gameOver ? 9 : selectedView;
    Actor* followed = own;
    if (gameOver) {
        Actor* top = getTopActorPtr();
        if (alive(top))
            followed = top;
    }
    int killer = own->lastAttacker;
    bool watchKiller = !gameOver && !alive(own) && killer >= 0 && killer < ACTOR_COUNT;
    if (views.chase[currentView] || watchKiller)
        placeChaseCamera(watchKiller ? &stage.actors[killer] : nullptr);
    else
        placeViewCamera(*followed);
}

// Chase views look at the own machine from where the eye stands; a fallen
// player's eye stands behind the wreck, away from the killer, looking at it.
void Console::placeChaseCamera(const Actor* killer)
{
    const Actor& own = stage.actors[playerSlot];
    const Actor& target = killer ? *killer : own;
    if (killer) {
        Vec3 raised = own.current.position + Vec3{0, 0.85f * own.radius, 0};
        chaseAway = directionOr(killer->current.position, raised, chaseAway);
        cameraEye = clipEyeBy(raised, raised + chaseAway * views.distance[2]);
    }
    chaseTarget = chaseTarget + (target.current.position - chaseTarget) * 0.5f;
    cameraDir = directionOr(cameraEye, chaseTarget, cameraDir);
    cameraUp = {0, 1, 0};
}

void Console::placeViewCamera(const Actor& followed)
{
    int v = currentView;
    cameraPitch = views.pitch[v] + (views.absolutePitch[v] ? 0 : followed.current.pitch);
    cameraYaw = views.yaw[v] + (views.absoluteYaw[v] ? 0 : followed.current.heading);
    const Vec3& centre = followed.current.position;
    if (v == 1) {
        // The cockpit: between the head and the sight of the weapon in hand,
        // by how far the weapon is raised.
        Vec3 pivot = centre + turnedBy({0, 0.3f * followed.radius, 0}, cameraPitch, cameraYaw);
        Vec3 sight = pivot + turnedBy({0, 0, 0.5f * followed.radius}, cameraPitch, cameraYaw);
        cameraEye = pivot + (sight - pivot) * std::clamp(followed.raise, 0.0f, 1.0f);
    } else {
        float raise = v == 9 ? 0 : 0.85f * followed.radius;
        Vec3 pivot = centre + turnedBy({0, raise, 0}, cameraPitch, cameraYaw);
        Vec3 eye = pivot + turnedBy({0, 0, -views.distance[v] - eyePullIn}, cameraPitch, cameraYaw);
        cameraEye = clipEyeBy(pivot, eye);
    }
    cameraDir = turnedBy({0, 0, 1}, cameraPitch, cameraYaw);
    cameraUp = turnedBy({0, 1, 0}, cameraPitch, cameraYaw);
}
