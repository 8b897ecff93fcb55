#pragma once

#include "foundation/render/unit.h"
#include "tools/writers/pack_writer.h"

#include <vector>

// The sample data's articulated test machine: a few textured boxes on a
// nine-node skeleton with a one-second walk cycle and a standing pose.
// Part i follows node i; the legs and arms share their shapes.

enum { TEST_MACHINE_PART_COUNT = 9, TEST_MACHINE_POSE_COUNT = 2 };

extern const UnitPartInfo testMachineParts[TEST_MACHINE_PART_COUNT];
extern const UnitPoseInfo testMachinePoses[TEST_MACHINE_POSE_COUNT]; // walk, stand

// Shape pack items (shp images) and skeleton pack items (ske images).
std::vector<PackItem> makeTestMachineShapes();
std::vector<PackItem> makeTestMachineSkeletons();
