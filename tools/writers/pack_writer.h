#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of the pack layout read by foundation/image/item_pack.h: int32
// count, 68-byte entries sorted byte-wise by name, then the items.

struct PackItem {
    std::string name; // normalised on writing: upper case, '/' to '\'
    std::vector<uint8_t> bytes;
};

// The pack image; false when a name does not fit the 63 characters of an
// entry or two items share a name.
bool encodeItemPack(const std::vector<PackItem>& items, std::vector<uint8_t>& out);
bool writeItemPack(const std::string& path, const std::vector<PackItem>& items);

// The sample data set's packs are collected in memory while `build DIR`
// runs, so that several build steps can fill the same pack: any step with an
// order below PACK_WRITE_ORDER calls addSamplePackItem (pack as the program
// names it, for example "Data\Image5.dat"), and the step "packs" at
// PACK_WRITE_ORDER writes every pack collected so far. An item added again
// under the same name replaces the earlier one.
enum { PACK_WRITE_ORDER = 900 };

void addSamplePackItem(const std::string& pack, const std::string& name, std::vector<uint8_t> bytes);
bool writeSamplePacks();
