#pragma once

#include <cstdint>

// The high-resolution counter. Tests replace the readers to drive the clocks.
typedef bool (*CounterReader)(int64_t* value);

extern CounterReader performanceCounterReader;
extern CounterReader performanceFrequencyReader;

bool queryPerformanceCounter(int64_t* value);
bool queryPerformanceFrequency(int64_t* value);
