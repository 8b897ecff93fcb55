#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The builder's own failures: a write the disk does not take, and a frame
// that is no frame.
TEST(DataTool, AWriteTheDiskRefusesIsAFailure)
{
    TempDataDir dir;
    ASSERT_TRUE(writeItemPack("Data\\Test.dat", {{"ITEM", std::vector<uint8_t>(100, 7)}}));
    std::string pack = dir.path() + "/Data/Test.dat";
    std::string output;
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "pack", "extract", pack, "ITEM", dir.path() + "/item.bin"}, ".", &output), 0)
        << output;
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "pack", "extract", pack, "ITEM", "/dev/full"}, ".", &output), 1) << output;
    std::string listing = std::string(VEMO_DATA_TOOL) + " pack list " + pack;
    EXPECT_EQ(runProgram({"/bin/sh", "-c", listing + " >/dev/null"}, ".", &output), 0) << output;
    EXPECT_EQ(runProgram({"/bin/sh", "-c", listing + " >/dev/full"}, ".", &output), 1) << output;
}

TEST(DataTool, SceneTestTakesOnlyAFrameInRangeAndLeavesTheDataAsItWas)
{
    TempDataDir dir;
    std::string output;
    for (const char* frame : {"", "abc", "12x", "nan", "inf", "-1", "1e30"}) {
        EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "scene-test", dir.path(), "sample", "out.png", frame}, ".", &output), 2)
            << "frame '" << frame << "': " << output;
    }
    // A scene that is not there is reported, but into no log of the data.
    EXPECT_EQ(runProgram({VEMO_DATA_TOOL, "scene-test", dir.path(), "missing", dir.path() + "/out.png", "10"}, ".",
                         &output),
              1)
        << output;
    EXPECT_EQ(listDataFolder("."), std::vector<std::string>{}) << output;
}
