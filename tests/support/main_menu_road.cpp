/*
 * Walks the shell's screens as a small state machine: stages 0 to 3 each wait for their screen to
 * settle and press one key, and the stage after lets that key go. The release is sent again on
 * each pass spent waiting.
 */
#include "tests/support/main_menu_road.h"

#include "screens/pilot_select/pilot_selection.h"
#include "shell/interface_mode.h"
#include "shell/panel_opening.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/support/program_driver.h"

bool interfaceSettled()
{
    return !panelAnimating && inputCooldown <= 0 && transitionState == TRANSITION_IDLE;
}

// Each key goes down when its screen is ready and up at the next pass.
bool MainMenuRoad::step()
{
    switch (stage) {
    case 0:
        if (interfaceMode == 200 && interfaceSettled()) {
            sendKey(SDL_SCANCODE_RETURN, true);
            stage = 1;
        }
        break;
    case 1:
        sendKey(SDL_SCANCODE_RETURN, false);
        if (interfaceMode == 210 && textBoxWindow && interfaceSettled()) {
            typeText("Ace");
            sendKey(SDL_SCANCODE_RETURN, true);
            stage = 2;
        }
        break;
    case 2:
        sendKey(SDL_SCANCODE_RETURN, false);
        // The count runs only while the face choice is settled, since && stops at the first false:
        // the key goes down on the eleventh such pass.
        if (pilotSelectState == PILOT_FACE_CHOICE && interfaceSettled() && ++waited > 10) {
            sendKey(SDL_SCANCODE_O, true);
            stage = 3;
        }
        break;
    case 3:
        sendKey(SDL_SCANCODE_O, false);
        if (pilotSelectState == PILOT_LIST && interfaceSettled()) {
            sendKey(SDL_SCANCODE_I, true);
            stage = 4;
        }
        break;
    case 4:
        sendKey(SDL_SCANCODE_I, false);
        // The pass that finds the menu still answers false; true comes from the next call.
        if (interfaceMode == 300 && transitionState == TRANSITION_IDLE && !transitionEnded)
            stage = 5;
        break;
    default: return true;
    }
    return false;
}
