/*
 * Holds an articulated model in one memory block, poses its parts from a skeleton and queues their
 * shapes in a view volume. loadFrom() sizes the block, fills it and gives each part an identity
 * matrix. For a frame, setPoseBy() picks the skeleton and time, computePartMatricesBy() turns them
 * into part matrices, and renderBy() must come after both. The view volume receives pointers to
 * those matrices, so they have to stay unchanged while its queued links are in use.
 */
#include "foundation/render/unit.h"

#include "foundation/model/data_memory.h"
#include "foundation/model/shape.h"
#include "foundation/model/shape_manager.h"
#include "foundation/model/shape_shading.h"
#include "foundation/model/skeleton_manager.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/model/light.h"
#include "foundation/render/view_volume.h"

#include <GL/gl.h>

#include <cstring>

static ErrorReporter errorReporter("class Unit");

Unit::Unit()
{
    dataMemory = nullptr;
    owns = 0;
    clear();
}

Unit::~Unit()
{
    free();
}

// Forgets the block without releasing it; an owned block has to go through free() first.
void Unit::clear()
{
    dataSize = 0;
    blockSize = 0;
    dataMemory = nullptr;
    owns = 0;
    partCount = 0;
    parts = nullptr;
    vertexCount = 0;
    poseCount = 0;
    poses = nullptr;
    currentPose = 0;
    currentTime = 0;
    colorBufferFlag = 0;
}

void Unit::free()
{
    // A caller's buffer is left alone. The clear() that follows resets owns, so a second call
    // deletes nothing.
    if (owns)
        delete[] dataMemory;
    clear();
}

static size_t alignUp(size_t offset)
{
    // Rounds up to a multiple of 8: 13 + 7 = 20 becomes 16, while 16 + 7 = 23 stays at 16.
    return (offset + 7) & ~(size_t)7;
}

// The block: the parts, their colour buffers in part order, the pose table.
// Our records hold 64-bit pointers, so the block is larger than the data
// size the system counts; a caller buffer must hold the real block.
void Unit::takeDataMemoryBy(void* buffer, int bufferSize)
{
    int64_t colorBytes = colorBufferFlag ? 4 * (int64_t)vertexCount : 0;
    // Counted in 4-byte words, 25 for a part and 1 for a pose. With 2 parts, 3 poses and 10
    // coloured vertices this is 4 * (3 + 50) + 40 = 252 bytes.
    int64_t system = 4 * ((int64_t)poseCount + 25 * (int64_t)partCount) + colorBytes;
    // Only the pose table needs the rounding, because its pointers follow colours that may end on
    // a 4-byte boundary.
    int64_t real = (int64_t)alignUp(sizeof(UnitPart) * partCount + colorBytes) + (int64_t)sizeof(Skeleton*) * poseCount;
    if (real > 0x7fffffff)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d)-loadFrom()", 0x7fffffff);
    dataSize = (int32_t)system;
    blockSize = (int32_t)real;
    dataMemory = ::takeDataMemoryBy(errorReporter, "-loadFrom()", blockSize, buffer, bufferSize, &owns);
    parts = (UnitPart*)dataMemory;
    poses = (Skeleton**)(dataMemory + alignUp(sizeof(UnitPart) * partCount + colorBytes));
}

int Unit::loadFrom(ShapeManager* shapeManager, SkeletonManager* skeletonManager, int parts_, const UnitPartInfo* partInfos,
                   int poses_, const UnitPoseInfo* poseInfos, int flag, const Light* light, const PackedColor* color,
                   void* buffer, int bufferSize)
{
    // Releases the block of an earlier load, whose pointer would be overwritten below.
    free();
    partCount = parts_ > 0 ? parts_ : 0;
    poseCount = poses_ > 0 ? poses_ : 0;
    colorBufferFlag = flag;
    // The first pass over the names just counts vertices, since the block must be sized before any
    // part can be written.
    int64_t vertices = 0;
    for (int i = 0; i < partCount; i++) {
        Shape* shape = shapeManager->getShapePtrBy(partInfos[i].name);
        if (shape)
            vertices += shape->vertexCount;
    }
    // The limit is 536870911 vertices, the largest count whose 4-byte colours still fit a signed
    // 32-bit size.
    if (vertices > 0x7fffffff / 4)
        errorReporter.reportTerminationBy("insufficient memory for dataMemory(%d)-loadFrom()", 0x7fffffff);
    vertexCount = (int32_t)vertices;
    takeDataMemoryBy(buffer, bufferSize);

    // Colours start right behind the last part. Each shaped part takes as many entries as its
    // shape has vertices, so the pass must run in part order over the same shapes that were
    // counted.
    PackedColor* nextColors = (PackedColor*)(dataMemory + sizeof(UnitPart) * partCount);
    for (int i = 0; i < partCount; i++) {
        UnitPart* part = &parts[i];
        part->shape = shapeManager->getShapePtrBy(partInfos[i].name);
        part->scale = partInfos[i].scale;
        if (colorBufferFlag && part->shape) {
            part->colors = nextColors;
            nextColors += part->shape->vertexCount;
        }
        // The shading at the end of this method inverts the matrix, so it needs a valid one before
        // any pose has been computed.
        setIdentityMatrix(part->matrix);
    }
    for (int i = 0; i < poseCount; i++)
        poses[i] = skeletonManager->getSkeletonPtrBy(poseInfos[i].name);
    if (colorBufferFlag)
        return computeShadingColorsBy(light, color);
    return poseCount;
}

