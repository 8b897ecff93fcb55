/*
 * Flies the camera into the design screen and back, and glides it towards the edited part while
 * the screen is open. The phase picks the flight; each flight draws eye and target towards their
 * goals until the target's z passes a limit, then snaps to the resting place and sets the phase to
 * open. The aspect ratio shrinks on the way in, grows on the way back and is restored on arrival.
 * The entry mode decides which interface mode follows the return.
 */
#include "screens/arm/arm_screen.h"

#include "foundation/text2d/virtual_screen.h"
#include "screens/lobby/online_account.h"
#include "screens/menus/camera_goals.h"
#include "shell/interface_mode.h"
#include "shell/panel_opening.h"
#include "shell/startup.h"

#include <GL/gl.h>

static float screenAspect()
{
    return (float)screenWidth / (float)screenHeight;
}

static void approachPoints(const float* eyeGoal, const float* targetGoal, float rate)
{
    for (int i = 0; i < 3; i++) {
        approach(interfaceCameraEye[i], eyeGoal[i], rate);
        approach(interfaceCameraTarget[i], targetGoal[i], rate);
    }
}

static void flyIn()
{
    bool online = armEntryMode == 3;
    approachPoints(cameraEyeGoal[0], cameraTargetGoal[0], 0.1f);
    if (aspectRatio > 0)
        aspectRatio -= 0.07f * frameFactor;
    // The target's z rises towards -1100 online and 0 otherwise, so the flight counts as arrived
    // within one unit of its goal.
    if (interfaceCameraTarget[2] <= (online ? -1101 : -1))
        return;
    setPoint(interfaceCameraEye, 0, -200, online ? 400 : 1500);
    setPoint(interfaceCameraTarget, 0, -200, 0);
    armPhase = ARM_OPEN;
    panelAnimating = 1;
    armShowTunnel = 0;
    aspectRatio = screenAspect();
}

static void arriveBack()
{
    copyPoint(interfaceCameraEye, cameraEyeHome);
    copyPoint(interfaceCameraTarget, cameraTargetHome);
    armPhase = ARM_OPEN;
    armTab = 0;
    aspectRatio = screenAspect();
    // Kept in a local because the shared mode is cleared before the branches below need it.
    int entry = armEntryMode;
    armEntryMode = 0;
    if (entry == 2) {
        interfaceMode = enteredInterfaceMode = nextInterfaceMode = 400;
        copyPoint(interfaceCameraEye, panelCameraEye);
        copyPoint(interfaceCameraTarget, panelCameraTarget);
        // The homes are moved too, so that the next flight that uses them starts from the panel's
        // depth.
        setPoint(cameraEyeHome, 0, 0, -1550);
        setPoint(cameraTargetHome, 0, 0, -1650);
        return;
    }
    interfaceTicks = 0;
    interfaceMode = enteredInterfaceMode = nextInterfaceMode = entry == 3 ? 800 : 300;
    if (entry == 3)
        resetLobbyCamera();
}

static void flyBack()
{
    armShowTunnel = 1;
    // The flight back runs towards smaller z. Within the last unit before home the higher rate
    // closes the gap quickly, and arrival needs a distance of 0.01 or less.
    bool near = interfaceCameraTarget[2] <= cameraTargetHome[2] + 1;
    approachPoints(cameraEyeHome, cameraTargetHome, near ? 0.5f : 0.1f);
    if (aspectRatio < screenAspect())
        aspectRatio += (near ? 0.01f : 0.05f) * frameFactor;
    if (interfaceCameraTarget[2] <= cameraTargetHome[2] + 0.01f)
        arriveBack();
}

void updateArmCamera()
{
    // After a stall the frame counts as a normal one, so the flight does not leap. This changes
    // the shared factor, not a local copy.
    if (frameFactor > 10)
        frameFactor = 1;
    if (armPhase == ARM_FLYING_IN)
        flyIn();
    else if (armPhase == ARM_FLYING_BACK)
        flyBack();
}

// Where the open screen's eye glides for the part being edited: head,
// chest, arm, leg, booster, then the whole machine.
static const float partEyeGoals[ARM_PART_KINDS + 1][2] = {
    {500, 1300}, {100, 1300}, {-200, 1500}, {-400, 1300}, {-200, 1500}, {550, 1300},
};

// The result indexes partEyeGoals, so the part kind and the paint layer must follow the order of
// its rows. The weapon tab has no row of its own and takes the summary view.
static int cameraSelection()
{
    switch (armTab) {
    case ARM_TAB_PARTS: return armPartKind;
    case ARM_TAB_PAINT: return armPaintLayer;
    default: return ARM_SUMMARY_KIND;
    }
}

void tweenArmCamera()
{
    int selection = cameraSelection();
    // Only the eye's height and distance move; its x and the target stay. The chest, row 1, pulls
    // the eye to y 100 and z 1300.
    approach(interfaceCameraEye[1], partEyeGoals[selection][0], 0.1f);
    approach(interfaceCameraEye[2], partEyeGoals[selection][1], 0.1f);
}

void applyArmPerspective()
{
    setProjection(PROJECTION_PERSPECTIVE);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    applyInterfaceCamera();
}
