#pragma once

#include <cstdint>

// The walk-around view: a free first-person camera over the ground with the
// session's chat. Its handlers sit in the front-end dispatch for the game's
// mode, which runs the game frame instead, so nothing reaches them there.

enum { LOUNGE_SLOTS = 16 };

struct LoungeSlot {
    float position[3];
    float heading;
};

extern float loungePosition[3];
extern float loungeHeading; // degrees, 0..360
extern float loungeHeadingSin, loungeHeadingCos;
extern float loungePitch; // look height, -50..50
extern int loungeChatOpen;
extern LoungeSlot loungeSlots[LOUNGE_SLOTS];