void Unit::setPoseBy(int pose, float fraction)
{
    // A pose out of range leaves the previous pose and time in force.
    if (!poses || pose < 0 || pose >= poseCount)
        return;
    currentPose = pose;
    // For a duration of 1000 and a fraction of 0.25 the time passed on is 250. A null skeleton
    // gives time 0.
    currentTime = poses[pose] ? truncateTimeBy((float)poses[pose]->duration * fraction) : 0;
}

void Unit::computePartMatricesBy(const Matrix4* base)
{
    if (!poses || poseCount == 0)
        return;
    Matrix4 saved;
    // Reading the modelview needs a current GL context; a caller that passes a base avoids that.
    if (!base) {
        glGetFloatv(GL_MODELVIEW_MATRIX, saved.m);
        base = &saved;
    }
    const Skeleton* skeleton = poses[currentPose];
    if (!skeleton)
        return;
    // The added 1 keeps the end time reachable and the divisor above zero. With a duration of
    // 1000, time 1000 stays 1000 and 1001 wraps to 0; a duration of 0 gives 0.
    int t = (int)((int64_t)currentTime % ((int64_t)skeleton->duration + 1));
    const SkeletonNode* nodes = skeleton->nodes();
    // Parts beyond the skeleton's nodes keep the matrix they had.
    for (int i = 0; i < partCount && i < skeleton->nodeCount; i++) {
        UnitPart* part = &parts[i];
        const SkeletonNode* node = &nodes[i];
        // The parent's matrix is read as it stands, so a parent node must come before its children
        // or they follow its previous pose. A negative parent hangs the part on the base.
        const Matrix4& parent = node->parent < 0 ? *base : parts[node->parent].matrix;
        composeNodeMatrixBy(part->matrix, parent, node, t, part->scale);
        float p[4];
        transformPointBy(p, part->matrix, zeroVectorA);
        part->pivot = {p[0], p[1], p[2]};
        if (part->shape) {
            transformPointBy(p, part->matrix, part->shape->center);
            part->center = {p[0], p[1], p[2]};
        } else {
            part->center = part->pivot;
        }
    }
}

// The part's colour buffer from a light, a colour, both or neither.
static void shadePartBy(UnitPart* part, const Light* light, const PackedColor* color)
{
    // The caller has checked that the part has both a shape and colours.
    if (!light && !color) {
        memset(part->colors, 0, sizeof(PackedColor) * part->shape->vertexCount);
        return;
    }
    if (light) {
        Matrix4 inverse;
        // A matrix without an inverse, such as one with a zero scale, falls back to identity.
        if (!invertMatrixBy(inverse, part->matrix))
            setIdentityMatrix(inverse);
        computeShapeShadingColorsBy(part->colors, SHADING_SET, part->shape, light, &inverse);
    }
    // After a light the colour is added to the lit result; alone it replaces what the buffer held.
    if (color)
        fillShapeColorsBy(part->colors, light ? SHADING_ADD : SHADING_SET, part->shape, *color);
}

// Uses the matrices as they are now, so after a change of pose it belongs behind
// computePartMatricesBy().
int Unit::computeShadingColorsBy(const Light* light, const PackedColor* color)
{
    for (int i = 0; i < partCount; i++)
        if (parts[i].shape && parts[i].colors)
            shadePartBy(&parts[i], light, color);
    return poseCount;
}

void Unit::renderBy(ViewVolume* viewVolume, const Light* light, const PackedColor* tint, int flags)
{
    if (!poses || poseCount == 0 || !poses[currentPose])
        return;
    for (int i = 0; i < partCount; i++) {
        UnitPart* part = &parts[i];
        if (!part->shape)
            continue;
        // Without a buffer of its own the part hands light and tint on with the queued elements.
        if (!part->colors) {
            viewVolume->addShapeBy(part->shape, nullptr, &part->matrix, light, tint, flags);
            continue;
        }
        // An unchanged light leaves the buffer as it was last shaded.
        if (tint || !light || light->changed == 1)
            shadePartBy(part, light, tint);
        // Light and tint are already in the buffer, so null is passed to keep them from being
        // applied twice.
        viewVolume->addShapeBy(part->shape, part->colors, &part->matrix, nullptr, nullptr, flags);
    }
}
