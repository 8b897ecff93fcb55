/*
 * Adds up elapsed counter ticks into a time in seconds. `initTimer` must run first, as it sets the
 * shift and tick length that `getTime` relies on.
 */
#include "foundation/platform/timer.h"

#include "foundation/platform/performance_counter.h"
#include "foundation/platform/message_box.h"

int timerShift;
double secondsPerTick;
double currentTime;
double previousTime;
uint32_t lastTicks;
int sameTimeCount;
int timerFirstCall = 1;

void initTimer()
{
    int64_t frequency = 0;
    if (!queryPerformanceFrequency(&frequency))
        showUserMessage("No hardware timer available");
    uint64_t shifted = (uint64_t)frequency;
    timerShift = 0;
    // Halves the rate until it is at most 2,000,000: 1,000,000,000 Hz takes 9 shifts and becomes
    // 1,953,125.
    while ((shifted >> 32) != 0 || shifted > 2000000) {
        shifted >>= 1;
        timerShift++;
    }
    currentTime = previousTime = 0;
    uint32_t low = (uint32_t)shifted;
    secondsPerTick = low ? 1.0 / (double)low : 0.0;
}

double getTime()
{
    int64_t counter = 0;
    queryPerformanceCounter(&counter);
    uint32_t now = (uint32_t)((uint64_t)counter >> timerShift);
    if (timerFirstCall) {
        lastTicks = now;
        timerFirstCall = 0;
        return currentTime;
    }
    // A large backward jump is the 32-bit count wrapping: from 0xFFFFFFF0 to 0x10 the unsigned
    // difference is 32 ticks. A small one leaves the time unchanged.
    if (lastTicks < now || lastTicks - now > 0x0FFFFFFFu) {
        uint32_t delta = now - lastTicks;
        lastTicks = now;
        double result = currentTime + delta * secondsPerTick;
        currentTime = result;
        if (result != previousTime) {
            sameTimeCount = 0;
        } else if (++sameTimeCount > 100000) {
            result += 1.0;
            currentTime = result;
            sameTimeCount = 0;
        }
        previousTime = result;
        return result;
    }
    lastTicks = now;
    return currentTime;
}

void waitTicks(double ticks)
{
    double start = getTime();
    while ((getTime() - start) * 60.0 < ticks) {
    }
}
