/*
 * Turns the pointer position and the held keys into a walking viewpoint and handles the chat line
 * typed there. The mouse handler changes heading and pitch; the key handler moves the position,
 * then places the camera from both. Heading, sine and cosine belong together and are written by
 * turnTo. The player's own entry in loungeSlots receives a copy of heading and position.
 */
#include "screens/multi/lounge.h"

#include "foundation/platform/input_devices.h"
#include "foundation/platform/key_codes.h"
#include "foundation/text2d/virtual_screen.h"
#include "network/peer_session.h"
#include "screens/input/input_dispatch.h"
#include "screens/screen_modes.h"
#include "shell/game_start.h"
#include "shell/interface_mode.h"
#include "shell/settings.h"
#include "shell/text_entry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

float loungePosition[3];
float loungeHeading;
// These fit heading 0, so walking works before the first turn.
float loungeHeadingSin, loungeHeadingCos = 1;
float loungePitch;
int loungeChatOpen;
LoungeSlot loungeSlots[LOUNGE_SLOTS];

static const float degreesToRadians = 3.141592f / 180;

static LoungeSlot* ownLoungeSlot()
{
    // Gives null when the own slot number is 16 or more, so callers must test the result.
    return ownSlot < LOUNGE_SLOTS ? &loungeSlots[ownSlot] : nullptr;
}

static void turnTo(float heading)
{
    loungeHeading = heading;
    loungeHeadingSin = sinf(loungeHeading * degreesToRadians);
    loungeHeadingCos = cosf(loungeHeading * degreesToRadians);
    if (LoungeSlot* slot = ownLoungeSlot())
        slot->heading = loungeHeading;
}

void handleLoungeMouse()
{
    if (loungeChatOpen)
        return;
    // The turning speed grows with the distance from the middle, x 320: at x 316 and frameFactor 1
    // the heading gains 4 * 0.28125 = 1.125 degrees. Crossing 360 restarts at 0 and crossing 0
    // restarts at 360, which keeps the heading in range.
    if (mouseX < 320) {
        float heading = loungeHeading + (320 - mouseX) * 0.28125f * frameFactor;
        turnTo(heading > 360 ? 0 : heading);
    } else if (mouseX > 320) {
        float heading = loungeHeading - (mouseX - 320) * 0.28125f * frameFactor;
        turnTo(heading < 0 ? 360 : heading);
    }
    // The pointer above the middle raises the look height, below it lowers it: y 200 adds 4 at
    // frameFactor 1.
    if ((mouseY < 240 && loungePitch < 50) || (mouseY > 240 && loungePitch > -50))
        loungePitch += (240 - mouseY) * 0.1f * frameFactor;
}

static int binding(int action)
{
    // Two entries are kept for each action; the lounge reads the first.
    return keyBindings.keys[2 * action];
}

static void openLoungeChat()
{
    // The keyboard device is given up while text is typed; closeLoungeChat creates it again, so
    // the two must stay paired.
    releaseKeyboardDevice();
    textEntryActive = 1;
    beginTextEntry(50);
    loungeChatOpen = 1;
    inputCooldown = 20;
    textEntryPosition[0] = 50;
    textEntryPosition[1] = 460;
}

static void closeLoungeChat()
{
    if (textEntryBuffer[0]) {
        pnSendChatText(textEntryBuffer);
        // chatLine owns heap memory, so the old line is freed before the copy replaces it. If the
        // copy fails, chatLine is null and is not marked ready.
        free(chatLine);
        chatLine = strdup(textEntryBuffer);
        chatLineReady = chatLine != nullptr;
    } else {
        chatLineReady = 0;
    }
    loungeChatOpen = 0;
    clearKeyLatches();
    createKeyboardDevice();
}

static void walk()
{
    float step = 3 * frameFactor;
    if (isKeyHeld(binding(ACTION_FORWARD))) {
        loungePosition[0] += loungeHeadingSin * step;
        loungePosition[2] += loungeHeadingCos * step;
    }
    if (isKeyHeld(binding(ACTION_BACKWARD))) {
        loungePosition[0] -= loungeHeadingSin * step;
        loungePosition[2] -= loungeHeadingCos * step;
    }
    // Sideways is the heading plus 90 degrees, and a left step adds it: at heading 0 it moves
    // along +x. Keys add up, so forward and backward together cancel out.
    float side = loungeHeading + 90;
    if (side >= 360)
        side -= 360;
    float sideSin = sinf(side * degreesToRadians), sideCos = cosf(side * degreesToRadians);
    if (isKeyHeld(binding(ACTION_LEFT_STEP))) {
        loungePosition[0] += sideSin * step;
        loungePosition[2] += sideCos * step;
    }
    if (isKeyHeld(binding(ACTION_RIGHT_STEP))) {
        loungePosition[0] -= sideSin * step;
        loungePosition[2] -= sideCos * step;
    }
}

static void placeLoungeCamera()
{
    // The eye stands 50 units behind the position and 10 above it. At the origin with heading and
    // pitch 0 it is at (0, 10, -50), looking at (0, 0, 0).
    interfaceCameraTarget[0] = loungePosition[0];
    interfaceCameraTarget[1] = loungePosition[1] + loungePitch;
    interfaceCameraTarget[2] = loungePosition[2];
    interfaceCameraEye[0] = loungePosition[0] - loungeHeadingSin * 50;
    interfaceCameraEye[1] = loungePosition[1] + 10;
    interfaceCameraEye[2] = loungePosition[2] - loungeHeadingCos * 50;
    if (LoungeSlot* slot = ownLoungeSlot())
        memcpy(slot->position, loungePosition, sizeof(slot->position));
}

void handleLoungeKeys()
{
    if (!loungeChatOpen && isKeyPressed(binding(ACTION_TALK)))
        openLoungeChat();
    if (isKeyPressed(keyEscape)) {
        pnSendSessionClosed();
        returnToMainMenu();
    }
    walk();
    placeLoungeCamera();
    if (isKeyPressed(keyZ))
        fovZoomState = fovZoomState == 1 ? 2 : 1;
    // Text entry going inactive while the chat is open means that typing has ended. A chat opened
    // earlier in this call has textEntryActive set and so stays open.
    if (loungeChatOpen && !textEntryActive)
        closeLoungeChat();
}
