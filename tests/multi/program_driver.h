#pragma once

#include "foundation/platform/message_queue.h"
#include "foundation/platform/platform_events.h"
#include "foundation/platform/window.h"
#include "screens/input/input_dispatch.h"
#include "screens/multi/join_panel.h"
#include "screens/multi/multi_screen.h"
#include "screens/pilot_select/pilot_selection.h"
#include "shell/interface_mode.h"
#include "shell/main_window.h"
#include "shell/panel_opening.h"
#include "shell/status_message.h"
#include "shell/text_entry.h"
#include "shell/tunnel.h"
#include "tests/support/program_driver.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Plays a whole program as a player would, once per loop pass (a timer with
// no period fires every pass): each step waits for its moment, then presses
// its key, which is let go on the next pass.
struct ProgramStep {
    const char* name;
    std::function<bool()> ready;
    SDL_Scancode key;                // SDL_SCANCODE_UNKNOWN: no key
    std::function<void()> act = {};  // run when the step is taken
};

class ProgramDriver {
public:
    std::vector<ProgramStep> steps;
    size_t next = 0;
    SDL_Scancode held = SDL_SCANCODE_UNKNOWN;
    std::string log;

    // One pass: the held key goes up, then the next step that is ready runs.
    void pass()
    {
        if (held != SDL_SCANCODE_UNKNOWN) {
            sendKey(held, false);
            held = SDL_SCANCODE_UNKNOWN;
            return;
        }
        if (next >= steps.size() || !steps[next].ready())
            return;
        ProgramStep& step = steps[next++];
        log += step.name;
        log += " ";
        if (step.act)
            step.act();
        if (step.key != SDL_SCANCODE_UNKNOWN) {
            sendKey(step.key, true);
            held = step.key;
        }
    }
    bool finished() const { return next >= steps.size(); }
    const char* waitingFor() const { return next < steps.size() ? steps[next].name : "nothing"; }

    static void sendKey(SDL_Scancode scancode, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = scancode;
        handlePlatformEvent(&event);
    }
    static void type(const char* utf8)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
        handlePlatformEvent(&event);
    }
};

inline bool interfaceSettled()
{
    return !panelAnimating && inputCooldown <= 0 && transitionState == TRANSITION_IDLE && !messageBoxShown;
}

// A panel of the multiplayer screen open and taking input.
inline bool multiPanelOpen(int subScreen)
{
    return interfaceMode == 400 && enteredInterfaceMode == 400 && multiSubScreen == subScreen && panelState == PANEL_AT_REST && interfaceSettled();
}

// From the title through a new pilot "Ace" and the main menu to the
// multiplayer menu at rest.
inline std::vector<ProgramStep> stepsToMultiScreen(const char* pilot)
{
    std::string name = pilot;
    return {
        {"title", [] { return interfaceMode == 200 && interfaceSettled(); }, SDL_SCANCODE_RETURN},
        {"name", [] { return interfaceMode == 210 && textBoxWindow && interfaceSettled(); }, SDL_SCANCODE_RETURN,
         [name] { ProgramDriver::type(name.c_str()); }},
        {"face", [] { return pilotSelectState == PILOT_FACE_CHOICE && interfaceSettled(); }, SDL_SCANCODE_O},
        {"pilot", [] { return pilotSelectState == PILOT_LIST && !textBoxWindow && interfaceSettled(); },
         SDL_SCANCODE_I},
        {"menu", [] { return interfaceMode == 300 && interfaceSettled() && !transitionEnded; }, SDL_SCANCODE_M},
        {"multi",
         [] {
             return interfaceMode == 400 && enteredInterfaceMode == 400 && multiSubScreen == MULTI_MENU &&
                    interfaceSettled() && !menuSlideActive;
         },
         SDL_SCANCODE_UNKNOWN},
    };
}
