// The packs of the sample data: the six image packs and the shape pack, the
// `pack` command that lists and extracts items, and the fuzz seeds of the
// pack index and the shape readers.

#include "tools/vemo-data/registry.h"

#include "foundation/image/item_pack.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/sample_textures.h"
#include "tools/writers/shape_writer.h"
#include "tools/writers/test_machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Each item runs to the next larger offset or to the end of the file.
static long itemSizeOf(const ItemPack& pack, int entry, long fileSize)
{
    // The whole index is scanned, so the items need not be sorted by offset. With offsets 100, 300
    // and 900 in a file of 1500 bytes, the item at 300 gets 900 - 300 = 600 bytes and the one at
    // 900 also gets 600. The strict comparison passes over the item itself and over items at the
    // same offset, which therefore get equal sizes.
    long start = pack.itemBuffer[entry].offset;
    long end = fileSize;
    for (int i = 0; i < pack.itemCount; i++)
        if (pack.itemBuffer[i].offset > start && pack.itemBuffer[i].offset < end)
            end = pack.itemBuffer[i].offset;
    return end - start;
}

static long fileSizeOf(FILE* file)
{
    // The read position stays at the end of the file, so a caller has to seek again before it
    // reads. extractItem does so through seekItemBy.
    fseek(file, 0, SEEK_END);
    return ftell(file);
}

static int listPack(const char* path)
{
    ItemPack pack;
    if (openItemPackBy(&pack, path) != ITEM_PACK_OK) {
        fprintf(stderr, "vemo-data: %s is not a readable pack\n", path);
        return 1;
    }
    // Measured once while the pack is open, since the same file end bounds each item's size in the
    // loop.
    long fileSize = fileSizeOf(pack.itemFile);
    printf("%d items\n", pack.itemCount);
    for (int i = 0; i < pack.itemCount; i++)
        printf("%-64s %10d %8ld\n", pack.itemBuffer[i].name, pack.itemBuffer[i].offset, itemSizeOf(pack, i, fileSize));
    closeItemPack(&pack);
    return 0;
}

