#pragma once

#include "foundation/model/skeleton.h"

// Keys for the skeleton sources of the model tests.
inline PositionKey positionKey(int time, Vec3 position)
{
    PositionKey key = {};
    key.time = time;
    key.position = position;
    return key;
}

inline RotationKey rotationKey(int time, Rotation rotation)
{
    RotationKey key = {};
    key.time = time;
    key.rotation = rotation;
    return key;
}
