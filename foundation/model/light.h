#pragma once

#include "foundation/math/packed_color.h"
#include "foundation/math/vector.h"

#include <cstdint>
#include <cstdio>

// Up to 1024 light factors that shade shape vertex colours in software.

enum { LIGHT_FACTOR_COUNT = 1024, LIGHT_FACTOR_RECORD_SIZE = 44 };

enum LightFactorKind {
    LIGHT_AMBIENT = 0,
    LIGHT_DIRECTIONAL = 1,
    LIGHT_POINT = 2,
    LIGHT_POSITIONAL = 3 // point light with a facing term; only zone files carry it
};

struct LightFactor {
    int32_t index; // its own slot
    int32_t inUse;
    int32_t kind;
    PackedColor color;
    Vec3 position;  // kinds 2 and 3
    Vec3 direction; // kind 1: where the light travels
    float range;    // kinds 2 and 3
};

class Light {
public:
    Light();
    virtual ~Light();

    void clear();
    // The rotated light block of a zone file.
    void loadFrom(FILE* file);
    void addFactorBy(const LightFactor& factor);
    void addAmbientFactorBy(PackedColor color);
    void addDirectionalFactorBy(PackedColor color, const Vec3& direction);
    void addPointFactorBy(PackedColor color, float range, const Vec3& position);

    LightFactor factorPool[LIGHT_FACTOR_COUNT];
    int32_t endIndex;       // one past the highest slot ever used
    int32_t firstFreeIndex;
    int32_t changed;        // set by every add; units recompute their colours while set
};
