/*
 * Keeps the light factors in a fixed pool, filled one by one or from a zone file's light block.
 * Slots below `endIndex` have been used, and `firstFreeIndex` names the lowest free slot or equals
 * `endIndex` when there is no gap. The add methods for single kinds build a zeroed factor and
 * leave slot, index and use mark to `addFactorBy`. Loading restores the pool together with both
 * indices.
 */
#include "foundation/model/light.h"

#include "foundation/model/model_file.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <cstring>

static ErrorReporter errorReporter("class Light");

Light::Light()
{
    memset(factorPool, 0, sizeof(factorPool));
    changed = 0;
    clear();
}

Light::~Light() {}

// Forgets the factors by resetting the indices; the old records stay in the pool until they are
// overwritten.
void Light::clear()
{
    endIndex = 0;
    firstFreeIndex = 0;
}

// Fills the lowest free slot, then looks for the next one. With slots 0 and 2 in use and
// `endIndex` 3, the factor goes into slot 1, the search passes slot 2, and `firstFreeIndex`
// becomes 3. The next add then extends the used range.
void Light::addFactorBy(const LightFactor& factor)
{
    if (firstFreeIndex >= LIGHT_FACTOR_COUNT)
        errorReporter.reportTerminationBy("factorPool overflow(%d) - addFactorBy()", firstFreeIndex);
    if (firstFreeIndex == endIndex) {
        endIndex++;
        // The slot past the end stops the search for the next free slot.
        if (endIndex < LIGHT_FACTOR_COUNT)
            factorPool[endIndex].inUse = 0;
    }
    int slot = firstFreeIndex;
    factorPool[slot] = factor;
    // Overrides whatever index and use mark the caller's factor carried.
    factorPool[slot].index = slot;
    factorPool[slot].inUse = 1;
    int next = slot + 1;
    while (next < endIndex && factorPool[next].inUse)
        next++;
    firstFreeIndex = next;
    changed = 1;
}

void Light::addAmbientFactorBy(PackedColor color)
{
    LightFactor factor = {};
    factor.kind = LIGHT_AMBIENT;
    factor.color = color;
    addFactorBy(factor);
}

void Light::addDirectionalFactorBy(PackedColor color, const Vec3& direction)
{
    LightFactor factor = {};
    factor.kind = LIGHT_DIRECTIONAL;
    factor.color = color;
    factor.direction = direction;
    addFactorBy(factor);
}

void Light::addPointFactorBy(PackedColor color, float range, const Vec3& position)
{
    LightFactor factor = {};
    factor.kind = LIGHT_POINT;
    factor.color = color;
    factor.range = range;
    factor.position = position;
    addFactorBy(factor);
}

static bool readRotatedBytes(FILE* file, uint8_t* bytes, size_t size)
{
    return readRotatedFrom(bytes, 1, size, file) == size;
}

static bool readRotatedInt(FILE* file, int32_t* value)
{
    uint8_t bytes[4];
    if (!readRotatedBytes(file, bytes, sizeof(bytes)))
        return false;
    ByteReader reader(bytes, sizeof(bytes));
    *value = reader.i32();
    return true;
}

// Reads one record whole, then decodes it in file order: three integers, four colour bytes, two
// vectors and the range, 12 + 4 + 24 + 4 = 44 bytes. The order of these reads is the format and
// must not change.
static bool readFactor(FILE* file, LightFactor* factor)
{
    uint8_t bytes[LIGHT_FACTOR_RECORD_SIZE];
    if (!readRotatedBytes(file, bytes, sizeof(bytes)))
        return false;
    ByteReader reader(bytes, sizeof(bytes));
    factor->index = reader.i32();
    factor->inUse = reader.i32();
    factor->kind = reader.i32();
    factor->color.r = reader.u8();
    factor->color.g = reader.u8();
    factor->color.b = reader.u8();
    factor->color.a = reader.u8();
    factor->position = readVec3From(reader);
    factor->direction = readVec3From(reader);
    factor->range = reader.f32();
    return reader.ok();
}

// The block holds the end index, the first free index, the records and the changed flag. A short
// read or an invalid count ends the load, and the three fields are set only after everything was
// read. A first free index above the end is refused because `addFactorBy` would fill that slot
// without extending the used range.
void Light::loadFrom(FILE* file)
{
    int32_t end = 0, firstFree = 0, changedFlag = 0;
    if (!readRotatedInt(file, &end) || !readRotatedInt(file, &firstFree))
        errorReporter.reportTerminationBy("can't read light block - loadFrom()");
    // The counts decide how many records are read into the pool.
    if (end < 0 || end > LIGHT_FACTOR_COUNT || firstFree < 0 || firstFree > end)
        errorReporter.reportTerminationBy("invalid light block(%d/%d) - loadFrom()", firstFree, end);
    for (int i = 0; i < end; i++)
        if (!readFactor(file, &factorPool[i]))
            errorReporter.reportTerminationBy("can't read light block - loadFrom()");
    if (!readRotatedInt(file, &changedFlag))
        errorReporter.reportTerminationBy("can't read light block - loadFrom()");
    endIndex = end;
    firstFreeIndex = firstFree;
    changed = changedFlag;
}
