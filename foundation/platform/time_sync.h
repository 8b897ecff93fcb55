#pragma once

#include <cstdint>

// The game's frame timer: seconds of the last frame, clamped, and a
// frames-per-second figure renewed after each second gathered.
class TimeSync {
public:
    TimeSync();
    virtual ~TimeSync();

    void clear();
    float getFrameTime();

    int32_t initialized;
    int32_t frameCount;
    int64_t frequency;
    int64_t lastCounter;
    int64_t delta;
    int64_t accumulated;
    float framesPerSecond;
    float frameTime;
    float maxFrameTime;
};
