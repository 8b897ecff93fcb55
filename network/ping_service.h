#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Round trips to the listed rooms' hosts, one short-lived worker per list
// entry; the list screens read the results.

enum { PING_ADDRESS_COUNT = 256, PING_RESULT_COUNT = 64, PING_ADDRESS_SIZE = 16, RESOLVED_ADDRESS_SIZE = 100 };

extern char pingAddresses[PING_ADDRESS_COUNT][PING_ADDRESS_SIZE];
// Milliseconds of the last completed echo per index, at least 1 when it was
// answered, 0 when it failed or none completed yet.
extern std::atomic<int32_t> pingResults[PING_RESULT_COUNT];
extern char resolvedHostAddress[RESOLVED_ADDRESS_SIZE];

// The wait for each of the two tries of an echo.
extern int pingTimeoutMs;
// Listing starts no pings (the reply fuzzer lists any address).
extern bool pingsOff;
// Skips the ICMP echo and probes the host's session port at once.
extern bool pingProbeOnly;

void clearPingTables();
void startPingThreadBy(int index); // only 0..63 are pinged
void stopPingThreadBy(int index);  // a running worker's result is dropped
int pingAddress(const char* address);
int sendIcmpEchoBy(uint32_t address, int timeoutMs);
void resolveHostAddressBy(const char* name);
// The first IPv4 address of a name, dotted, into `out` (`size` bytes); false
// when the name does not resolve.
bool firstInetAddressOf(const char* name, char* out, size_t size);
// Workers not yet ended (the list keeps none past their echoes).
int pingWorkersRunning();
