/*
 * Shares out a machine's two fixed memory blocks among its ten part managers. One pass over the
 * size table gives each part a shape slice and a skeleton slice, each starting where the previous
 * one ended. The table's sums must therefore fit the blocks: 32000 + 32000 + 64000 + 64000 + 48000
 * is exactly 240000, and 2000 + 2000 + 4000 + 4000 + 4000 is exactly 16000.
 */
#include "world/actor_type.h"

// Each shape buffer is the reserve plus 152 bytes per shape, each skeleton
// buffer the key memory plus 112 bytes per skeleton.
const ActorPartManagerSize actorPartManagerSizes[ACTOR_PART_COUNT] = {
    {8, 30784, 32000, 2, 1776, 2000},
    {8, 30784, 32000, 2, 1776, 2000},
    {16, 61568, 64000, 2, 3776, 4000},
    {16, 61568, 64000, 2, 3776, 4000},
    {12, 46176, 48000, 2, 3776, 4000},
};

void ActorType::initManagersBy(const char* shapeDirectory, const char* skeletonDirectory)
{
    uint8_t* shapeBuffer = shapeMemory;
    uint8_t* skeletonBuffer = skeletonMemory;
    for (int part = 0; part < ACTOR_PART_COUNT; part++) {
        const ActorPartManagerSize& size = actorPartManagerSizes[part];
        partShapes[part].initBy(shapeDirectory, size.shapeCapacity, SHAPE_FILE_PACK, size.shapeReserve, shapeBuffer,
                                size.shapeBuffer);
        partSkeletons[part].initBy(skeletonDirectory, size.skeletonCapacity, SKELETON_FILE_PACK,
                                   size.skeletonKeyMemory, skeletonBuffer, size.skeletonBuffer);
        shapeBuffer += size.shapeBuffer;
        skeletonBuffer += size.skeletonBuffer;
    }
}
