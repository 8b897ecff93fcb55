/*
 * Moves camera coordinates towards their goals by a share of the distance left, so callers must
 * decide when they are close enough.
 */
#include "screens/menus/camera_goals.h"

#include "shell/interface_mode.h"

void approach(float& value, float goal, float rate)
{
    value += (goal - value) * frameFactor * rate;
}

void setPoint(float* point, float x, float y, float z)
{
    point[0] = x;
    point[1] = y;
    point[2] = z;
}

void copyPoint(float* to, const float* from)
{
    for (int i = 0; i < 3; i++)
        to[i] = from[i];
}
