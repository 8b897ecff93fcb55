/*
 * Animates the tunnel behind the interface and flies the camera through it between interface
 * modes. The rings form a doubly linked list that grows and shrinks at its deep end, with larger
 * depth lying further along negative z. On each background draw, updateTransition first moves the
 * camera and, when a flight ends, adds or drops a ring and puts nextInterfaceMode into
 * interfaceMode; drawTunnel then paints the last two rings and advances their angles and sizes.
 * nextInterfaceMode therefore has to be set before the flight ends.
 */
#include "shell/tunnel.h"

#include "shell/interface_sound.h"
#include "foundation/text2d/virtual_screen.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>

TunnelRing* tunnelRingList;
int tunnelDepth;
int transitionState;
float homeEye[3], homeTarget[3];
// Starts at 1 so that the first idle pass records the camera as the home position.
int homeCameraDirty = 1;
int transitionStep;
int transitionEnded;
int centreNextTransition;
float tunnelColorPulse = 0.9f, tunnelColorPulseStep = 0.01f;
// Each pair is a size and its step. One starts small and growing, the other large and shrinking,
// so they pulse against each other.
float tunnelPulseSizes[2][2] = {{10.0f, 0.2f}, {48.0f, -0.2f}};
int hardwareTnLActive;

// A negative id means no texture yet; bindTexture skips it.
TextureId cylinderTexture = -1;
TextureId cylinderMenuTexture = -1;
TextureId spiralTextures[TUNNEL_FRAMES] = {-1, -1, -1, -1, -1, -1};

const float tunnelFrameSpeeds[TUNNEL_FRAMES] = {0.15f, -0.35f, -1.5f, 1.5f, -0.18f, 0.18f};

static void setPoint(float* p, float x, float y, float z)
{
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = 0;
}

static void fillCylinder(float front[][4], float back[][4], float radius)
{
    for (int i = 0; i < TUNNEL_POINTS; i++) {
        // Point 100 wraps to angle 0 and closes the circle. drawCylinder reads up to that point,
        // so TUNNEL_POINTS must be at least 101.
        float angle = (i % 100) * 3.6f * (float)M_PI / 180.0f;
        setPoint(front[i], radius * cosf(angle), radius * sinf(angle), 500);
        setPoint(back[i], radius * cosf(angle), radius * sinf(angle), -500);
    }
}

static TunnelRing* lastTunnelRing()
{
    TunnelRing* ring = tunnelRingList;
    while (ring && ring->next)
        ring = ring->next;
    return ring;
}

void initTunnelRing(TunnelRing* ring, int depth)
{
    // Saved because the memset below clears the link, and the new ring takes its starting angles
    // from the previous one.
    TunnelRing* previous = ring->previous;
    memset(ring, 0, sizeof(*ring));
    ring->previous = previous;
    // Rings are 1100 apart but cylinders are 1000 long, which leaves a gap of 100. For depth 0 it
    // runs from -500 to -600, and the box at -550, reaching 49 to either side, sits inside it.
    ring->baseZ = depth * -1100.0f;
    fillCylinder(ring->outerFront, ring->outerBack, 25);
    ring->spin = previous ? previous->spin : 0;
    ring->spinSpeed = 0.2f;
    fillCylinder(ring->innerFront, ring->innerBack, 23);
    ring->innerAngle = previous ? previous->innerAngle : 360;
    ring->innerSpeed = -0.5f;
    static const float square[4][2] = {{-50, 50}, {50, 50}, {50, -50}, {-50, -50}};
    for (int i = 0; i < 4; i++) {
        setPoint(ring->tubeCorners[i], square[i][0], square[i][1], 49);
        setPoint(ring->tubeCorners[i + 4], square[i][0], square[i][1], -49);
    }
    ring->tubePosition[2] = depth * -1100.0f - 550;
    ring->boxSpeed = -0.1f;
    for (int f = 0; f < TUNNEL_FRAMES; f++) {
        TunnelFrame& frame = ring->frames[f];
        for (int i = 0; i < 4; i++)
            setPoint(frame.corners[i], square[i][0], square[i][1], 0);
        // The frames stand 0.1 apart, so no two share a plane; a later frame is nearer to the
        // camera and is drawn later.
        frame.position[2] = depth * -1100.0f - 600 + 0.1f * f;
        frame.speed = tunnelFrameSpeeds[f];
    }
    ring->alpha = 1;
    ring->depth = depth;
    ring->pointCount = 100;
}

