#pragma once

#include "foundation/math/vector.h"

#include <SDL2/SDL.h>

class Console;

// A scripted pilot of the own machine in a whole-program test, played once
// per loop pass through the keys and the mouse as a player would: fire (a
// click) enters the battle and re-enters after a death; then the machine
// turns by mouse towards its goal, walks in and fires once lined up.
class MachinePilot {
public:
    // Walks to a point of the zone; true once within `reach` of it.
    bool walkTo(Console& game, Vec3 point, float reach);
    // Hunts the nearest foe: every other machine, or in team play every
    // machine of another team.
    void fight(Console& game);
    // Only enters (and re-enters) the battle, then stands and waits.
    void standBy(Console& game);
    // Leaves the game by the in-game menu: ESCAPE opens it, RETURN on its
    // quit entry asks and RETURN confirms. True once the game is being left.
    bool quitByMenu(Console& game);
    // Lets go of every key and button it holds.
    void letGo();

    int teamSlot = 0;   // the team it asks for when the game offers the choice: 0 red, 1 blue
    int aimedShots = 0; // passes fired while lined up on a foe

private:
    bool enter(Console& game);
    void chooseTeam(Console& game);
    void tap(SDL_Scancode key);
    // Turns towards `point`; answers the angle still to turn, in tenths of
    // a degree.
    float turnTowards(Console& game, Vec3 point);
    void holdForward(bool down);
    void holdFire(bool down);

    int enterPasses = 0;
    int menuPasses = 0;
    int tapped = 0; // SDL_Scancode of the key to let go at the next pass
    bool forwardHeld = false;
    bool fireHeld = false;
};
