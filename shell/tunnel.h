#pragma once

#include "foundation/image/texture_manager.h"

// The ring tunnel behind the title and the 3D menus, and the flights through
// it that change screens. One segment lies 1100 units further along -z for
// every step into the menus.

enum { TUNNEL_POINTS = 101, TUNNEL_FRAMES = 6 };

struct TunnelFrame {
    float corners[4][4];
    float position[3];
    float angle;
    float speed;
};

struct TunnelRing {
    float baseZ;
    float outerFront[TUNNEL_POINTS][4];
    float outerBack[TUNNEL_POINTS][4];
    float spin;
    float spinSpeed;
    int stepCount; // travel of the running transition
    float innerFront[TUNNEL_POINTS][4];
    float innerBack[TUNNEL_POINTS][4];
    float innerAngle;
    float innerSpeed;
    float tubeCorners[8][4];
    float tubePosition[3];
    float boxAngle;
    float boxSpeed;
    TunnelFrame frames[TUNNEL_FRAMES];
    float alpha; // of the frames
    int depth;
    int pointCount;
    TunnelRing* previous;
    TunnelRing* next;
};

enum {
    TRANSITION_IDLE = 0,
    TRANSITION_FORWARD = 1,
    TRANSITION_START_FORWARD = 2,
    TRANSITION_BACKWARD = 3,
    TRANSITION_START_BACKWARD = 4,
};

extern TunnelRing* tunnelRingList;
extern int tunnelDepth;
extern int transitionState;
extern float homeEye[3], homeTarget[3];
extern int homeCameraDirty;
extern int transitionStep;
extern int transitionEnded;
extern int centreNextTransition;
extern float tunnelColorPulse, tunnelColorPulseStep;
extern float tunnelPulseSizes[2][2]; // sizes A and B, each {size, step}
extern const float tunnelFrameSpeeds[TUNNEL_FRAMES]; // degrees per frame unit
extern int hardwareTnLActive;

extern TextureId cylinderTexture;
extern TextureId cylinderMenuTexture;
extern TextureId spiralTextures[TUNNEL_FRAMES]; // "iftex/spiral1".."6"

void initTunnelRing(TunnelRing* ring, int depth);
void appendTunnelRing();
void popTunnelRing();
void clearTunnel(); // removes every segment
void resetTunnel();
void pushTunnelRing();
void setTransition(int state);
void updateTransition(TunnelRing* list);
void drawInterfaceBackground();
void drawTunnel(TunnelRing* list);
// The pieces the design screen's spiral floor shares with the tunnel's
// frames: a quad through four corners with the texture upright, a frame's
// turn (wrapping at +-360 degrees) and a pulse size breathing between two
// bounds at `rate` a frame unit.
void drawTunnelSquare(const float* a, const float* b, const float* c, const float* d);
void turnTunnelFrame(TunnelFrame& frame);
void stepPulseSize(float* size, float low, float high, float rate);
