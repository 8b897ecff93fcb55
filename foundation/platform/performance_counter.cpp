/*
 * Serves the counter and its frequency through two replaceable function pointers that start at
 * SDL's readers.
 */
#include "foundation/platform/performance_counter.h"

#include <SDL2/SDL.h>

static bool readSdlCounter(int64_t* value)
{
    *value = (int64_t)SDL_GetPerformanceCounter();
    return true;
}

static bool readSdlFrequency(int64_t* value)
{
    *value = (int64_t)SDL_GetPerformanceFrequency();
    // Zero could not serve as a divisor and counts as failure, though it is still stored.
    return *value > 0;
}

CounterReader performanceCounterReader = readSdlCounter;
CounterReader performanceFrequencyReader = readSdlFrequency;

bool queryPerformanceCounter(int64_t* value)
{
    return performanceCounterReader(value);
}

bool queryPerformanceFrequency(int64_t* value)
{
    return performanceFrequencyReader(value);
}
