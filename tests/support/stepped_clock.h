#pragma once

// A clock that moves one fifteenth of a second each time it is read: every
// frame of a whole-program test is then a full frame of time, however slow
// the drawing is, and its run is the same on every machine.
void useSteppedClock();