void appendTunnelRing()
{
    // A failed allocation gives null here instead of throwing, and the list stays as it was.
    TunnelRing* ring = new (std::nothrow) TunnelRing;
    if (!ring)
        return;
    TunnelRing* last = lastTunnelRing();
    // Linked before initTunnelRing, which reads previous.
    ring->previous = last;
    initTunnelRing(ring, tunnelDepth);
    ring->next = nullptr;
    if (last)
        last->next = ring;
    else
        tunnelRingList = ring;
}

void popTunnelRing()
{
    TunnelRing* last = lastTunnelRing();
    if (!last)
        return;
    // Removing the only ring must also clear the list head.
    if (last->previous)
        last->previous->next = nullptr;
    else
        tunnelRingList = nullptr;
    delete last;
}

void clearTunnel()
{
    while (tunnelRingList)
        popTunnelRing();
}

// Expects an empty list: it appends at depth 0 and does not remove rings that are already there.
void resetTunnel()
{
    tunnelDepth = 0;
    appendTunnelRing();
}

void pushTunnelRing()
{
    tunnelDepth++;
    appendTunnelRing();
    for (TunnelRing* ring = tunnelRingList; ring && ring->next; ring = ring->next)
        ring->alpha = 1;
}

void setTransition(int state)
{
    transitionState = state;
}

static void copyCamera(float* eye, float* target, const float* fromEye, const float* fromTarget, float dz)
{
    for (int i = 0; i < 3; i++) {
        eye[i] = fromEye[i];
        target[i] = fromTarget[i];
    }
    // Eye and target shift by the same amount, which keeps the viewing direction.
    eye[2] += dz;
    target[2] += dz;
}

static void rememberHomeCamera()
{
    // The copy is taken now, and the flag makes the next idle pass take it again, after the new
    // mode may have moved the camera.
    homeCameraDirty = 1;
    copyCamera(homeEye, homeTarget, interfaceCameraEye, interfaceCameraTarget, 0);
}

// Opens the view by 2 degrees per unit of frameFactor before the flight starts: from 45 to 90
// takes 23 passes at factor 1.
static void widenToFlight(int runningState)
{
    fieldOfView += 2 * frameFactor;
    if (fieldOfView >= 90) {
        fieldOfView = 90;
        transitionState = runningState;
        playInterfaceSound(4);
    }
}

// A step that rounds to nothing at very high frame rates still moves, so a
// flight always ends.
void updateTransition(TunnelRing* list)
{
    // A very long frame is treated as factor 2, a step of 60, so the camera does not leap through
    // the tunnel.
    if (frameFactor > 10)
        frameFactor = 2;
    transitionStep = (int)(30 * frameFactor);
    if (transitionStep < 1)
        transitionStep = 1;
    int distance = 1100;
    if (centreNextTransition) {
        interfaceCameraEye[0] = interfaceCameraEye[1] = 0;
        interfaceCameraTarget[0] = interfaceCameraTarget[1] = 0;
        distance = 950;
    }
    // Tested after the centring case, so a pending game start flies two ring spacings even when
    // 950 was chosen above.
    if (gameStartPending)
        distance = 2200;
    if (!list)
        return;
    // Finds the last ring but one, or the only ring. Its stepCount measures the distance flown.
    TunnelRing* counted = list;
    while (counted->next && counted->next->next)
        counted = counted->next;

    switch (transitionState) {
    case TRANSITION_IDLE:
        counted->alpha = 1;
        // Narrows the view back to 45 after a flight has widened it.
        if (fieldOfView > 45)
            fieldOfView -= frameFactor;
        if (homeCameraDirty) {
            copyCamera(homeEye, homeTarget, interfaceCameraEye, interfaceCameraTarget, 0);
            homeCameraDirty = 0;
        }
        break;
    case TRANSITION_START_FORWARD:
        widenToFlight(TRANSITION_FORWARD);
        break;
    case TRANSITION_START_BACKWARD:
        widenToFlight(TRANSITION_BACKWARD);
        break;
    case TRANSITION_FORWARD:
        interfaceCameraEye[2] -= transitionStep;
        interfaceCameraTarget[2] -= transitionStep;
        counted->stepCount += transitionStep;
        if (counted->stepCount >= distance) {
            // Cleared before the list changes, because afterwards a different ring does the
            // counting.
            counted->stepCount = 0;
            // Placed from the home camera, not from the steps: 37 steps of 30 make 1110, and this
            // drops the extra 10 so that errors do not add up over flights.
            copyCamera(interfaceCameraEye, interfaceCameraTarget, homeEye, homeTarget, (float)-distance);
            transitionState = TRANSITION_IDLE;
            counted->alpha = 1;
            pushTunnelRing();
            interfaceMode = nextInterfaceMode;
            transitionEnded = 1;
            rememberHomeCamera();
            centreNextTransition = 0;
        }
        break;
    case TRANSITION_BACKWARD:
        interfaceCameraEye[2] += transitionStep;
        interfaceCameraTarget[2] += transitionStep;
        if (fieldOfView > 45)
            fieldOfView -= 0.5f * frameFactor;
        counted->stepCount += transitionStep;
        if (counted->stepCount >= distance) {
            counted->stepCount = 0;
            copyCamera(interfaceCameraEye, interfaceCameraTarget, homeEye, homeTarget, (float)distance);
            transitionState = TRANSITION_IDLE;
            counted->alpha = 1;
            // The first segment always stays, and the depth with it.
            if (tunnelRingList && tunnelRingList->next) {
                tunnelDepth--;
                popTunnelRing();
            }
            transitionEnded = 1;
            interfaceMode = nextInterfaceMode;
            rememberHomeCamera();
        }
        break;
    default:
        break;
    }
}

