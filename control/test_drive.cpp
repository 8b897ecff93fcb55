// The design test drive: the own design driven in an empty world under an
// orbiting camera, its parts swapped on the fly.
#include "control/console.h"

#include "foundation/math/math_table.h"
#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/virtual_keys.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

static const float orbitReset = 2000;
// Equals the largest orbit distance, so the camera, which circles the same centre, does not get
// outside the sphere.
static const float sphereRadius = 10000;

// Shrinks the distance by a share of itself that grows with the frame time: 2000 becomes 1880
// after 0.1 seconds. The floor of 500 also catches very long frames, where the factor turns
// negative.
float nearerTestDriveDistanceBy(float distance, float seconds)
{
    return std::max(distance * (1 - 0.6f * seconds), 500.0f);
}

// Divides by the factor the other function multiplies with, so equal steps in and out cancel until
// a limit is met: 1880 goes back to 2000 at 0.1 seconds.
float fartherTestDriveDistanceBy(float distance, float seconds)
{
    return std::min(distance / (1 - 0.6f * seconds), 10000.0f);
}

int steppedPartIndexBy(int index, int step, int count)
{
    // The ends hold instead of wrapping: entry 4 of 5 stepped by 1 stays 4. An empty list gives 0,
    // since the upper bound is kept from falling below the lower one.
    return std::clamp(index + step, 0, std::max(count - 1, 0));
}

static void startTestDrive(Console& console)
{
    // Actor 0, actor type 0 and view 0 are used by fixed index throughout the drive.
    console.playerSlot = 0;
    console.cameraPitch = console.cameraYaw = 0;
    console.views = console.viewPresets;
    console.currentView = 0;
    console.frameTimer.getFrameTime();
    setCursorPosition(getWindowWidth() / 2, getWindowHeight() / 2);
}

// The part key held, 0..5, or -1.
static int heldPartKey()
{
    int part = -1;
    // The loop does not stop at the first hit, so with several keys held the highest wins. Keys F1
    // to F6 give 0 to 5.
    for (int k = 0; k < 6; k++)
        if (isVirtualKeyDown(VK_F1 + k))
            part = k;
    return part;
}

// -1 for the previous entry, 1 for the next, 0 for none.
static int partStep()
{
    // A plain press steps once; with Shift the held key steps on every frame, to run through long
    // lists. Z is tested first and wins over X.
    bool shift = isVirtualKeyDown(VK_SHIFT);
    if (isVirtualKeyPressed('Z') || (shift && isVirtualKeyDown('Z')))
        return -1;
    if (isVirtualKeyPressed('X') || (shift && isVirtualKeyDown('X')))
        return 1;
    return 0;
}

static void swapItemBy(Stage& stage, const Actor& actor, int step)
{
    const ActorType& type = stage.actorTypes[0];
    // The step starts from the item in the slot now in use, clamped so that it is a valid index
    // whatever currentSlot holds.
    int slot = std::clamp(actor.currentSlot, 0, ACTOR_ITEM_SLOT_COUNT - 1);
    int item = steppedPartIndexBy(type.itemIndex[slot], step, stage.itemInfoCount);
    if (stage.itemInfoCount <= 0)
        return;
    // The item's class decides its slot, not the slot it was stepped from. When a step crosses
    // from class 0 to another class, the new item goes to slot 4, and the request below selects
    // that slot.
    int target = stage.itemInfos[item].itemClass != 0 ? 4 : 0;
    stage.setActorTypeItemInfoBy(0, target, item);
    stage.requestItemBy(0, target);
}

static void swapPartBy(Stage& stage, int part, int step)
{
    // Indexed by part, so the order must match the ACTOR_ part values in the switch. swapParts
    // sends key 5 to swapItemBy, which keeps part within this array.
    const int counts[ACTOR_PART_COUNT] = {stage.headInfoCount, stage.chestInfoCount, stage.armInfoCount,
                                          stage.legInfoCount, stage.boosterInfoCount};
    if (counts[part] <= 0)
        return;
    int index = steppedPartIndexBy(stage.actorTypes[0].partIndex[part], step, counts[part]);
    switch (part) {
    case ACTOR_HEAD:
        stage.setActorTypeHeadInfoBy(0, index);
        break;
    case ACTOR_CHEST:
        stage.setActorTypeChestInfoBy(0, index);
        break;
    case ACTOR_ARM:
        stage.setActorTypeArmInfoBy(0, index);
        break;
    case ACTOR_LEG:
        stage.setActorTypeLegInfoBy(0, index);
        break;
    default:
        stage.setActorTypeBoosterInfoBy(0, index);
        break;
    }
}

