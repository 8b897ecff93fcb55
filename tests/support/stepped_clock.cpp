/*
 * Puts a microsecond count in place of the platform's performance counter; each read moves it on
 * by 66666, whoever reads.
 */
#include "tests/support/stepped_clock.h"

#include "foundation/platform/performance_counter.h"

#include <chrono>
#include <cstdint>
#include <thread>

static int64_t clockNow = 0;
static bool heldToWallClock = false;
static std::chrono::steady_clock::time_point wallStart;

static bool readSteppedCounter(int64_t* value)
{
    clockNow += 1000000 / 15;
    *value = clockNow;
    // Waits only when the count is ahead: fifteen reads from zero make 999990, not returned until
    // about a second after wallStart.
    if (heldToWallClock)
        std::this_thread::sleep_until(wallStart + std::chrono::microseconds(clockNow));
    return true;
}

static bool readSteppedFrequency(int64_t* value)
{
    *value = 1000000;
    return true;
}

void useSteppedClock(bool heldToRealTime)
{
    heldToWallClock = heldToRealTime;
    wallStart = std::chrono::steady_clock::now();
    performanceCounterReader = readSteppedCounter;
    performanceFrequencyReader = readSteppedFrequency;
}