void drawInterfaceBackground()
{
    // Runs before the drawing so that the tunnel is seen from this pass's camera.
    updateTransition(tunnelRingList);
    setProjection(PROJECTION_PERSPECTIVE);
    drawTunnel(tunnelRingList);
}

static float wrapAngle(float angle)
{
    // Both values show the same orientation, so the change is not noticeable.
    return angle >= 360 ? -360 : angle;
}

static void placeSegment(float z, float angleZ, bool flip)
{
    applyInterfaceCamera();
    // OpenGL applies the last call to the points first: the ring turns about its own axis, is
    // flipped, and is then moved to its depth.
    glTranslatef(0, 0, z);
    if (flip)
        glRotatef(180, 1, 0, 0);
    glRotatef(angleZ, 0, 0, 1);
}

static void drawCylinder(const float front[][4], const float back[][4])
{
    glBegin(GL_QUADS);
    for (int k = 0; k < 100; k++) {
        // The texture repeats every 20 segments, five times round the cylinder, and 20 times along
        // it.
        float s0 = (k % 20) * 0.05f, s1 = ((k % 20) + 1) * 0.05f;
        glTexCoord2f(s0, 0);
        glVertex3fv(front[k]);
        glTexCoord2f(s1, 0);
        glVertex3fv(front[k + 1]);
        glTexCoord2f(s1, 20);
        glVertex3fv(back[k + 1]);
        glTexCoord2f(s0, 20);
        glVertex3fv(back[k]);
    }
    glEnd();
}

void drawTunnelSquare(const float* a, const float* b, const float* c, const float* d)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3fv(a);
    glTexCoord2f(1, 1);
    glVertex3fv(b);
    glTexCoord2f(1, 0);
    glVertex3fv(c);
    glTexCoord2f(0, 0);
    glVertex3fv(d);
    glEnd();
}

// size[0] is the size and size[1] its step. The step is set with a fixed sign at each limit, so a
// size that overshoots turns back; between the limits it keeps the frameFactor of its last turn.
void stepPulseSize(float* size, float low, float high, float rate)
{
    size[0] += size[1];
    if (size[0] >= high)
        size[1] = -rate * frameFactor;
    else if (size[0] <= low)
        size[1] = rate * frameFactor;
}

void turnTunnelFrame(TunnelFrame& frame)
{
    frame.angle += frameFactor * frame.speed;
    // Both ends wrap, since the frame speeds have either sign.
    if (frame.angle > 360)
        frame.angle = -360;
    else if (frame.angle < -360)
        frame.angle = 360;
}

static void bindTexture(TextureId id)
{
    if (id >= 0 && textureManagerPtr)
        textureManagerPtr->activateBy(id);
}