static void swapParts(Stage& stage)
{
    int part = heldPartKey();
    int step = partStep();
    if (part < 0 || step == 0)
        return;
    if (part == 5)
        swapItemBy(stage, stage.actors[0], step);
    else
        swapPartBy(stage, part, step);
}

// The cursor's offsets stand in the turn until the frame's seconds are known.
static ActorInput readTestDriveInput()
{
    ActorInput input = {};
    input.moveForward = (float)isVirtualKeyDown('W');
    input.moveBackward = (float)isVirtualKeyDown('S');
    input.strafeLeft = (float)isVirtualKeyDown('A');
    input.strafeRight = (float)isVirtualKeyDown('D');
    input.fire = isVirtualKeyDown(VK_LBUTTON);
    input.lift = isVirtualKeyDown(VK_RBUTTON);
    input.boost = isVirtualKeyDown(VK_SHIFT);
    // -1 stands for no request; keys 1 to 6 give 0 to 5, the highest held key winning.
    input.itemRequest = -1;
    for (int k = 0; k < 6; k++)
        if (isVirtualKeyDown('1' + k))
            input.itemRequest = k;
    int w = getWindowWidth(), h = getWindowHeight();
    CursorPosition cursor = getCursorPosition();
    float dy = (float)(cursor.y - h / 2), dx = (float)(w / 2 - cursor.x);
    // Moving the cursor back to the middle makes the next frame measure only its own movement.
    setCursorPosition(w / 2, h / 2);
    input.pitchDelta = dy;
    input.headingDelta = dx;
    return input;
}

static void resetOrbit(Console& console)
{
    console.views.distance[0] = orbitReset;
    console.cameraPitch = console.cameraYaw = 0;
    Actor& actor = console.stage.actors[0];
    // The angles are cleared in both the current and the next state, so that neither keeps the old
    // turn.
    actor.current.pitch = actor.current.heading = 0;
    actor.next.pitch = actor.next.heading = 0;
}

static void turnOrbit(Console& console)
{
    // At 750 a second a full turn of 3600 takes 4.8 seconds. With Control held, up and down change
    // the distance instead of the pitch.
    float rate = console.frameSeconds * 750;
    float& distance = console.views.distance[0];
    if (isVirtualKeyDown(VK_CONTROL)) {
        if (isVirtualKeyDown(VK_UP))
            distance = nearerTestDriveDistanceBy(distance, console.frameSeconds);
        if (isVirtualKeyDown(VK_DOWN))
            distance = fartherTestDriveDistanceBy(distance, console.frameSeconds);
    } else {
        if (isVirtualKeyDown(VK_UP))
            console.cameraPitch += rate;
        if (isVirtualKeyDown(VK_DOWN))
            console.cameraPitch -= rate;
    }
    if (isVirtualKeyDown(VK_LEFT))
        console.cameraYaw += rate;
    if (isVirtualKeyDown(VK_RIGHT))
        console.cameraYaw -= rate;
    console.cameraPitch = std::clamp(console.cameraPitch, -890.0f, 890.0f);
    // fmod keeps the sign, so a negative yaw is lifted by a full turn: -100 becomes 3500.
    console.cameraYaw = std::fmod(console.cameraYaw, 3600.0f);
    if (console.cameraYaw < 0)
        console.cameraYaw += 3600;
}

