/*
 * Checks the pings that measure a host's round trip, using UDP sockets on loopback as the hosts. A
 * ProbeTarget answers or swallows probes on its own thread, while PingFixture puts an address in
 * the ping table and starts a worker for its index. Workers run beside the test, so results and
 * trace are read only after waitForPingWorkers. The PingIcmp tests call the ICMP echo, in a child
 * process, and the name lookup directly.
 */
#include "foundation/platform/peer_socket.h"
#include "foundation/platform/peer_wire.h"
#include "network/net_address.h"
#include "network/ping_echo.h"
#include "tests/lobby/lobby_test_helpers.h"
#include "tests/support/test_support.h"

#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>

namespace {

sockaddr_in loopback(const char* address, int port)
{
    sockaddr_in to;
    parsePeerAddress(address, port, &to);
    return to;
}

// A UDP socket on a loopback address that answers probes as a host's
// transport does, or swallows them; it stops with the test.
class ProbeTarget {
public:
    ProbeTarget(const char* address, int port, bool answers) : answers(answers)
    {
        // Port 0 lets the system choose a free one, which boundPort then reports. The thread
        // starts last because it uses the socket at once.
        socket = openUdpSocket(loopback(address, port), false);
        this->port = boundPort(socket);
        worker = std::thread([this] { serve(); });
    }
    ~ProbeTarget()
    {
        // The thread must be joined before the socket is closed, since it may still be polling it;
        // the 20 ms poll keeps that wait short.
        stop = true;
        worker.join();
        closeSocket(&socket);
    }
    int port = 0;

private:
    void serve()
    {
        while (!stop) {
            pollfd wait = {socket, POLLIN, 0};
            if (poll(&wait, 1, 20) != 1)
                continue;
            uint8_t data[64];
            sockaddr_in from;
            socklen_t length = sizeof(from);
            ssize_t got = recvfrom(socket, data, sizeof(data), 0, (sockaddr*)&from, &length);
            uint64_t nonce;
            // A silent target still takes the datagram off the socket but sends nothing, so the
            // pinging side has to time out.
            if (answers && got > 0 && decodePingProbe(data, (size_t)got, PEER_DGRAM_PROBE, &nonce)) {
                // Only the first byte changes, so the nonce goes back just as it came.
                data[0] = PEER_DGRAM_PROBE_ANSWER;
                sendto(socket, data, (size_t)got, 0, (const sockaddr*)&from, length);
            }
        }
    }
    bool answers;
    int socket = -1;
    // Atomic because the test's thread sets it while the worker reads it.
    std::atomic<bool> stop{false};
    std::thread worker;
};

struct PingFixture : ::testing::Test {
    TempDataDir dir;
    void SetUp() override
    {
        // The ping tables and settings are globals, so each test starts by resetting them.
        clearPingTables();
        pingTimeoutMs = 100;
        pingProbeOnly = false;
    }
    // A worker still running could write its result into the next test's tables.
    void TearDown() override { EXPECT_TRUE(waitForPingWorkers()); }
    void ping(int index, const char* address)
    {
        // The address must be in the table before the worker for that index starts.
        snprintf(pingAddresses[index], PING_ADDRESS_SIZE, "%s", address);
        startPingThreadBy(index);
    }
};

TEST_F(PingFixture, AnAnsweringHostGivesARoundTripOfAtLeastOne)
{
    ProbeTarget host("127.0.0.1", 0, true);
    networkSettings.peerPort = host.port;
    const bool modes[] = {false, true}; // ICMP where the system allows it, else the probe; the probe alone
    for (bool probeOnly : modes) {
        pingProbeOnly = probeOnly;
        // Cleared for each mode, so the second cannot pass on the first one's result.
        pingResults[2] = 0;
        ping(2, "127.0.0.1");
        ASSERT_TRUE(waitForPingWorkers());
        EXPECT_GE(pingResults[2], 1) << probeOnly;
    }
    EXPECT_TRUE(traced("127.0.0.1 = Ping "));
}

TEST_F(PingFixture, AnUnansweredProbeGivesZeroAfterBothTries)
{
    ProbeTarget silent("127.0.0.1", 0, false);
    networkSettings.peerPort = silent.port;
    pingProbeOnly = true;
    // A value no silent host should leave, so the 0 expected below must have been written by the
    // ping itself.
    pingResults[3] = 77;
    auto start = std::chrono::steady_clock::now();
    ping(3, "127.0.0.1");
    ASSERT_TRUE(waitForPingWorkers());
    // Two tries of 100 ms each take at least 200 ms; giving up after one would end too early.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * pingTimeoutMs));
    EXPECT_EQ(pingResults[3], 0);
    EXPECT_TRUE(traced("127.0.0.1 = Ping 0\n"));
}

TEST_F(PingFixture, ANewerPingOfAnIndexSupersedesTheRunningOne)
{
    ProbeTarget host("127.0.0.1", 0, true);
    // Both targets share a port number because the single peerPort setting serves both addresses.
    ProbeTarget silent("127.0.0.2", host.port, false);
    networkSettings.peerPort = host.port;
    pingProbeOnly = true;
    // Long enough for the first ping to be still waiting when the second one starts.
    pingTimeoutMs = 300;
    ping(5, "127.0.0.2");
    ping(5, "127.0.0.1");
    ASSERT_TRUE(waitForPingWorkers());
    EXPECT_GE(pingResults[5], 1);
    // The wait above covers both workers, so the superseded one has ended by now and must have
    // left no trace line.
    EXPECT_FALSE(traced("127.0.0.2 = Ping"));
}

TEST_F(PingFixture, OnlyTheFirstSixtyFourIndexesAreEverPinged)
{
    const int indexes[] = {64, 65, 255, -1};
    for (int index : indexes) {
        // Index -1 has no slot in the table, so only the start is tried with it.
        if (index >= 0)
            snprintf(pingAddresses[index], PING_ADDRESS_SIZE, "127.0.0.1");
        startPingThreadBy(index);
        // Checked right after the start: a refused index must not start a worker at all.
        EXPECT_EQ(pingWorkersRunning(), 0) << index;
    }
}

TEST_F(PingFixture, AListedRoomIsPingedOnlyBelowSixtyFourAndWithADottedAddress)
{
    ProbeTarget host("127.0.0.1", 0, true);
    networkSettings.peerPort = host.port;
    clearRoomList();
    RoomRecord room;
    room.settings.maxPlayers = 8;
    // These take indexes 0 to 3, and only the first is expected to get a result.
    const char* addresses[] = {"127.0.0.1", "localhost", "127.0.0.1.5", ""};
    for (const char* address : addresses) {
        snprintf(room.address, sizeof(room.address), "%s", address);
        addRoomRecordFrom(room);
    }
    // Adds 61 rooms with the fourth address, filling indexes 4 to 64. The next room has a dotted
    // address but index 65, so only its index can keep it from being pinged; the total is 4 + 61 +
    // 1 = 66.
    for (int i = 4; i <= 64; i++)
        addRoomRecordFrom(room);
    snprintf(room.address, sizeof(room.address), "127.0.0.1");
    addRoomRecordFrom(room); // index 65
    ASSERT_TRUE(waitForPingWorkers());
    EXPECT_EQ(roomCount, 66);
    EXPECT_GE(pingResults[0], 1);
    for (int i = 1; i < PING_RESULT_COUNT; i++)
        EXPECT_EQ(pingResults[i], 0) << i;
    // The address is stored even for a room that is not pinged.
    EXPECT_STREQ(pingAddresses[65], "127.0.0.1");
    clearRoomList();
}

// Brings the loopback interface of the current network namespace up.
bool loopbackUp()
{
    // The socket carries no traffic; it is only the handle the interface requests need.
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request = {};
    snprintf(request.ifr_name, IFNAMSIZ, "lo");
    // The present flags are read first, so that IFF_UP is added to them instead of replacing them.
    bool up = s >= 0 && ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(s, SIOCSIFFLAGS, &request) == 0;
    if (s >= 0)
        close(s);
    return up;
}

// In a namespace of its own (only root may make one) a child opens the ping
// group range to every group and echoes over ICMP; the machine's own
// setting stays as it was.
TEST(PingIcmp, EchoesOverTheDatagramSocketWhereTheSystemAllowsIt)
{
    // An exit status apart from 0 and 1, so the parent can tell a setup that was not possible from
    // an echo that failed.
    enum { NO_NAMESPACE = 77 };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new network namespace starts with its loopback down, so it is brought up before the
        // echo. The child leaves by _exit, which skips the exit handlers inherited from the test
        // program.
        if (unshare(CLONE_NEWNET) != 0 || !loopbackUp())
            _exit(NO_NAMESPACE);
        int range = open("/proc/sys/net/ipv4/ping_group_range", O_WRONLY);
        const char all[] = "0 2147483647";
        // The size less one leaves out the terminating zero, so 12 characters are written.
        if (range < 0 || write(range, all, sizeof(all) - 1) < 0)
            _exit(NO_NAMESPACE);
        close(range);
        int result = icmpEchoOnce(toInetAddress("127.0.0.1"), 1000);
        _exit(result >= 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so the test stops here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_NAMESPACE)
        GTEST_SKIP() << "no network namespace can be made here (needs root); the ICMP echo is not tried";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Names that resolve without asking a name server.
TEST(PingIcmp, TheRoomServerNameResolvesToItsFirstAddress)
{
    // The two wanted addresses differ, so a result left from the first case cannot pass for the
    // second.
    const struct {
        const char* name;
        const char* want;
    } cases[] = {{"127.0.0.7", "127.0.0.7"}, {"localhost", "127.0.0.1"}};
    for (const auto& c : cases) {
        resolveHostAddressBy(c.name);
        EXPECT_STREQ(resolvedHostAddress, c.want) << c.name;
    }
}

} // namespace
