/*
 * Sets up an ActorType's managers once and walks its two memory blocks part by part, moving an
 * expected address on by each manager's block size, so a gap, an overlap or a wrong total shows as
 * a mismatch.
 */
#include "world/actor_type.h"

#include <gtest/gtest.h>

#include <memory>

// The ten part managers work in the type's own buffers, each exactly as
// large as its manager's block, none overlapping the next.
TEST(ActorType, PartManagersFillTheirReservedBuffersExactly)
{
    // Each block is its count times a fixed share: 4000 bytes a shape throughout, and 1000 a
    // skeleton for the first two parts but 2000 for the others.
    const struct {
        int shapes, shapeBlock, skeletons, skeletonBlock;
    } expected[ACTOR_PART_COUNT] = {
        {8, 32000, 2, 2000}, {8, 32000, 2, 2000}, {16, 64000, 2, 4000}, {16, 64000, 2, 4000}, {12, 48000, 2, 4000},
    };
    auto type = std::make_unique<ActorType>();
    type->initManagersBy("Shape", "Skeleton");
    const uint8_t* nextShapes = type->shapeMemory;
    const uint8_t* nextSkeletons = type->skeletonMemory;
    for (int part = 0; part < ACTOR_PART_COUNT; part++) {
        const ShapeManager& shapes = type->partShapes[part];
        const SkeletonManager& skeletons = type->partSkeletons[part];
        EXPECT_EQ(shapes.sizeOfShapeBuffer, expected[part].shapes) << part;
        EXPECT_EQ(shapes.dataSize, expected[part].shapeBlock) << part;
        EXPECT_EQ(shapes.dataMemory, nextShapes) << part;
        EXPECT_EQ(shapes.owns, 0) << part;
        EXPECT_EQ(shapes.fileMode, SHAPE_FILE_PACK) << part;
        EXPECT_EQ(skeletons.sizeOfSkeletonBuffer, expected[part].skeletons) << part;
        EXPECT_EQ(skeletons.dataSize, expected[part].skeletonBlock) << part;
        EXPECT_EQ(skeletons.dataMemory, nextSkeletons) << part;
        EXPECT_EQ(skeletons.owns, 0) << part;
        EXPECT_EQ(skeletons.fileMode, SKELETON_FILE_PACK) << part;
        nextShapes += shapes.dataSize;
        nextSkeletons += skeletons.dataSize;
    }
    // The shape blocks add up to 240000 and the skeleton blocks to 16000, which must be exactly
    // the sizes reserved in the type.
    EXPECT_EQ(nextShapes, type->shapeMemory + ACTOR_TYPE_SHAPE_MEMORY);
    EXPECT_EQ(nextSkeletons, type->skeletonMemory + ACTOR_TYPE_SKELETON_MEMORY);
}
