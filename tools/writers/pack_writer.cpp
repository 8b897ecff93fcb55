/*
 * Encodes named byte blocks into a sorted pack image, and gathers sample items in memory until
 * they are written out as packs. addSamplePackItem files an item under its pack path and
 * normalised name in the map behind samplePacks, and writeSamplePacks later passes each pack
 * through writeItemPack to disk. Items therefore have to be added before writeSamplePacks runs.
 */
#include "tools/writers/pack_writer.h"

#include "foundation/image/item_pack.h"
#include "foundation/platform/byte_io.h"
#include "tools/writers/data_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

// Only ASCII letters and the slash change; other bytes stay as they are, whatever the locale.
static std::string normalisedName(const std::string& name)
{
    std::string result = name;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        else if (c == '/')
            c = '\\';
    }
    return result;
}

bool encodeItemPack(const std::vector<PackItem>& items, std::vector<uint8_t>& out)
{
    // Sorting and the duplicate test need the normalised names: "a/b" and "A\B" differ as given
    // but are the same entry. The work is done on a copy, and `out` is not touched before success.
    std::vector<PackItem> sorted = items;
    for (PackItem& item : sorted) {
        item.name = normalisedName(item.name);
        if (item.name.empty() || item.name.size() >= ITEM_NAME_SIZE)
            return false;
    }
    // strcmp order, which is the order the reader's binary search expects.
    std::sort(sorted.begin(), sorted.end(),
              [](const PackItem& a, const PackItem& b) { return strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    for (size_t i = 1; i < sorted.size(); i++)
        if (sorted[i].name == sorted[i - 1].name)
            return false;

    ByteWriter writer;
    writer.i32((int32_t)sorted.size());
    // Offsets count from the start of the image. With 68-byte entries, two items of 10 and 20
    // bytes give 4 + 2 × 68 = 140 for the first and 150 for the second.
    size_t offset = 4 + sorted.size() * ITEM_ENTRY_SIZE;
    for (const PackItem& item : sorted) {
        writer.text(item.name.c_str(), ITEM_NAME_SIZE);
        writer.i32((int32_t)offset);
        offset += item.bytes.size();
    }
    for (const PackItem& item : sorted)
        writer.bytes(item.bytes.data(), item.bytes.size());
    out = std::move(writer.data);
    return true;
}

bool writeItemPack(const std::string& path, const std::vector<PackItem>& items)
{
    std::vector<uint8_t> image;
    return encodeItemPack(items, image) && writeDataFile(path, image.data(), image.size());
}

static std::map<std::string, std::map<std::string, std::vector<uint8_t>>>& samplePacks()
{
    static std::map<std::string, std::map<std::string, std::vector<uint8_t>>> packs;
    return packs;
}

void addSamplePackItem(const std::string& pack, const std::string& name, std::vector<uint8_t> bytes)
{
    // The pack path is used as given, so two spellings of one path make two packs.
    samplePacks()[pack][normalisedName(name)] = std::move(bytes);
}

bool writeSamplePacks()
{
    // A failure stops the loop, and the packs already written stay on disk.
    for (const auto& [path, entries] : samplePacks()) {
        std::vector<PackItem> items;
        for (const auto& [name, bytes] : entries)
            items.push_back({name, bytes});
        if (!writeItemPack(path, items))
            return false;
    }
    return true;
}
