/*
 * Eases the mouse cursor towards a target for a set time. The time is checked before it is
 * lowered, so at frameFactor 1 a glide moves the cursor on 21 calls, from 20 down to -1.
 */
#include "screens/menus/cursor_glide.h"

#include "screens/input/input_dispatch.h"
#include "shell/interface_mode.h"

int32_t cursorGlideOn;
float cursorGlideTarget[2];
float cursorGlideTime;

void startCursorGlide(int x, int y)
{
    cursorGlideOn = 1;
    cursorGlideTarget[0] = (float)x;
    cursorGlideTarget[1] = (float)y;
    cursorGlideTime = 20;
}

void runCursorGlide(float rate)
{
    if (!cursorGlideOn || cursorGlideTime < 0)
        return;
    cursorGlideTime -= frameFactor;
    mouseX += (int)((cursorGlideTarget[0] - mouseX) * rate * frameFactor);
    mouseY += (int)((cursorGlideTarget[1] - mouseY) * rate * frameFactor);
}