static void placeOrbitCamera(Console& console)
{
    const Vec3& centre = console.stage.actors[0].next.position;
    Vec3 offset = {0, 0, console.views.distance[0]};
    Vec3 up = {0, 1, 0};
    // The offset and the up vector go through the same two turns, pitch before yaw, and therefore
    // stay at right angles to each other at any orbit position.
    offset.rotateBy(1, (int)console.cameraPitch);
    offset.rotateBy(2, (int)console.cameraYaw);
    up.rotateBy(1, (int)console.cameraPitch);
    up.rotateBy(2, (int)console.cameraYaw);
    Vec3 eye = centre + offset;
    console.cameraEye = eye;
    // The direction is left at the length of the offset, not scaled to 1.
    console.cameraDir = centre - eye;
    console.cameraUp = up;
    console.stage.setCameraBy(eye, console.cameraDir, up, getFieldOfView(), getWindowWidth(), getWindowHeight(),
                              getNearPlane(), getFarPlane(), console.frameSeconds);
}

// Meridians every 10 degrees from pole to pole and parallels every 15, for
// a sense of motion in the empty world.
static void drawReferenceSphere(const Vec3& centre)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_LINES);
    // Each step draws two segments: one up the meridian to lat + 15 and one along the parallel to
    // lon + 10. Latitude stops at 75 because that segment reaches the pole, and longitude 350
    // closes the ring at 360.
    for (int lon = 0; lon < 360; lon += 10)
        for (int lat = -90; lat < 90; lat += 15) {
            for (int end = 0; end < 2; end++) {
                float a = (float)(lat + 15 * end) * (float)M_PI / 180, b = (float)lon * (float)M_PI / 180;
                glVertex3f(centre.x + sphereRadius * std::cos(a) * std::sin(b), centre.y + sphereRadius * std::sin(a),
                           centre.z + sphereRadius * std::cos(a) * std::cos(b));
            }
            for (int end = 0; end < 2; end++) {
                float a = (float)lat * (float)M_PI / 180, b = (float)(lon + 10 * end) * (float)M_PI / 180;
                glVertex3f(centre.x + sphereRadius * std::cos(a) * std::sin(b), centre.y + sphereRadius * std::sin(a),
                           centre.z + sphereRadius * std::cos(a) * std::cos(b));
            }
        }
    glEnd();
}

static void renderTestDrive(Console& console)
{
    Stage& stage = console.stage;
    glClearColor(0.1f, 0.5f, 1, 1);
    glClearDepth(getFarPlane());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setProjectionBy(1, 1);
    console.beginWorldQueue();
    // Centred on the machine, like the orbit of the camera.
    drawReferenceSphere(stage.actors[0].next.position);
    stage.renderActorsBy(&console.viewVolume, -1);
    stage.renderBullets(&console.viewVolume);
    stage.renderEffects(&console.viewVolume);
    console.viewVolume.renderBy(RENDER_NORMAL, 0);
    setProjectionBy(0, 1);
}

// Runs one frame of the drive. Escape is noted early but acts only through the return value, so
// the last frame is still simulated and drawn.
int Console::processTestDriveMode()
{
    if (framesInMode == 0)
        startTestDrive(*this);
    ActorInput input = readTestDriveInput();
    bool reset = isVirtualKeyPressed(VK_SPACE);
    bool leave = isVirtualKeyPressed(VK_ESCAPE);
    swapParts(stage);
    frameSeconds = frameTimer.getFrameTime();
    // Now that the frame's seconds are known, the raw cursor offsets become turns: an offset of 10
    // in a frame of 0.02 seconds gives 20.
    input.pitchDelta *= frameSeconds * 100;
    input.headingDelta *= frameSeconds * 100;
    turnOrbit(*this);
    stage.setActorInputBy(0, input);
    // The reset follows turnOrbit and precedes the camera, so it overrides the arrow keys of this
    // frame and shows at once.
    if (reset)
        resetOrbit(*this);
    placeOrbitCamera(*this);
    stage.processActorsBy(frameSeconds);
    stage.updateBullets(frameSeconds);
    stage.updateEffects(frameSeconds);
    Actor& actor = stage.actors[0];
    // Ammunition is set back to half of the maximum on every frame, so what was fired is made up,
    // and the amount follows the stats as they stand.
    for (int k = 0; k < AMMO_KIND_COUNT; k++)
        actor.ammo[k] = actor.stats.maxAmmo[k] / 2;
    framesInMode++;
    renderTestDrive(*this);
    return leave ? CONSOLE_LEAVE : CONSOLE_TEST_DRIVE;
}
