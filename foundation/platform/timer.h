#pragma once

#include <cstdint>

// The interface clock: seconds from the high-resolution counter, never
// running backwards.
extern int timerShift;
extern double secondsPerTick;
extern double currentTime;
extern double previousTime;
extern uint32_t lastTicks;
extern int sameTimeCount;
extern int timerFirstCall;

void initTimer();
double getTime();
void waitTicks(double ticks); // busy-waits n 1/60-s ticks
