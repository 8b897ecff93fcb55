/*
 * Checks the address helpers, the substring search and the trace log. The dotted address functions
 * work on the shared buffer localAddress: getLocalAddress fills it and parseDottedAddress reads
 * it, so a test has to fill it before parsing. The trace log is judged by reading back the file it
 * writes.
 */
#include "network/net_address.h"
#include "network/trace_log.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

TEST(Addresses, DottedFormsRoundTrip)
{
    struct Case {
        const char* text;
        uint32_t value; // of parseDottedAddress
    };
    const Case cases[] = {
        {"10.1.2.3", 0x0A010203}, {"255.255.255.255", 0xFFFFFFFF}, {"0.0.0.0", 0},
        {"192.168.100.7", 0xC0A86407}, {"", 0}, {"1.2.3", 0}, {"256.1.1.1", 0}, {"a.b.c.d", 0},
    };
    for (const Case& c : cases) {
        snprintf(localAddress, sizeof(localAddress), "%s", c.text);
        EXPECT_EQ(parseDottedAddress(), c.value) << c.text;
        EXPECT_STREQ(localAddress, c.text) << "read without change";
        if (c.value || !strcmp(c.text, "0.0.0.0")) {
            char out[16];
            formatDottedAddress(c.value, out);
            EXPECT_STREQ(out, c.text);
        }
    }
}

TEST(Addresses, InetAddressesAreInNetworkOrder)
{
    // Here the bytes are in network order, while parseDottedAddress gives the same address as a
    // host number, so the two results must not be mixed.
    EXPECT_EQ(toInetAddress("127.0.0.1"), htonl(0x7F000001));
    EXPECT_EQ(toInetAddress("10.20.30.40"), htonl(0x0A141E28));
    for (const char* text : {"", "localhost", "1.2.3.4.5", "300.0.0.1", " 1.2.3.4"})
        EXPECT_EQ(toInetAddress(text), INADDR_NONE) << text;
    EXPECT_EQ(toInetAddress(nullptr), INADDR_NONE);
}

// The own address is one other machines can reach, never a loopback alias of
// the host name.
TEST(Addresses, TheLocalAddressIsAnInterfacesOrLoopback)
{
    getLocalAddress();
    uint32_t value = parseDottedAddress();
    ASSERT_NE(value, 0u) << localAddress;
    if ((value >> 24) == 127) {
        EXPECT_STREQ(localAddress, "127.0.0.1");
    }
}

TEST(Addresses, SubstringsAreFoundWithOrWithoutCase)
{
    const char* text = "TCP/IP Network (IPv4)";
    struct Case {
        const char* pattern;
        int caseSensitive;
        int at; // -1: none
    };
    // "ip n" matches "IP N" at 4 once case is ignored. "(IPv4))" agrees up to the end of the text
    // and then needs one more character, so the search must stop there. An empty pattern is found
    // at 0.
    const Case cases[] = {
        {"TCP", 1, 0}, {"tcp", 1, -1}, {"tcp", 0, 0}, {"IPv4", 1, 16}, {"IPV4", 1, -1}, {"ipv4)", 0, 16},
        {"", 1, 0},    {"(IPv4))", 0, -1}, {"Network", 1, 7}, {"ip n", 0, 4}, {"IPX", 0, -1},
    };
    for (const Case& c : cases) {
        const char* found = findSubstring(text, c.pattern, c.caseSensitive);
        EXPECT_EQ(found ? (int)(found - text) : -1, c.at) << c.pattern << " " << c.caseSensitive;
    }
    EXPECT_EQ(findSubstring("", "a", 0), nullptr);
    EXPECT_EQ(findSubstring(nullptr, "a", 0), nullptr);
    // KS X 1001 bytes compare as they are.
    EXPECT_NE(findSubstring("\xB8\xF0\xB5\xA9 LINK", "\xB8\xF0\xB5\xA9", 1), nullptr);
}

// A missing file gives an empty list, not an error.
static std::vector<std::string> traceLines()
{
    std::ifstream file("Trace.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(TraceLog, LinesFromManyThreadsStayWhole)
{
    TempDataDir folder;
    traceLog("%s = Ping %d", "10.0.0.1", 0);
    EXPECT_EQ(traceLines(), std::vector<std::string>{"10.0.0.1 = Ping 0"});
    enum { THREADS = 4, LINES = 50 };
    std::vector<std::thread> writers;
    // Each writer fills its lines with its own letter, so a piece of another thread's line inside
    // one would show.
    for (int t = 0; t < THREADS; t++)
        writers.emplace_back([t] {
            for (int i = 0; i < LINES; i++)
                traceLog("writer %d line %03d %s", t, i, std::string(100, (char)('a' + t)).c_str());
        });
    for (std::thread& writer : writers)
        writer.join();
    std::vector<std::string> lines = traceLines();
    // One line from the ping above and 4 times 50 from the writers, 201 together.
    ASSERT_EQ(lines.size(), 1u + THREADS * LINES);
    for (size_t i = 1; i < lines.size(); i++) {
        // "writer " is 7 characters long, so the thread's digit is at 7. With " line ", three
        // digits and a blank after it, the letters begin at 18.
        int t = lines[i][7] - '0';
        ASSERT_TRUE(t >= 0 && t < THREADS) << lines[i];
        EXPECT_EQ(lines[i].substr(18), std::string(100, (char)('a' + t))) << lines[i];
    }
}
