#pragma once

// The way a player with no pilot takes to the main menu in a whole-program
// test: a key on the title, the name "Ace" in the entry that opens by
// itself, the first face, and the start with the new pilot. Call `step`
// once per loop pass; it answers true once the main menu has settled.
class MainMenuRoad {
public:
    bool step();
    int at() const { return stage; }

private:
    int stage = 0;
    int waited = 0;
};

// No panel opening, text box cooldown or transition is running.
bool interfaceSettled();
