#pragma once

#include "shell/display_mode.h" // projectionMode, fieldOfView, aspectRatio

// The interface draws on a virtual screen of 640 x 480 points, origin at the
// top-left and y down, whatever the window's size.

enum { VIRTUAL_WIDTH = 640, VIRTUAL_HEIGHT = 480 };
enum { PROJECTION_PERSPECTIVE = 1, PROJECTION_ORTHO = 2 };

extern float interfaceCameraEye[3];
extern float interfaceCameraTarget[3];

// The GL vertex of a virtual point, in window pixels (the ortho projection
// has y up).
void vertex2D(float x, float y);
void setProjection(int mode);
void applyInterfaceCamera();
void rotateXYZ(float ax, float ay, float az);
