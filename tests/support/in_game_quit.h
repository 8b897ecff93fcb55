#pragma once

class Console;

// Leaves a match as its player does: Esc calls the in-game menu, Return
// takes its QUIT, Return again confirms. Called once a pass while playing;
// a key goes down in one pass and up in the next, and each waits until the
// menu has faded in and takes keys.
class InGameQuit {
public:
    void pass(const Console& game);
    bool confirmed() const { return done; }

private:
    int held = 0; // the scancode to let go, 0 for none
    bool done = false;
};
