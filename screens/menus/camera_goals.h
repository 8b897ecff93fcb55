#pragma once

#include "screens/menus/menu_camera.h"

// Where the 3D menus' camera flights go: one goal per panel (screens with
// one panel use the first) and the home a flight back ends at.
enum { CAMERA_GOAL_COUNT = MENU_CAMERA_GOALS };

// One frame of a flight: the value moves `rate` x frameFactor of its
// remaining distance to the goal.
void approach(float& value, float goal, float rate);
void setPoint(float* point, float x, float y, float z);
void copyPoint(float* to, const float* from);
