/*
 * Measures round trips to listed addresses on detached threads, one for each start of an index. A
 * start copies the address, takes a new generation and launches the worker, which tries ICMP or
 * the probe and stores its result if its generation is still current. The lock guards the
 * generations and the storing of results; the results are atomic, so readers need no lock. Name
 * lookup for a host is separate and blocks its caller.
 */
#include "network/ping_service.h"

#include "foundation/platform/network_settings.h"
#include "network/net_address.h"
#include "network/ping_echo.h"
#include "network/trace_log.h"

#include <arpa/inet.h>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <system_error>
#include <thread>

char pingAddresses[PING_ADDRESS_COUNT][PING_ADDRESS_SIZE];
std::atomic<int32_t> pingResults[PING_RESULT_COUNT];
char resolvedHostAddress[RESOLVED_ADDRESS_SIZE];
int pingTimeoutMs = 2000;
bool pingProbeOnly;
bool pingsOff;

// Each start of an index gives it a new generation; a worker stores its
// result only while its own is current, so a newer ping of the index (or a
// cleared list) supersedes it without waiting for its echo to end.
static uint32_t pingGenerations[PING_RESULT_COUNT];
static std::mutex pingLock;
static std::atomic<int> workersRunning;

struct PingJob {
    int index;
    uint32_t generation;
    char address[PING_ADDRESS_SIZE];
};

void clearPingTables()
{
    std::lock_guard<std::mutex> hold(pingLock);
    memset(pingAddresses, 0, sizeof(pingAddresses));
    for (int i = 0; i < PING_RESULT_COUNT; i++) {
        pingResults[i] = 0;
        // Without the new generation a worker still waiting would write an old host's time into
        // the cleared list.
        pingGenerations[i]++;
    }
}

void stopPingThreadBy(int index)
{
    if (index < 0 || index >= PING_RESULT_COUNT)
        return;
    std::lock_guard<std::mutex> hold(pingLock);
    // The worker itself runs on until its echo ends, and a result already stored stays.
    pingGenerations[index]++;
}

int sendIcmpEchoBy(uint32_t address, int timeoutMs)
{
    for (int attempt = 0; attempt < 2; attempt++) {
        // A result of -1 leads to the probe, while 0 from an ICMP echo that timed out does not.
        // With two attempts of 2000 ms the call can block for about 4 seconds.
        int result = pingProbeOnly ? -1 : icmpEchoOnce(address, timeoutMs);
        if (result < 0)
            result = probeEchoOnce(address, networkSettings.peerPort, timeoutMs);
        if (result > 0)
            return result;
    }
    return 0;
}

int pingAddress(const char* address)
{
    return sendIcmpEchoBy(toInetAddress(address), pingTimeoutMs);
}

static void pingEntryBy(const PingJob& job)
{
    int result = pingAddress(job.address);
    std::lock_guard<std::mutex> hold(pingLock);
    // The check and the store share one hold of the lock, so no clear or newer start can slip in
    // between.
    if (pingGenerations[job.index] != job.generation)
        return;
    pingResults[job.index] = result;
    traceLog("%s = Ping %d", job.address, result);
}

static void pingThreadMain(PingJob job)
{
    pingEntryBy(job);
    workersRunning--;
}

void startPingThreadBy(int index)
{
    if (pingsOff || index < 0 || index >= PING_RESULT_COUNT || !pingAddresses[index][0])
        return;
    PingJob job = {index, 0, {}};
    // The worker needs its own copy, since the list may change while it runs. The last byte stays
    // zero, so at most 15 characters are kept and the text is terminated.
    memcpy(job.address, pingAddresses[index], PING_ADDRESS_SIZE - 1);
    {
        std::lock_guard<std::mutex> hold(pingLock);
        job.generation = ++pingGenerations[index];
    }
    // Counted before the thread exists, so a quick worker cannot take the count below zero; a
    // failed start takes it back.
    workersRunning++;
    try {
        std::thread(pingThreadMain, job).detach();
    } catch (const std::system_error&) {
        workersRunning--;
    }
}

int pingWorkersRunning()
{
    return workersRunning;
}

bool firstInetAddressOf(const char* name, char* out, size_t size)
{
    // A failed lookup thus leaves an empty string instead of the previous address.
    out[0] = 0;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (!name || getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    bool done = inet_ntop(AF_INET, &((sockaddr_in*)found->ai_addr)->sin_addr, out, (socklen_t)size) != nullptr;
    freeaddrinfo(found);
    return done;
}

void resolveHostAddressBy(const char* name)
{
    firstInetAddressOf(name, resolvedHostAddress, sizeof(resolvedHostAddress));
}
