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

enum { SAMPLE_DESIGN_COUNT = 2 };

// Players' machines as the design screens would assemble them.
struct SampleDesign {
    const char* name;
    int32_t character; // pilot row, -1 none
    int32_t team;
    int32_t parts[ACTOR_PART_COUNT];
    int32_t items[ACTOR_ITEM_SLOT_COUNT];
};

extern const SampleDesign sampleDesigns[SAMPLE_DESIGN_COUNT];

ComponentSet makeSampleComponents();
// One kind per item point type; a type without a pick-up has an empty name.
std::vector<ItemInfo> makeSampleItemKinds();
std::vector<PackItem> makeSampleComponentShapes();
std::vector<PackItem> makeSampleComponentSkeletons();
