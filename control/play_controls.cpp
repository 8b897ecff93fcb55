// The controls of a playing frame, from the two bindings of each action.
#include "control/console.h"

#include "foundation/platform/gl_window.h"
#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "network/peer_session.h"
#include "shell/settings.h"

static int held(int action)
{
    return isKeyHeld(keyBindings.keys[2 * action]) || isKeyHeld(keyBindings.keys[2 * action + 1]);
}

// Both bindings are tested, so that each one's latch follows its key.
static int pressed(int action)
{
    int first = isKeyPressed(keyBindings.keys[2 * action]);
    int second = isKeyPressed(keyBindings.keys[2 * action + 1]);
    return first || second;
}

// The mouse setting's sensitivity 0..100 as a factor of the cursor offset.
static float sensitivityFactor()
{
    float s = settingInRange(keyBindings.sensitivity, 0, 100) * 0.02f;
    return (s * s + 1) * 0.5f;
}

// The cursor's offset from the window centre, then the cursor put back.
static void takeCursorOffset(float* dx, float* dy)
{
    CursorPosition cursor = getCursorPosition();
    int halfWidth = getWindowWidth() / 2, halfHeight = getWindowHeight() / 2;
    *dy = (float)(cursor.y - halfHeight);
    if (keyBindings.convertMouse)
        *dy = -*dy;
    *dx = (float)(halfWidth - cursor.x);
    setCursorPosition(halfWidth, halfHeight);
}

void Console::readMenuControls()
{
    if (menuOpen) {
        float dx, dy;
        takeCursorOffset(&dx, &dy);
        // The menu's cursor runs the other way in x: right is down.
        dx = -dx;
        float factor = sensitivityFactor();
        dx *= factor;
        dy *= factor;
        if (dy < -50 || dx < -50)
            controls.menuUp = 1;
        if (dy > 50 || dx > 50)
            controls.menuDown = 1;
        if (pressed(ACTION_FIRE))
            controls.menuSelect = 1;
    }
    if (isKeyPressed(keyLeft) || isKeyPressed(keyUp))
        controls.menuUp = 1;
    if (isKeyPressed(keyRight) || isKeyPressed(keyDown))
        controls.menuDown = 1;
    if (isKeyPressed(keyEnter) || isKeyPressed(keySpacebar))
        controls.menuSelect = 1;
    if (isKeyPressed(keyEscape))
        controls.menuBack = 1;
}

void Console::readPlayControls()
{
    ConsoleControls& c = controls;
    c.fixedAltitude = held(ACTION_FIXED_ALTITUDE);
    c.forward = held(ACTION_FORWARD);
    c.backward = held(ACTION_BACKWARD);
    c.leftStep = held(ACTION_LEFT_STEP);
    c.rightStep = held(ACTION_RIGHT_STEP);
    c.moveUp = held(ACTION_MOVE_UP);
    c.moveDown = held(ACTION_MOVE_DOWN);
    c.fireHeld = held(ACTION_FIRE);
    c.firePressed = pressed(ACTION_FIRE);
    c.booster = held(ACTION_BOOSTER);
    static const int weaponActions[] = {ACTION_HAND_WEAPON_1, ACTION_HAND_WEAPON_2,        ACTION_HAND_WEAPON_3,
                                        ACTION_HAND_WEAPON_4, ACTION_RIGHT_SHOULDER_WEAPON, ACTION_LEFT_SHOULDER_WEAPON};
    for (int i = 0; i < 6; i++)
        if (held(weaponActions[i]))
            c.weaponChoice = i;
    c.zoom = held(ACTION_ZOOM);
    c.score = held(ACTION_SCORE);
    CursorPosition cursor = getCursorPosition();
    frameMouseX = cursor.x;
    frameMouseY = cursor.y;
    float dx, dy;
    takeCursorOffset(&dx, &dy);
    // A long frame (a load, a stall) would throw the view: its mouse is dropped.
    if (frameSeconds >= 0.2f) {
        c.mouseDX = c.mouseDY = 0;
    } else {
        float factor = sensitivityFactor();
        c.mouseDX = dx * factor;
        c.mouseDY = dy * factor;
    }
    if (!(chatTimer > 0)) {
        if (pressed(ACTION_CALL_MENU))
            c.menuRequest = 1;
        if (pressed(ACTION_TALK))
            c.talk = 1;
        else if (pressed(ACTION_TEAM_TALK))
            c.teamTalk = 1;
    }
    c.prevWeapon = pressed(ACTION_PRE_WEAPON);
    c.nextWeapon = pressed(ACTION_NEXT_WEAPON);
    c.helpKey = pressed(ACTION_HELP);
    if (pressed(ACTION_CHANGE_VIEWMODE))
        selectedView = currentView == 1 ? 2 : (currentView == 2 ? 3 : 1);
    if (isKeyHeld(keyHome) && isKeyHeld(keyEnd) && isKeyPressed(keyR)) {
        if (recording)
            stopRecording();
        else
            startRecording();
    }
}

void Console::processControlBy()
{
    controls = ConsoleControls{};
    if (loaded && (chatState != 0 || menuOpen))
        readMenuControls();
    else if (loaded)
        readPlayControls();
    // Also before loading: a client that waits for its zone hears the end.
    if (pnIsSessionEnded())
        controls.menuRequest = 1;
}
