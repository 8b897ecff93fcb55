// Zone life until the mission, item and object code is built: only what
// loading and resetting a zone need of it.
#include "world/stage.h"

#include "foundation/render/view_volume.h"
#include "foundation/model/shape_shading.h"

#include <cstring>

// Cuts the text to fit and always ends it: ten characters into a size of 4 leave three and the
// zero. The size must be at least 1, since size - 1 would wrap round at 0.
static void copyBoundedText(char* out, size_t size, const char* text)
{
    size_t length = strnlen(text, size - 1);
    memcpy(out, text, length);
    out[length] = 0;
}

void Stage::processTriggers() {}

void Stage::processCommandBy(int, int, int) {}

void Stage::addMessageBy(int, int) {}

void Stage::clearMessages()
{
    // Both counters go back together, so no message written earlier is left to read.
    messageWriteCount = messageReadCount = 0;
}

void Stage::processItemStateBy(float) {}

void Stage::renderItemsBy(ViewVolume*) {}

void Stage::resetObjects()
{
    // The objects own the runs taken from the colour heap, so the heap is emptied along with them.
    objectShadingColorUsed = 0;
    objectCount = objectFirstFree = 0;
    for (ZoneObject& object : objectPool)
        object.active = 0;
}

int Stage::addObjectBy(const ObjectInfo& info)
{
    // objectFirstFree is the lowest free slot, and equals the pool size when there is none.
    if (objectFirstFree >= OBJECT_POOL_SIZE) {
        stageErrorReporter.reportMessageBy("objectPool overflow(%d/%d)-addObjectBy()", objectFirstFree + 1,
                                           OBJECT_POOL_SIZE);
        return -1;
    }
    int slot = objectFirstFree;
    initObjectBy(slot, info);
    if (slot == objectCount)
        objectCount++;
    objectFirstFree = slot + 1;
    // With slots 0, 1 and 3 in use and a count of 4, the new object takes slot 2, the count stays
    // 4 and the search moves on to 4. Stopping at objectCount is enough, as slots from there on
    // are free.
    while (objectFirstFree < objectCount && objectPool[objectFirstFree].active)
        objectFirstFree++;
    return slot;
}

// Takes `count` colours from the shading heap for an object.
static PackedColor* takeShadingColors(Stage& stage, int slot, int count)
{
    // Checked before anything is taken. A count of 0 passes and uses up nothing, which is the case
    // for an object without a shape.
    if (stage.objectShadingColorUsed + count > OBJECT_SHADING_HEAP_SIZE)
        stageErrorReporter.reportTerminationBy(
            "object(%d) objectShapeElementShadingColorHeap overflow(%d/%d) - initObjectBy()", slot,
            stage.objectShadingColorUsed + count, OBJECT_SHADING_HEAP_SIZE);
    PackedColor* colors = stage.objectShapeElementShadingColorHeap + stage.objectShadingColorUsed;
    stage.objectShadingColorUsed += count;
    return colors;
}

void Stage::initObjectBy(int slot, const ObjectInfo& info)
{
    ZoneObject& object = objectPool[slot];
    // Wipes what an earlier object left in the slot, its collision unit included.
    object = ZoneObject{};
    object.active = 1;
    object.flags = info.flags;
    object.range = info.range;
    object.period = info.period;
    if (info.animation[0]) {
        char path[2 * STAGE_NAME_SIZE + ZONE_NAME_SIZE];
        snprintf(path, sizeof(path), "%s/%s/%s", directories[STAGE_DIRECTORY], zoneName, info.animation);
        copyBoundedText(object.animationPath, sizeof(object.animationPath), path);
    }
    object.position = info.position;
    object.rotation = info.rotation;
    Matrix4 rotation;
    getMatrixFromQuaternion(rotation, info.rotation);
    setIdentityMatrix(object.worldMatrix);
    // Elements 12 to 14 hold the translation, as in OpenGL's column order; the rotation is
    // multiplied in afterwards.
    object.worldMatrix[12] = info.position.x;
    object.worldMatrix[13] = info.position.y;
    object.worldMatrix[14] = info.position.z;
    multiplyMatrixBy(object.worldMatrix, object.worldMatrix, rotation);
    // A matrix that cannot be inverted gets the identity, so the inverse always holds defined
    // values.
    if (!invertMatrixBy(object.inverseWorldMatrix, object.worldMatrix))
        setIdentityMatrix(object.inverseWorldMatrix);
    // The object starts at rest where the file puts it: motion equals world, and the animation and
    // relative matrices are the identity.
    object.motionMatrix = object.worldMatrix;
    object.inverseMotionMatrix = object.inverseWorldMatrix;
    setIdentityMatrix(object.animationMatrix);
    setIdentityMatrix(object.relativeMatrix);
    setIdentityMatrix(object.inverseRelativeMatrix);
    object.shape = objectShapes.getShapePtrBy(info.name);
    int vertexCount = object.shape ? object.shape->vertexCount : 0;
    // Base colours first, then lit ones: a shape of 100 vertices takes 200 entries. The cached
    // colours have no object numbers, so they fit only while the objects come in the same order
    // with the same vertex counts.
    object.baseColors = takeShadingColors(*this, slot, vertexCount);
    object.litColors = takeShadingColors(*this, slot, vertexCount);
    object.glowSize = info.glowSize;
    object.glowColor = info.glowColor;
    object.centre = info.position;
    // With a cache loaded, the run just taken already holds its colours. Otherwise they are
    // computed from groundLight, and inverseMotionMatrix must be set by now.
    if (!objectShadingColorLoaded && object.shape)
        computeShapeShadingColorsBy(object.baseColors, SHADING_SET, object.shape, &groundLight,
                                    &object.inverseMotionMatrix);
}

void Stage::processObjectsBy(float) {}

void Stage::renderObjectsBy(ViewVolume*) {}

