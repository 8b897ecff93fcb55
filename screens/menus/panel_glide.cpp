/*
 * Flies the interface camera from the tunnel to a panel and back, moving it a share of the
 * remaining distance each frame. A start function sets the poses, then updatePanelGlide runs once
 * a frame on the caller's state until that turns to GLIDE_SHOWN. The way back reads the goal and
 * home that startPanelGlide stores in the shared camera arrays.
 */
#include "screens/menus/panel_glide.h"

#include "foundation/text2d/virtual_screen.h"
#include "screens/menus/camera_goals.h"
#include "shell/interface_mode.h"
#include "shell/panel_opening.h"

void startPanelGlide()
{
    setPoint(interfaceCameraEye, 0, 0, -450);
    setPoint(interfaceCameraTarget, 0, 0, -550);
    setPoint(cameraEyeGoal[0], 0, 0, 100);
    setPoint(cameraTargetGoal[0], 0, 0, 0);
    setPoint(cameraEyeHome, 0, 0, -450);
    setPoint(cameraTargetHome, 0, 0, -550);
}

void startPanelGlideOut()
{
    aspectRatio = 0.1f;
    copyPoint(interfaceCameraEye, cameraEyeGoal[0]);
    copyPoint(interfaceCameraTarget, cameraTargetGoal[0]);
}

static float screenAspect()
{
    return (float)screenWidth / (float)screenHeight;
}

// The squeezed view opens as the camera rises out of the tunnel; at the
// top the camera is put where it looks down on the panel.
static void glideIn(int& state, int& showTunnel)
{
    approach(interfaceCameraTarget[2], cameraTargetGoal[0][2], 0.1f);
    if (aspectRatio > 0)
        aspectRatio -= 0.07f * frameFactor;
    // The target's depth decides the end: it climbs from -550 towards 0, and the flight is over
    // once it passes -1.
    if (interfaceCameraTarget[2] <= -1) {
        for (int i = 0; i < 3; i++)
            approach(interfaceCameraEye[i], cameraEyeGoal[0][i], 0.1f);
        approach(interfaceCameraTarget[0], cameraTargetGoal[0][0], 0.1f);
        approach(interfaceCameraTarget[1], cameraTargetGoal[0][1], 0.1f);
        return;
    }
    setPoint(interfaceCameraEye, 0, -200, 1500);
    setPoint(interfaceCameraTarget, 0, -200, 0);
    state = GLIDE_SHOWN;
    showTunnel = 0;
    panelAnimating = 1;
    aspectRatio = screenAspect();
}

static bool glideOut(int& state, int& showTunnel)
{
    // The last unit is covered at five times the rate: at frameFactor 1, closing from 1 to 0.01
    // takes 7 frames instead of about 44.
    bool fast = interfaceCameraTarget[2] <= -549;
    float rate = fast ? 0.5f : 0.1f;
    for (int i = 0; i < 3; i++) {
        approach(interfaceCameraEye[i], cameraEyeHome[i], rate);
        approach(interfaceCameraTarget[i], cameraTargetHome[i], rate);
    }
    if (aspectRatio < screenAspect())
        aspectRatio += (fast ? 0.01f : 0.05f) * frameFactor;
    showTunnel = 1;
    if (interfaceCameraTarget[2] > -549.99f)
        return false;
    copyPoint(interfaceCameraEye, cameraEyeHome);
    copyPoint(interfaceCameraTarget, cameraTargetHome);
    state = GLIDE_SHOWN;
    aspectRatio = screenAspect();
    return true;
}

bool updatePanelGlide(int& state, int& showTunnel)
{
    // At a rate of 0.1, a frameFactor above 10 would carry the camera past its goal, so such a
    // long frame counts as 1. This changes the shared frameFactor, also for code that reads it
    // afterwards.
    if (frameFactor > 10)
        frameFactor = 1;
    if (state == GLIDE_IN)
        glideIn(state, showTunnel);
    else if (state == GLIDE_OUT)
        return glideOut(state, showTunnel);
    return false;
}
