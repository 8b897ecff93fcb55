/*
 * Writes item packs, opens them again and looks items up by name. A pack is a 32-bit count, then
 * one entry per item of a 64-byte name and a 32-bit offset from the start of the file, then the
 * data. The writer normalizes and sorts names because the reader finds them by binary search.
 * Damaged packs are built by hand, byte by byte, since the writer would not produce them.
 */
#include "foundation/image/item_pack.h"
#include "foundation/platform/byte_io.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

static std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Returns marker texts instead of failing, so a comparison shows what went wrong. The size is the
// caller's expectation and is not checked against the item's real length. The file is not closed
// here, because it is the pack's and later reads need it.
static std::string readItem(const ItemPack& pack, const char* name, size_t size)
{
    int entry = findItemBy(&pack, name);
    if (entry < 0)
        return "<absent>";
    FILE* file = seekItemBy(&pack, entry);
    std::string text(size, 0);
    if (!file || fread(text.data(), 1, size, file) != size)
        return "<short>";
    return text;
}

TEST(ItemPack, WriterSortsAsTheReaderSearches)
{
    TempDataDir dir;
    // Mixed case, '/' separators and bytes above 127 must all land where the
    // binary search looks for them.
    std::vector<PackItem> items = {
        {"zeta", bytesOf("zz")},    {"Alpha", bytesOf("aa")},    {"sub/item", bytesOf("si")},
        {"SUB_ITEM", bytesOf("su")}, {"\xC7\xD1", bytesOf("ko")}, {"B", bytesOf("bb")},
        {"A", bytesOf("a1")},
    };
    ASSERT_TRUE(writeItemPack("Data\\Test.dat", items));
    ItemPack pack;
    ASSERT_EQ(openItemPackBy(&pack, "Data\\Test.dat"), ITEM_PACK_OK);
    EXPECT_EQ(pack.itemCount, 7);
    // Strictly less, so this rules out duplicate names as well as a wrong order.
    for (int i = 1; i < pack.itemCount; i++)
        EXPECT_LT(strcmp(pack.itemBuffer[i - 1].name, pack.itemBuffer[i].name), 0);
    // Names are stored in upper case with backslashes, so sub/item is found as SUB\ITEM, apart
    // from SUB_ITEM. The lookup itself does not fold case, which is why "alpha" is absent further
    // down.
    EXPECT_EQ(readItem(pack, "ZETA", 2), "zz");
    EXPECT_EQ(readItem(pack, "ALPHA", 2), "aa");
    EXPECT_EQ(readItem(pack, "SUB\\ITEM", 2), "si");
    EXPECT_EQ(readItem(pack, "SUB_ITEM", 2), "su");
    EXPECT_EQ(readItem(pack, "\xC7\xD1", 2), "ko");
    EXPECT_EQ(readItem(pack, "A", 2), "a1");
    EXPECT_EQ(readItem(pack, "alpha", 2), "<absent>");
    EXPECT_EQ(readItem(pack, "ZZZZ", 2), "<absent>"); // sorts after every entry
    EXPECT_EQ(readItem(pack, "0", 2), "<absent>");    // sorts before every entry
    closeItemPack(&pack);
    EXPECT_FALSE(isItemPackOpen(&pack));
}

TEST(ItemPack, EmptyPackFindsNothing)
{
    TempDataDir dir;
    ASSERT_TRUE(writeItemPack("Data\\Empty.dat", {}));
    ItemPack pack;
    ASSERT_EQ(openItemPackBy(&pack, "Data\\Empty.dat"), ITEM_PACK_OK);
    EXPECT_EQ(pack.itemCount, 0);
    EXPECT_EQ(findItemBy(&pack, "A"), -1);
    closeItemPack(&pack);
}

TEST(ItemPack, WriterRefusesNamesThatDoNotFit)
{
    std::vector<uint8_t> out;
    // 63 characters and the terminator exactly fill the 64-byte name field, and one more character
    // is refused.
    EXPECT_TRUE(encodeItemPack({{std::string(63, 'A'), {}}}, out));
    EXPECT_FALSE(encodeItemPack({{std::string(64, 'A'), {}}}, out));
    EXPECT_FALSE(encodeItemPack({{"", {}}}, out));
    // The two names differ as given but become the same once normalized, and a search could not
    // tell them apart.
    EXPECT_FALSE(encodeItemPack({{"box", {}}, {"BOX", {}}}, out));
}

// The count is written as given and not derived from the offsets, so an index can claim more
// entries than it has. Entries are named A, B and so on, and the extra zeros stand in for item
// data.
static std::vector<uint8_t> packWithIndex(int32_t count, std::vector<int32_t> offsets, size_t extra)
{
    ByteWriter writer;
    writer.i32(count);
    for (size_t i = 0; i < offsets.size(); i++) {
        writer.text(std::string(1, (char)('A' + i)).c_str(), ITEM_NAME_SIZE);
        writer.i32(offsets[i]);
    }
    writer.zeros(extra);
    return writer.data;
}

TEST(ItemPack, DamagedIndexIsRefused)
{
    TempDataDir dir;
    // An entry takes 68 bytes. In the sound case the index ends at 4 + 2 * 68 = 140, and offsets
    // 140 and 142 lie inside the 144-byte file. The index that is one entry short claims the same
    // 140 bytes but the file has 72.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ItemPackResult result;
    } cases[] = {
        {"no count", {1, 0}, ITEM_PACK_DAMAGED},
        {"negative count", packWithIndex(-1, {}, 100), ITEM_PACK_DAMAGED},
        {"count beyond the file", packWithIndex(1000000, {4}, 10), ITEM_PACK_DAMAGED},
        {"index one entry short", packWithIndex(2, {76}, 0), ITEM_PACK_DAMAGED},
        {"offset past the end", packWithIndex(1, {5000}, 4), ITEM_PACK_DAMAGED},
        {"negative offset", packWithIndex(1, {-8}, 4), ITEM_PACK_DAMAGED},
        {"sound", packWithIndex(2, {140, 142}, 4), ITEM_PACK_OK},
    };
    for (const Case& c : cases) {
        dir.write("Data/Bad.dat", c.bytes);
        ItemPack pack;
        EXPECT_EQ(openItemPackBy(&pack, "Data\\Bad.dat"), c.result) << c.what;
        EXPECT_EQ(isItemPackOpen(&pack), c.result == ITEM_PACK_OK) << c.what;
        // Closing is also done after a refused open, so it must accept a pack that never became
        // open.
        closeItemPack(&pack);
    }
    ItemPack missing;
    EXPECT_EQ(openItemPackBy(&missing, "Data\\Missing.dat"), ITEM_PACK_CANT_OPEN);
}

TEST(ItemPack, UnterminatedEntryNameIsCutToItsField)
{
    TempDataDir dir;
    ByteWriter writer;
    writer.i32(1);
    // Fills the name field to its last byte with no terminator. The reader must end the name
    // itself, which costs the last character and leaves 63.
    for (int i = 0; i < ITEM_NAME_SIZE; i++)
        writer.u8('Q');
    // 4 + 64 + 4 = 72, the first byte after the one-entry index, so the offset is valid and the
    // name is the sole oddity.
    writer.i32(72);
    writer.zeros(4);
    dir.write("Data/Long.dat", writer.data);
    ItemPack pack;
    ASSERT_EQ(openItemPackBy(&pack, "Data\\Long.dat"), ITEM_PACK_OK);
    EXPECT_EQ(strlen(pack.itemBuffer[0].name), (size_t)ITEM_NAME_SIZE - 1);
    closeItemPack(&pack);
}
