#pragma once

#include "tools/writers/component_writer.h"
#include "tools/writers/pack_writer.h"

#include <vector>

// The machines of the sample data: two or more of every part, the weapons
// and equipment, the item point kinds, and the shapes and skeletons they
// name. Each part's pose 0 runs over the value that poses it: the upper
// body over the pitch (0 looking up, 1 down), the legs over the drive (0.5
// standing), the booster over the boost, an item over one firing.

enum {
    SAMPLE_ITEM_KIND_COUNT = 37,   // item point types up to the last warp, 36
    SAMPLE_ROCKET_ARENA_ITEM = 25, // the item every machine carries in a rocket arena
    SAMPLE_SUDDEN_DEATH_ITEM = 3
};

ComponentSet makeSampleComponents();
// One kind per item point type; a type without a pick-up has an empty name.
std::vector<ItemInfo> makeSampleItemKinds();
std::vector<PackItem> makeSampleComponentShapes();
std::vector<PackItem> makeSampleComponentSkeletons();
