/*
 * Builds peer transports' inputs and reads their results back for tests that run a host and its
 * clients in one process. A test opens a provider, then searches, joins and creates a player
 * through joinLoopbackHost, and drains messages with receiveAll. Searching is a polling loop: each
 * round pumps the transport and takes a fresh listing until enough sessions appear or time runs
 * out. testSetup and listSessions both use testApplication, so what one hosts the other asks for.
 */
#pragma once

#include "foundation/platform/peer_transport.h"
#include "tools/writers/peer_samples.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Transports on loopback only: no broadcast, the system picks each host's
// port, and every wait is bounded.

inline PeerUniqueId testApplication()
{
    PeerUniqueId id;
    for (int i = 0; i < PEER_ID_SIZE; i++)
        id.bytes[i] = (uint8_t)(0xA0 + i);
    return id;
}

inline NetworkSettings loopbackSettings(int peerPort = 0)
{
    NetworkSettings settings;
    settings.peerPort = peerPort;
    settings.broadcast = false;
    return settings;
}

// Matches on byte 3 of the connection data. When no listed provider has that byte, the result is a
// default PeerProvider, which openProvider hands on to open as it is.
inline PeerProvider testProvider(int kind)
{
    PeerProvider list[PEER_PROVIDER_COUNT];
    int count = listPeerProviders(list, PEER_PROVIDER_COUNT);
    for (int i = 0; i < count; i++)
        if (list[i].connectionData[3] == kind)
            return list[i];
    return PeerProvider();
}

inline int openProvider(PeerTransport& transport, int kind, const char* address)
{
    PeerProvider provider = testProvider(kind);
    return transport.open(provider.connectionData, provider.connectionSize, address);
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// The limit is checked between calls and does not interrupt a condition that blocks.
inline bool eventually(const std::function<bool()>& done, int timeoutMs = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct ReceivedMessage {
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
    // Reads in the machine's byte order, and memcpy allows any alignment. In an 8-byte message
    // word(4) is the last full word; word(5) gives 0.
    uint32_t word(size_t at) const
    {
        uint32_t value = 0;
        if (at + 4 <= bytes.size())
            memcpy(&value, bytes.data() + at, 4);
        return value;
    }
};

// Fetches the way the game does: asks with no buffer, then with one of the
// size the transport answered.
inline bool receiveOne(PeerTransport& transport, ReceivedMessage* out)
{
    uint32_t from, to, size = 0;
    int result = transport.receive(&from, &to, nullptr, &size);
    if (result == PEER_NO_MESSAGES)
        return false;
    // Any other result also ends the fetch, so receiveAll stops on an error just as it does on an
    // empty queue.
    if (result != PEER_BUFFER_TOO_SMALL)
        return false;
    out->bytes.assign(size, 0);
    if (transport.receive(&from, &to, out->bytes.data(), &size) != PEER_OK)
        return false;
    out->from = from;
    out->to = to;
    return true;
}

inline std::vector<ReceivedMessage> receiveAll(PeerTransport& transport)
{
    std::vector<ReceivedMessage> all;
    ReceivedMessage message;
    while (receiveOne(transport, &message))
        all.push_back(message);
    return all;
}

inline PeerSessionSetup testSetup(int maxPlayers, const char* name = "loopback game")
{
    PeerSessionSetup setup;
    setup.application = testApplication();
    setup.maxPlayers = maxPlayers;
    setup.name = name;
    setup.user[0] = 7;
    return setup;
}

// Collects what one enumeration call replays.
struct SessionListing {
    std::vector<PeerSessionInfo> sessions;
    int endCalls = 0;
    // Negative means no limit. With 2, collect returns true for the first session and false for
    // the second.
    int stopAfter = -1;
    static bool collect(const PeerSessionInfo* info, void* context)
    {
        SessionListing* listing = (SessionListing*)context;
        // A null info marks the end of the enumeration, counted apart from the sessions so a test
        // can check how often it came.
        if (!info) {
            listing->endCalls++;
            return false;
        }
        listing->sessions.push_back(*info);
        return listing->stopAfter < 0 || (int)listing->sessions.size() < listing->stopAfter;
    }
};

inline SessionListing listSessions(PeerTransport& transport)
{
    SessionListing listing;
    transport.enumerateSessions(testApplication(), SessionListing::collect, &listing);
    return listing;
}

// Searches until `count` sessions are listed.
inline bool searchUntil(PeerTransport& transport, size_t count, SessionListing* listing, int timeoutMs = 5000)
{
    return eventually(
        [&] {
            transport.pump(5);
            *listing = listSessions(transport);
            return listing->sessions.size() >= count;
        },
        timeoutMs);
}

// A client of the host on 127.0.0.1:port with a player of `name`.
inline int joinLoopbackHost(PeerTransport& client, const char* name, uint32_t* id)
{
    // An open failure becomes PEER_FAILED and an empty search PEER_TIMED_OUT; later steps return
    // the transport's own code.
    if (openProvider(client, PEER_PROVIDER_TCP, "127.0.0.1") != PEER_OK)
        return PEER_FAILED;
    SessionListing listing;
    if (!searchUntil(client, 1, &listing))
        return PEER_TIMED_OUT;
    int result = client.joinSession(listing.sessions[0].instance);
    if (result != PEER_OK)
        return result;
    return client.createPlayer(name, id);
}
