#include "tests/support/stepped_clock.h"

#include "foundation/platform/performance_counter.h"

#include <cstdint>

static int64_t clockNow = 0;

static bool readSteppedCounter(int64_t* value)
{
    clockNow += 1000000 / 15;
    *value = clockNow;
    return true;
}

static bool readSteppedFrequency(int64_t* value)
{
    *value = 1000000;
    return true;
}

void useSteppedClock()
{
    performanceCounterReader = readSteppedCounter;
    performanceFrequencyReader = readSteppedFrequency;
}
