// The in-game menu. Until its main and team entries are built it serves
// the quit confirmation and Back.
#include "control/console.h"

#include "foundation/audio/sound_table.h"

void Console::openMenuBy(int kind, int choice)
{
    menuOpen = 1;
    menuKind = kind;
    menuChoice = choice;
    menuFadeTime = 0;
    // Without a slot there is nothing to join or choose: only the quit.
    if (playerSlot == -1) {
        menuKind = MENU_CONFIRM_QUIT;
        menuChoice = 0;
    }
}

void Console::processMenuBy()
{
    if (menuFadeTime < 0.25f) {
        menuFadeTime += frameSeconds;
        return;
    }
    menuFadeTime += frameSeconds;
    if (controls.menuUp || controls.menuDown || controls.menuSelect || controls.menuBack)
        playSoundBy(9, 100);
    if (controls.menuBack) {
        menuOpen = 0;
        return;
    }
    if (menuKind != MENU_CONFIRM_QUIT)
        return;
    if (controls.menuUp)
        menuChoice = 0;
    if (controls.menuDown)
        menuChoice = 1;
    if (controls.menuSelect) {
        if (menuChoice == 0)
            controls.menuRequest = 1;
        menuOpen = 0;
    }
}
