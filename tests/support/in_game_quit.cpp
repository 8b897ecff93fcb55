/*
 * Plays the quit from the console's menu state alone: each pass either lets go of the key sent
 * last or picks the next one, so a press and its release never share a pass.
 */
#include "tests/support/in_game_quit.h"

#include "control/console.h"
#include "control/hud.h"
#include "tests/support/program_driver.h"

// A little longer than the menu's fade-in, after which it serves keys.
static const float menuReadyAfter = 0.3f;

void InGameQuit::pass(const Console& game)
{
    if (held) {
        sendKey((SDL_Scancode)held, false);
        held = 0;
        return;
    }
    if (done)
        return;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    if (!game.menuOpen)
        key = SDL_SCANCODE_ESCAPE;
    else if (game.menuFadeTime < menuReadyAfter)
        return;
    else if (game.menuKind == MENU_MAIN && game.menuChoice == MENU_ENTRY_QUIT)
        key = SDL_SCANCODE_RETURN;
    else if (game.menuKind == MENU_CONFIRM_QUIT && game.menuChoice == 0) {
        key = SDL_SCANCODE_RETURN;
        // Set together with the press; the key still comes up in the next pass, because held is
        // looked at before done.
        done = true;
    }
    if (key == SDL_SCANCODE_UNKNOWN)
        return;
    sendKey(key, true);
    held = key;
}
