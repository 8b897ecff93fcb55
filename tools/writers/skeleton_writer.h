#pragma once

#include "foundation/model/skeleton.h"

#include <cstdint>
#include <string>
#include <vector>

// Writers of the two skeleton formats the engine reads: the binary ske
// image and ASE scene text.

struct SkeletonSourceNode {
    std::string name;
    int parent; // -1 root
    Vec3 position;
    Rotation rotation;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
};

struct SkeletonSource {
    int duration; // ms
    std::vector<SkeletonSourceNode> nodes;
};

// Fills every key's duration and delta from the key times and values, as
// the engine links the keys it reads from ASE.
void linkSkeletonKeys(SkeletonSource& skeleton);
std::vector<uint8_t> encodeSke(const SkeletonSource& skeleton);

// ASE values are as the file holds them: Z up, rotation keys relative to
// the key before.
struct AsePositionKey {
    int tick;
    Vec3 position;
};

struct AseRotationKey {
    int tick;
    Vec3 axis;
    float angle;
};

struct AseSourceNode {
    std::string name;
    std::string parent; // empty: none
    Vec3 position;      // scene transform
    Vec3 axis;
    float angle;
    std::vector<AsePositionKey> positionKeys;
    std::vector<AseRotationKey> rotationKeys;
};

struct AseSource {
    int lastFrame;
    int frameSpeed;
    int ticksPerFrame;
    std::vector<AseSourceNode> nodes;
};

std::string encodeAse(const AseSource& scene);
