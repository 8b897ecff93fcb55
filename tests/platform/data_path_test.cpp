/*
 * Checks name resolution, name screening and whole-file reads and writes, then the byte writer and
 * reader for fixed-width fields. Tests that touch the disk create a TempDataDir first, so the
 * relative names they pass land in a folder of their own. The byte test needs no disk: ByteReader
 * takes back what ByteWriter appended, and must ask for the fields in the same order and widths.
 */
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/file_utils.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

TEST(DataPath, BackslashesAndCaseFoldFolderByFolder)
{
    TempDataDir dir;
    dir.write("Data/Sub/file.Txt", "x");
    // Parts that exist take the spelling on disk, and parts that don't keep the caller's: in
    // DATA\NEW\NAME.DAT the first becomes Data, while NEW and NAME.DAT stay as given.
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"Data/Sub/file.Txt", "Data/Sub/file.Txt"},
        {"DATA\\SUB\\FILE.TXT", "Data/Sub/file.Txt"},
        {"data/sub/FILE.txt", "Data/Sub/file.Txt"},
        {"DATA\\NEW\\NAME.DAT", "Data/NEW/NAME.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveDataPath(c.name), c.resolved) << c.name;
    EXPECT_TRUE(dataFileExists("DATA\\SUB\\FILE.TXT"));
    EXPECT_FALSE(dataFileExists("DATA\\SUB\\OTHER.TXT"));
}

TEST(DataPath, NamePartsFromOutsideNeverLeaveTheFolder)
{
    const char* refused[] = {"", ".", "..", "a/b", "a\\b", "c:x", "..\\up", "x..y"};
    for (const char* name : refused)
        EXPECT_FALSE(isSafeNamePart(name)) << name;
    EXPECT_TRUE(isSafeNamePart("Pilot 1"));
    EXPECT_TRUE(isSafeNamePart("a.vsg"));
}

TEST(DataPath, WholeFileWriteReplacesAtomically)
{
    TempDataDir dir;
    const char first[] = "old contents";
    // sizeof counts the terminator, so the bytes read back can be treated as a C string below.
    ASSERT_TRUE(writeWholeFile("save.dat", first, sizeof(first)));
    const char second[] = "new";
    ASSERT_TRUE(writeWholeFile("SAVE.DAT", second, sizeof(second)));
    std::vector<unsigned char> back;
    ASSERT_TRUE(readWholeFile("save.dat", back));
    EXPECT_EQ(std::string((const char*)back.data()), "new");
    EXPECT_EQ(listDataFolder("."), std::vector<std::string>{"save.dat"}) << "no temporary is left beside it";
    // An empty file is written from no bytes at all.
    ASSERT_TRUE(writeWholeFile("save.dat", nullptr, 0));
    ASSERT_TRUE(readWholeFile("save.dat", back));
    EXPECT_TRUE(back.empty());
}

TEST(ByteIO, LittleEndianFieldsAndShortReads)
{
    ByteWriter w;
    w.i32(-2);
    w.u16(0xBEEF);
    w.f32(1.5f);
    w.text("abcdef", 4);
    // 4 + 2 + 4 + 4 bytes, with no padding between fields.
    ASSERT_EQ(w.size(), 14u);
    EXPECT_EQ(w.data[0], 0xFE);
    EXPECT_EQ(w.data[4], 0xEF);
    EXPECT_EQ(w.data[13], 0); // the field keeps its terminator

    ByteReader r(w.data.data(), w.data.size());
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.f32(), 1.5f);
    char text[8];
    r.text(text, sizeof(text), 4);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(r.ok());
    // All 14 bytes are consumed by now, so this read yields 0 and turns ok() false.
    EXPECT_EQ(r.i32(), 0);
    EXPECT_FALSE(r.ok());
}
