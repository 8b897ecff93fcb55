#include "tests/support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The data step of ./run.sh, twice over a directory the player has used: the
// sample data is made again, the player's files stay as the game left them.
TEST(PlayerFiles, BuildingAgainKeepsWhatTheGameWrote)
{
    TempDataDir dir;
    std::string data = dir.path() + "/data";
    ASSERT_TRUE(buildSampleData(data));
    std::string builtMapInfo = readFile(data + "/initdata/mapinfo.dat");
    ASSERT_FALSE(builtMapInfo.empty());

    const char* const playerFiles[] = {"initdata/vemouser.dat", "save/Ace.vsg", "initdata/vemo.cfg", "character.reg",
                                       "initdata/network.cfg", "AutoPlay/AutoPlay000.dat"};
    for (const char* name : playerFiles)
        dir.write(std::string("data/") + name, std::string("the player's ") + name);
    dir.write("data/initdata/mapinfo.dat", "damaged");

    ASSERT_TRUE(buildSampleData(data));
    ASSERT_TRUE(buildSampleData(data));
    for (const char* name : playerFiles)
        EXPECT_EQ(readFile(data + "/" + name), std::string("the player's ") + name) << name;
    EXPECT_EQ(readFile(data + "/initdata/mapinfo.dat"), builtMapInfo) << "the sample data itself is made again";
}

} // namespace
