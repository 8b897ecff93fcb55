#pragma once

// The interface draws on a virtual screen of 640 x 480 points, origin at the
// top-left and y down, whatever the window's size.

enum { VIRTUAL_WIDTH = 640, VIRTUAL_HEIGHT = 480 };
enum { PROJECTION_PERSPECTIVE = 1, PROJECTION_ORTHO = 2 };

extern int screenWidth, screenHeight; // window pixels: 640 x 480 until the video mode is applied
extern float scaleX, scaleY;          // window pixels per virtual point
extern int projectionMode;            // the projection last set
extern float fieldOfView;             // the interface perspective, degrees (45 at rest)
extern float aspectRatio;

extern float interfaceCameraEye[3];
extern float interfaceCameraTarget[3];

// The GL vertex of a virtual point, in window pixels (the ortho projection
// has y up).
void vertex2D(float x, float y);
void setProjection(int mode);
void applyInterfaceCamera();
void rotateXYZ(float ax, float ay, float az);
