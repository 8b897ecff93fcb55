#pragma once

// A clock that moves one fifteenth of a second each time it is read: every
// frame of a whole-program test is then a full frame of time, however slow
// the drawing is, and its run is the same on every machine. Held to real
// time, it never runs ahead of the wall clock (a read waits for it), so that
// a fast program's count-downs last at least as long as they would in play.
void useSteppedClock(bool heldToRealTime = false);
