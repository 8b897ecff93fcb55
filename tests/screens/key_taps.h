#pragma once

#include "foundation/platform/platform_events.h"
#include "shell/text_entry.h"

#include <SDL2/SDL.h>

// One tap of a key as a frame sees it: down, the screen's key handler, up,
// and the next frame's start, so the following tap reads as a new press.
inline void tapKey(SDL_Scancode scancode, void (*handler)())
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    handlePlatformEvent(&event);
    handler();
    event.type = SDL_KEYUP;
    handlePlatformEvent(&event);
    beginInputFrame();
    clearKeyLatches();
}
