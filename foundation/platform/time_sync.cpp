/*
 * Measures the time between successive `getFrameTime` calls with the performance counter. The
 * first call sets up the starting point, so its result is close to zero; `clear` makes the next
 * call start over.
 */
#include "foundation/platform/time_sync.h"

#include "foundation/platform/error_reporter.h"
#include "foundation/platform/performance_counter.h"

static ErrorReporter errorReporter("class TimeSync");

TimeSync::TimeSync()
{
    clear();
}

TimeSync::~TimeSync() {}

void TimeSync::clear()
{
    initialized = 0;
    frameCount = 0;
    frequency = 0;
    lastCounter = 0;
    delta = 0;
    accumulated = 0;
    framesPerSecond = 0;
    frameTime = 0;
    maxFrameTime = 0;
}

float TimeSync::getFrameTime()
{
    if (!initialized) {
        if (!queryPerformanceFrequency(&frequency) || !queryPerformanceCounter(&lastCounter) || frequency <= 0)
            errorReporter.reportTerminationBy("invalid system time");
        // A positive limit set after `clear` is kept; otherwise a frame counts as at most 1/15 s.
        if (!(maxFrameTime > 0))
            maxFrameTime = 0.06666667f;
        initialized = 1;
    }
    frameCount++;
    int64_t counter = 0;
    queryPerformanceCounter(&counter);
    delta = counter - lastCounter;
    lastCounter = counter;
    accumulated += delta;
    if (accumulated > frequency) {
        // With a frequency of 1000, 61 frames over 1010 counts give 1000 * 61 / 1010, about 60.4.
        framesPerSecond = accumulated > 0 ? (float)((double)frequency * frameCount / (double)accumulated) : 0.0f;
        accumulated = 0;
        frameCount = 0;
    }
    frameTime = (float)((double)delta / (double)frequency);
    if (frameTime > maxFrameTime)
        frameTime = maxFrameTime;
    return frameTime;
}
