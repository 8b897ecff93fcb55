// Sixteen players on loopback, each sending its 64-byte state in the game's
// 73-byte packet to everybody every 0.05 s. Reported: the bytes on the wire
// (payloads, plus 28 per datagram and 40 per TCP write, as IPv4 and UDP or
// TCP headers cost them) over the state the game needs (64 bytes per other
// actor per tick for each receiver), with a goal of 1.1 or less; and the
// delay a packet takes from one client through the host to another, with a
// goal of less than one host frame (17 ms).
#include "foundation/platform/peer_transport.h"
#include "tools/writers/peer_samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

enum { PLAYERS = 16, TICK_MS = 50, TICKS = 100 };

typedef std::chrono::steady_clock Clock;

static PeerUniqueId benchApplication()
{
    PeerUniqueId id;
    for (int i = 0; i < PEER_ID_SIZE; i++)
        id.bytes[i] = (uint8_t)(0x60 + i);
    return id;
}

// Copies the instance of the session it is shown into the PeerUniqueId behind context; a null info
// leaves that id as it was.
static bool firstSession(const PeerSessionInfo* info, void* context)
{
    if (info)
        *(PeerUniqueId*)context = info->instance;
    return false;
}

// transports[i] and ids[i] belong to the same player, so both vectors must grow in step and in
// player order.
struct Match {
    std::vector<std::unique_ptr<PeerTransport>> transports; // [0] hosts
    std::vector<uint32_t> ids;

    bool start()
    {
        NetworkSettings settings;
        settings.peerPort = 0;
        settings.broadcast = false;
        PeerProvider providers[PEER_PROVIDER_COUNT];
        listPeerProviders(providers, PEER_PROVIDER_COUNT);
        const PeerProvider& tcp = providers[0];
        transports.push_back(std::make_unique<PeerTransport>(settings));
        PeerSessionSetup setup;
        setup.application = benchApplication();
        setup.name = "bench";
        uint32_t id;
        if (transports[0]->open(tcp.connectionData, tcp.connectionSize, "") != PEER_OK ||
            transports[0]->createSession(setup) != PEER_OK || transports[0]->createPlayer("host", &id) != PEER_OK)
            return false;
        ids.push_back(id);
        // The host was set up with port 0, so its real port is known only now. It has to be in the
        // settings before the first client is built from them.
        settings.peerPort = transports[0]->sessionPort();
        for (int i = 1; i < PLAYERS; i++) {
            transports.push_back(std::make_unique<PeerTransport>(settings));
            PeerTransport& client = *transports.back();
            if (client.open(tcp.connectionData, tcp.connectionSize, "127.0.0.1") != PEER_OK)
                return false;
            PeerUniqueId instance;
            // Only the enumeration in the body fills instance, so a failed join is followed by a
            // 10 ms pause and another search. The 200 tries bound the wait to about 2 s of sleep
            // per client.
            for (int tries = 0; tries < 200 && client.joinSession(instance) != PEER_OK; tries++) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                client.enumerateSessions(benchApplication(), firstSession, &instance);
            }
            char name[16];
            snprintf(name, sizeof(name), "pilot%d", i);
            if (client.createPlayer(name, &id) != PEER_OK)
                return false;
            ids.push_back(id);
        }
        // What the joining itself sent gets 200 ms to arrive and is then thrown away, so that it
        // doesn't mix with the packets of the first tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (auto& transport : transports)
            drain(*transport);
        return true;
    }

    // Takes packets until receive gives anything but PEER_OK and returns how many had the game's
    // size; other messages are consumed uncounted.
    static int drain(PeerTransport& transport)
    {
        uint8_t buffer[PEER_MAX_MESSAGE];
        uint32_t from, to, size = sizeof(buffer);
        int packets = 0;
        while (transport.receive(&from, &to, buffer, &size) == PEER_OK) {
            packets += size == GAME_PACKET_SIZE;
            // receive has put the packet's length here, and the next call needs the buffer's full
            // capacity again.
            size = sizeof(buffer);
        }
        return packets;
    }

    // A running total, so a caller needs the difference of two readings. A datagram with a 73-byte
    // payload adds 101.
    uint64_t wireBytes()
    {
        uint64_t total = 0;
        for (auto& transport : transports) {
            PeerTraffic traffic = transport->traffic();
            total += traffic.udpBytes + 28 * traffic.udpDatagrams + traffic.tcpBytes + 40 * traffic.tcpWrites;
        }
        return total;
    }
};

static void BM_SixteenPlayerTraffic(benchmark::State& state)
{
    Match match;
    if (!match.start()) {
        state.SkipWithError("the match could not start on loopback");
        return;
    }
    std::vector<uint8_t> packet = sampleGamePacket(0, 0);
    // Read after start(), which keeps the traffic of joining out of the ratio.
    uint64_t startBytes = match.wireBytes();
    uint64_t ticks = 0, expected = 0, delivered = 0;
    double delaySum = 0, delayMax = 0;
    uint64_t delayCount = 0;
    for (auto _ : state) {
        Clock::time_point tick = Clock::now();
        for (int i = 0; i < PLAYERS; i++) {
            packet[4] = (uint8_t)i;
            // The state fills bytes 9 to 72. Its value differs between the 16 players and changes
            // with the tick: player 2 in tick 5 sends bytes of 31.
            memset(packet.data() + 9, i * 13 + (int)ticks, GAME_STATE_SIZE);
            match.transports[i]->send(match.ids[i], PEER_ALL_PLAYERS, packet.data(), GAME_PACKET_SIZE, false);
        }
        // Each client's packets from the other clients come through the
        // host's relay: the time until the last of them is in.
        std::vector<int> got(PLAYERS, 0);
        Clock::time_point deadline = tick + std::chrono::milliseconds(TICK_MS);
        while (Clock::now() < deadline) {
            bool all = true;
            for (int i = 0; i < PLAYERS; i++) {
                if (got[i] == PLAYERS - 1)
                    continue;
                got[i] += Match::drain(*match.transports[i]);
                // The host gets its packets straight from the clients, so only the players from
                // index 1 on count for the relay delay. The time runs from before the tick's first
                // send and is read after a drain, so it includes the polling pauses.
                if (got[i] == PLAYERS - 1 && i > 0) {
                    double ms = std::chrono::duration<double, std::milli>(Clock::now() - tick).count();
                    delaySum += ms;
                    delayMax = std::max(delayMax, ms);
                    delayCount++;
                }
                all = all && got[i] == PLAYERS - 1;
            }
            if (all)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (int count : got)
            delivered += (uint64_t)count;
        expected += PLAYERS * (PLAYERS - 1);
        ticks++;
        // Holds the game's rate even when all packets are in early, so an iteration lasts at least
        // 50 ms.
        std::this_thread::sleep_until(deadline);
    }
    // One tick needs 16 x 15 x 64 = 15,360 bytes of state.
    double needed = (double)(ticks * PLAYERS * (PLAYERS - 1) * GAME_STATE_SIZE);
    state.counters["wire_per_state"] = (double)(match.wireBytes() - startBytes) / needed;
    state.counters["relay_delay_ms"] = delayCount ? delaySum / (double)delayCount : 0;
    state.counters["relay_delay_max_ms"] = delayMax;
    state.counters["delivered"] = expected ? (double)delivered / (double)expected : 0;
}

// The fixed count makes a run last about 5 s. The thread sleeps through much of a tick, so the
// timing goes by real time instead of CPU time.
BENCHMARK(BM_SixteenPlayerTraffic)->Iterations(TICKS)->Unit(benchmark::kMillisecond)->UseRealTime();
