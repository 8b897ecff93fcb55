/*
 * Checks how loadNetworkSettings fills a NetworkSettings from initdata/network.cfg. The loader is
 * handed no path, so each test creates its TempDataDir before anything else, puts a file there if
 * the case needs one, loads, and looks at the resulting fields. Between them the tests cover a
 * missing file, a file with good and bad lines mixed, and one with more and longer values than the
 * structure can hold.
 */
#include "foundation/platform/network_settings.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed text
// comparison.
static std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NetworkSettings, AMissingFileIsWrittenWithTheDefaultsAndReadsBackTheSame)
{
    TempDataDir dir;
    NetworkSettings settings;
    ASSERT_TRUE(loadNetworkSettings(&settings));
    std::string text = readText(dir.path() + "/initdata/network.cfg");
    EXPECT_NE(text.find("peer-port 47700\n"), std::string::npos) << text;
    EXPECT_NE(text.find("lobby-port 2000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("room-server localhost\n"), std::string::npos) << text;
    NetworkSettings again;
    // Both ports are spoiled first, so finding 47700 and 2000 afterwards proves that the second
    // load set them.
    again.peerPort = 1;
    again.lobbyPort = 1;
    ASSERT_TRUE(loadNetworkSettings(&again));
    EXPECT_EQ(again.peerPort, 47700);
    EXPECT_EQ(again.lobbyPort, 2000);
    EXPECT_EQ(again.searchCount, 0);
    EXPECT_TRUE(again.broadcast);
    EXPECT_EQ(readText(dir.path() + "/initdata/network.cfg"), text) << "an existing file is the player's";
}

TEST(NetworkSettings, ThePlayersLinesAreReadAndBadValuesKeepTheirDefaults)
{
    TempDataDir dir;
    // Line ends of both kinds, a comment, padding spaces and an unknown key share one file, so
    // none of them may disturb the lines around it.
    dir.write("initdata/network.cfg", "# mine\r\n"
                                      "peer-port 5123\r\n"
                                      "lan-search 127.0.0.1:5124\n"
                                      "lan-search   10.0.0.7  \n"
                                      "lan-broadcast 0\n"
                                      "keep-alive-timeout 250\n"
                                      "room-server rooms.example\n"
                                      "online-server 127.0.0.9\n"
                                      "lobby-port 70000\n"
                                      "mystery 1\n");
    NetworkSettings settings;
    ASSERT_TRUE(loadNetworkSettings(&settings));
    EXPECT_EQ(settings.peerPort, 5123);
    ASSERT_EQ(settings.searchCount, 2);
    EXPECT_STREQ(settings.searchList[0], "127.0.0.1:5124");
    EXPECT_STREQ(settings.searchList[1], "10.0.0.7");
    EXPECT_FALSE(settings.broadcast);
    EXPECT_EQ(settings.keepAliveTimeoutMs, 250);
    EXPECT_STREQ(settings.roomServerHost, "rooms.example");
    EXPECT_STREQ(settings.onlineServerAddress, "127.0.0.9");
    // In 16 bits 70000 would wrap to 4464, so the result must be the default, not a truncated
    // number.
    EXPECT_EQ(settings.lobbyPort, 2000) << "a port above 65535";
}

TEST(NetworkSettings, TheSearchListAndLongValuesStayBounded)
{
    TempDataDir dir;
    std::string text;
    for (int i = 0; i < NETWORK_SEARCH_LIST_SIZE + 3; i++)
        text += "lan-search 127.0.0." + std::to_string(i + 1) + "\n";
    text += "room-server " + std::string(200, 'h') + "\n";
    dir.write("initdata/network.cfg", text);
    NetworkSettings settings;
    ASSERT_TRUE(loadNetworkSettings(&settings));
    EXPECT_EQ(settings.searchCount, NETWORK_SEARCH_LIST_SIZE);
    // The last byte of the array belongs to the terminating zero, hence one character less than
    // its size.
    EXPECT_EQ(std::string(settings.roomServerHost).size(), (size_t)NETWORK_ADDRESS_SIZE - 1);
}
