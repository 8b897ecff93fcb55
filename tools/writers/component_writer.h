#pragma once

#include "world/actor_info.h"

#include <cstdint>
#include <vector>

// Writers of the part tables "Data/Component.dat" and the item kinds
// "Data/Item.dat" as world/component_file.h reads them.

struct ComponentSet {
    std::vector<ActorHeadInfo> heads;
    std::vector<ActorChestInfo> chests;
    std::vector<ActorArmInfo> arms;
    std::vector<ActorLegInfo> legs;
    std::vector<ActorBoosterInfo> boosters;
    std::vector<ActorItemInfo> items;
};

// The file images; counts are the vector sizes, whatever they are, so that
// tests can write tables the reader must refuse.
std::vector<uint8_t> encodeComponentFile(const ComponentSet& set);
std::vector<uint8_t> encodeItemFile(const std::vector<ItemInfo>& kinds);