static int extractItem(const char* path, const char* name, const char* out)
{
    ItemPack pack;
    if (openItemPackBy(&pack, path) != ITEM_PACK_OK) {
        fprintf(stderr, "vemo-data: %s is not a readable pack\n", path);
        return 1;
    }
    std::string key = name;
    // The lookup key is in upper case with backslashes, so a typed "shape/box" is searched as
    // "SHAPE\BOX".
    for (char& c : key)
        c = c == '/' ? '\\' : (char)toupper((unsigned char)c);
    int entry = findItemBy(&pack, key.c_str());
    // Failure is assumed and cleared only after the read, the write and the close have all worked.
    // The paths from here on meet at closeItemPack, so the pack is released whatever happened.
    int result = 1;
    if (entry < 0) {
        fprintf(stderr, "vemo-data: %s has no item %s\n", path, key.c_str());
    } else {
        // The size has to be taken before seekItemBy: fileSizeOf moves the position to the end of
        // the file, and the seek on the next line brings it to the item's start.
        std::vector<uint8_t> bytes(itemSizeOf(pack, entry, fileSizeOf(pack.itemFile)));
        FILE* file = seekItemBy(&pack, entry);
        FILE* target = fopen(out, "wb");
        // The order of the tests matters: neither null handle reaches fread or fwrite, and nothing
        // is written unless the full item was read.
        bool copied = file && target && fread(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                      fwrite(bytes.data(), 1, bytes.size(), target) == bytes.size();
        // The last buffered bytes reach the disk only at the close.
        if (target && fclose(target) != 0)
            copied = false;
        if (copied)
            result = 0;
        else
            fprintf(stderr, "vemo-data: cannot extract %s to %s\n", key.c_str(), out);
    }
    closeItemPack(&pack);
    return result;
}

static int runPack(int argc, char** argv)
{
    // argv[0] is "pack", so `pack list P` arrives with argc 3 and `pack extract P NAME OUT` with
    // 5. Wrong usage gives exit code 2, against 1 for a pack or item that fails.
    if (argc == 3 && !strcmp(argv[1], "list"))
        return listPack(argv[2]);
    if (argc == 5 && !strcmp(argv[1], "extract"))
        return extractItem(argv[2], argv[3], argv[4]);
    fprintf(stderr, "usage: vemo-data pack list PACK | pack extract PACK NAME OUT\n");
    return 2;
}

static DataCommand packCommand("pack", "pack list PACK | pack extract PACK NAME OUT  inspect a pack", runPack);

static bool buildTextures(const std::string&)
{
    return addSampleTextures();
}

// The sample shapes, by the names tests and zones use.
static std::vector<PackItem> sampleShapes()
{
    return {
        {"BOX", encodeShp(makeBoxShape(50, "WALL"))},
        {"QUAD", encodeShp(makeQuadShape(50, "CHECKER"))},
        {"TOWER", encodeShp(makeTwoElementShape("HULL"))},
    };
}

static bool buildShapes(const std::string&)
{
    // The temporary vector lives until the loop ends, so taking a plain reference to its items is
    // valid, and their bytes can be moved out instead of copied.
    for (PackItem& item : sampleShapes())
        addSamplePackItem("Data\\Shape.dat", item.name, std::move(item.bytes));
    return true;
}

static bool buildPacks(const std::string&)
{
    return writeSamplePacks();
}

// Rising order puts the textures at 300 before the shapes at 310. PACK_WRITE_ORDER has to be above
// 310, or the packs would be written before buildShapes has added its items.
static BuildStep texturesStep(300, "textures", buildTextures);
static BuildStep shapesStep(310, "shapes", buildShapes);
static BuildStep packsStep(PACK_WRITE_ORDER, "packs", buildPacks);

static bool packIndexCorpus(const std::string& folder)
{
    std::vector<uint8_t> pack, empty;
    // Two valid extremes, a pack of three shapes and a pack without items, are encoded before
    // damage is done to a copy.
    if (!encodeItemPack(sampleShapes(), pack) || !encodeItemPack({}, empty))
        return false;
    // Keeps the first 100 bytes, so the pack must be at least that long for this range to be
    // valid.
    std::vector<uint8_t> cut(pack.begin(), pack.begin() + 100);
    return writeSeedFile(folder, "shapes.dat", pack) && writeSeedFile(folder, "empty.dat", empty) &&
           writeSeedFile(folder, "cut.dat", cut);
}

static bool shpCorpus(const std::string& folder)
{
    return writeSeedFile(folder, "box.shp", encodeShp(makeBoxShape(1, "WALL"))) &&
           writeSeedFile(folder, "quad.shp", encodeShp(makeQuadShape(1, "CHECKER"))) &&
           writeSeedFile(folder, "tower.shp", encodeShp(makeTwoElementShape("HULL"))) &&
           writeSeedFile(folder, "old.shp", encodeShp(makeQuadShape(2, "OLD"), true));
}

static bool objCorpus(const std::string& folder)
{
    // The text mixes the forms a face can take: four corners with texture and normal indices,
    // three corners with the texture index left empty, and bare vertex numbers. The last face is
    // split by a backslash at the line end, so its numbers stand on the next line. Indices start
    // at 1, so 4 is the last of the four vertices.
    const char text[] = "# 3DS export\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nvt 1 1\n"
                        "usemtl Mat_Hull1\nf 1/1/1 2/2/1 3/1/1 4/2/1\nusemtl Bare\nf 1//1 2//1 3//1\nf \\\n 4 3 2\n";
    // sizeof counts the literal's closing zero, and the - 1 keeps it out of the seed.
    return writeSeedFile(folder, "faces.obj", std::vector<uint8_t>(text, text + sizeof(text) - 1));
}

// The first byte picks the pack: even the shapes, odd the skeletons.
static bool modelPackCorpus(const std::string& folder)
{
    // Each vector starts with its selector byte, and the pack follows from offset 1. The buffer
    // named pack serves both encodings, so the shapes are copied out before the skeletons are
    // encoded.
    std::vector<uint8_t> shapes = {0}, skeletons = {1}, pack;
    if (!encodeItemPack(sampleShapes(), pack))
        return false;
    shapes.insert(shapes.end(), pack.begin(), pack.end());
    if (!encodeItemPack(makeTestMachineSkeletons(), pack))
        return false;
    skeletons.insert(skeletons.end(), pack.begin(), pack.end());
    // Dropping 40 bytes from the end leaves the selector byte in front untouched, so the cut pack
    // still goes to the shape side.
    std::vector<uint8_t> cut(shapes.begin(), shapes.begin() + shapes.size() - 40);
    return writeSeedFile(folder, "shapes", shapes) && writeSeedFile(folder, "skeletons", skeletons) &&
           writeSeedFile(folder, "cut_shapes", cut);
}

static FuzzCorpus packIndexSeeds("pack_index", packIndexCorpus);
static FuzzCorpus modelPackSeeds("model_packs", modelPackCorpus);
static FuzzCorpus shpSeeds("shp_reader", shpCorpus);
static FuzzCorpus objSeeds("obj_reader", objCorpus);