// The animation runs whether or not the tunnel is drawn (hardware T&L on).
void drawTunnel(TunnelRing* list)
{
    bool draw = !hardwareTnLActive;
    TunnelRing* segments[2];
    int count = 0;
    // Collects from the deep end, so the further ring is drawn first. The rings come from
    // tunnelRingList; a null list argument yields none.
    for (TunnelRing* ring = lastTunnelRing(); ring && count < 2 && list; ring = ring->previous)
        segments[count++] = ring;
    bool flying = transitionState == TRANSITION_FORWARD || transitionState == TRANSITION_BACKWARD;
    // In flight the cylinders spin five times faster; the frames and boxes keep their speed.
    float speedUp = flying ? 5.0f : 1.0f;
    float p = tunnelColorPulse;
    if (draw) {
        glColor4f(1, 1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        bindTexture(cylinderTexture);
    }

    for (int i = 0; i < count; i++) {
        TunnelRing* ring = segments[i];
        if (draw) {
            placeSegment(ring->baseZ, ring->spin, true);
            glColor4f(0, p, 1 - p, 0.8f);
            drawCylinder(ring->outerFront, ring->outerBack);
        }
        ring->spin = wrapAngle(ring->spin + frameFactor * ring->spinSpeed * speedUp);
    }
    for (int i = 0; i < count; i++) {
        TunnelRing* ring = segments[i];
        if (draw) {
            placeSegment(ring->baseZ, ring->innerAngle, true);
            glColor4f(1 - p, p, p, 0.6f);
            drawCylinder(ring->innerFront, ring->innerBack);
        }
        ring->innerAngle = wrapAngle(ring->innerAngle + frameFactor * ring->innerSpeed * speedUp);
    }
    // The step's sign is set at the limits, not flipped, so a value past 0 or 1 cannot get stuck
    // there.
    tunnelColorPulse += tunnelColorPulseStep * frameFactor;
    if (tunnelColorPulse >= 1)
        tunnelColorPulseStep = -0.01f;
    else if (tunnelColorPulse <= 0)
        tunnelColorPulseStep = 0.01f;

    for (int i = 0; i < count; i++) {
        TunnelRing* ring = segments[i];
        for (int f = 0; f < TUNNEL_FRAMES; f++) {
            TunnelFrame& frame = ring->frames[f];
            // Only these two frames change size. b is half the side, so 10 gives a square 20 wide.
            if (f == 2 || f == 3) {
                float b = tunnelPulseSizes[f == 2 ? 1 : 0][0];
                setPoint(frame.corners[0], -b, b, 0);
                setPoint(frame.corners[1], b, b, 0);
                setPoint(frame.corners[2], b, -b, 0);
                setPoint(frame.corners[3], -b, -b, 0);
            }
            if (draw) {
                glColor4f(1, 1, 1, ring->alpha);
                applyInterfaceCamera();
                // Textures are taken in reverse: frame 0 uses the last one.
                bindTexture(spiralTextures[TUNNEL_FRAMES - 1 - f]);
                glTranslatef(frame.position[0], frame.position[1], frame.position[2]);
                glRotatef(frame.angle, 0, 0, 1);
                drawTunnelSquare(frame.corners[0], frame.corners[1], frame.corners[2], frame.corners[3]);
            }
            turnTunnelFrame(frame);
        }
        // Inside the ring loop, so with two rings the sizes step twice a pass and the second ring
        // shows the later size.
        stepPulseSize(tunnelPulseSizes[0], 10, 48, 0.2f);
        stepPulseSize(tunnelPulseSizes[1], 10, 48, 0.2f);
    }

    for (int i = 0; i < count; i++) {
        TunnelRing* ring = segments[i];
        if (draw) {
            applyInterfaceCamera();
            glTranslatef(ring->tubePosition[0], ring->tubePosition[1], ring->tubePosition[2]);
            glRotatef(ring->boxAngle, 0, 0, 1);
            bindTexture(cylinderMenuTexture);
            glColor4f(0.3f, 0.3f, 0.3f, 1);
            const float (*c)[4] = ring->tubeCorners;
            // Joins corners 0 to 3 with 4 to 7 as four sides, the last one running from corner 3
            // back to 0. The ends stay open, which lets the camera see and fly through.
            drawTunnelSquare(c[0], c[1], c[5], c[4]);
            drawTunnelSquare(c[1], c[2], c[6], c[5]);
            drawTunnelSquare(c[2], c[3], c[7], c[6]);
            drawTunnelSquare(c[3], c[0], c[4], c[7]);
        }
        ring->boxAngle = wrapAngle(ring->boxAngle + frameFactor * ring->boxSpeed);
    }
    if (draw)
        glDisable(GL_TEXTURE_2D);
}
