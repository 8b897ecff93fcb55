/*
 * Spreads the key chord over several calls, so that the game sees Home and End down before R.
 */
#include "tests/support/recording_keys.h"

#include "tests/support/program_driver.h"

bool RecordingKeys::toggle()
{
    switch (step++) {
    case 0:
        sendKey(SDL_SCANCODE_HOME, true);
        sendKey(SDL_SCANCODE_END, true);
        return false;
    case 1: sendKey(SDL_SCANCODE_R, true); return false;
    case 2:
        sendKey(SDL_SCANCODE_R, false);
        sendKey(SDL_SCANCODE_HOME, false);
        sendKey(SDL_SCANCODE_END, false);
        return false;
    default: // the game has read the keys in the pass between
        // The fourth call ends one toggle; the fifth starts another.
        step = 0;
        return true;
    }
}
