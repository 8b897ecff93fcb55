/*
 * Covers how a searching transport finds hosted sessions, keeps its list of them and joins from
 * that list. Hosts run in the same process, and the searcher is pointed at their ports through its
 * search list. Answers arrive in the background, so the tests repeat the listing until the
 * expected state shows up. Order, player counts, expiry, query rate and refusals are each checked
 * against that list, and the last test talks to a host with a bare UDP socket.
 */
#include "foundation/platform/peer_socket.h"
#include "tests/peer/peer_test_helpers.h"

#include <gtest/gtest.h>

#include <string>

// Owns its transport, so a test keeps the struct alive for as long as the session has to answer.
struct Hosted {
    std::unique_ptr<PeerTransport> transport;
    uint32_t id = 0;
    int port = 0;
};

// EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
// that returns one. A failed step is therefore recorded and the test still goes on with the
// result.
static Hosted hostNamed(const char* name, int maxPlayers = 8)
{
    Hosted hosted;
    hosted.transport = std::make_unique<PeerTransport>(loopbackSettings());
    EXPECT_EQ(openProvider(*hosted.transport, PEER_PROVIDER_LAN, ""), PEER_OK);
    EXPECT_EQ(hosted.transport->createSession(testSetup(maxPlayers, name)), PEER_OK);
    EXPECT_EQ(hosted.transport->createPlayer("host", &hosted.id), PEER_OK);
    hosted.port = hosted.transport->sessionPort();
    return hosted;
}

// A LAN search that asks the hosts through its search list only.
static NetworkSettings searchListFor(std::initializer_list<int> ports)
{
    NetworkSettings settings = loopbackSettings();
    // Each port takes the next free entry, so the number of ports must not exceed
    // NETWORK_SEARCH_LIST_SIZE.
    for (int port : ports)
        snprintf(settings.searchList[settings.searchCount++], NETWORK_ADDRESS_SIZE, "127.0.0.1:%d", port);
    return settings;
}

// Joins the names in listing order, each with a semicolon, so that one string comparison checks
// both content and order.
static std::string namesOf(const SessionListing& listing)
{
    std::string names;
    for (const PeerSessionInfo& info : listing.sessions)
        names += std::string(info.name) + ";";
    return names;
}

TEST(PeerSearch, SessionsKeepTheirOrderAndFreshCountsAcrossCalls)
{
    Hosted first = hostNamed("first");
    Hosted second = hostNamed("second");
    PeerTransport searcher(searchListFor({second.port, first.port}));
    ASSERT_EQ(openProvider(searcher, PEER_PROVIDER_LAN, ""), PEER_OK);
    SessionListing listing;
    ASSERT_TRUE(searchUntil(searcher, 2, &listing));
    std::string order = namesOf(listing);
    // Either host may answer first. Whatever order came out is remembered and must then stay.
    EXPECT_TRUE(order == "first;second;" || order == "second;first;") << order;
    EXPECT_EQ(listing.endCalls, 1);
    EXPECT_EQ(listing.sessions[0].currentPlayers, 1);
    EXPECT_EQ(listing.sessions[0].maxPlayers, 8);
    EXPECT_EQ(listing.sessions[0].user[0], 7u);

    // Somebody joins the second session: later calls show the new count
    // in the same order.
    NetworkSettings joinerSettings = loopbackSettings(second.port);
    PeerTransport joiner(joinerSettings);
    uint32_t joinerId;
    ASSERT_EQ(joinLoopbackHost(joiner, "joiner", &joinerId), PEER_OK);
    // The searcher learns of the new player from a later answer, so the listing is repeated until
    // the count of two appears.
    ASSERT_TRUE(eventually([&] {
        listing = listSessions(searcher);
        for (const PeerSessionInfo& info : listing.sessions)
            if (std::string(info.name) == "second")
                return info.currentPlayers == 2;
        return false;
    }));
    EXPECT_EQ(namesOf(listing), order);

    // A listener that stops at the first session gets no end call.
    SessionListing stopped;
    stopped.stopAfter = 1;
    ASSERT_EQ(searcher.enumerateSessions(testApplication(), SessionListing::collect, &stopped), PEER_OK);
    EXPECT_EQ(stopped.sessions.size(), 1u);
    EXPECT_EQ(stopped.endCalls, 0);

    // Another application's search lists none of them.
    PeerUniqueId other = testApplication();
    // A single changed bit is enough to make a different application id.
    other.bytes[0] ^= 1;
    SessionListing none;
    // Twenty rounds of 15 ms last at least 300 ms, which leaves time for queries to go out and for
    // a wrong answer to come back.
    for (int i = 0; i < 20; i++) {
        none = SessionListing();
        searcher.enumerateSessions(other, SessionListing::collect, &none);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    EXPECT_TRUE(none.sessions.empty());
    // The end call comes for an empty list as well.
    EXPECT_EQ(none.endCalls, 1);
}

TEST(PeerSearch, QueriesGoOutAtMostEveryQuarterSecond)
{
    Hosted host = hostNamed("rated");
    // The second address need not have a listener, because the queries are counted per address and
    // not per answer.
    PeerTransport searcher(searchListFor({host.port, host.port + 1}));
    ASSERT_EQ(openProvider(searcher, PEER_PROVIDER_LAN, ""), PEER_OK);
    uint64_t before = searcher.traffic().udpDatagrams;
    auto started = std::chrono::steady_clock::now();
    listSessions(searcher);
    listSessions(searcher);
    listSessions(searcher);
    uint64_t after = searcher.traffic().udpDatagrams;
    // On a slow machine the three calls may take longer than the interval, and a second round of
    // queries would then be correct. The exact count is checked only when they were quick enough.
    if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(PEER_QUERY_INTERVAL_MS)) {
        EXPECT_EQ(after - before, 2u) << "one query per search list address";
    }
    // The extra 20 ms put the next call clearly past the interval, so it must send one more query
    // to each of the two addresses.
    std::this_thread::sleep_for(std::chrono::milliseconds(PEER_QUERY_INTERVAL_MS + 20));
    listSessions(searcher);
    EXPECT_EQ(searcher.traffic().udpDatagrams - after, 2u);
}

TEST(PeerSearch, SessionsNoLongerHeardExpire)
{
    Hosted leaving = hostNamed("leaving");
    Hosted staying = hostNamed("staying");
    NetworkSettings settings = searchListFor({leaving.port, staying.port});
    // Short enough for the test to see a session vanish, while the repeated listings keep
    // refreshing the one that still answers.
    settings.sessionExpiryMs = 400;
    PeerTransport searcher(settings);
    ASSERT_EQ(openProvider(searcher, PEER_PROVIDER_LAN, ""), PEER_OK);
    SessionListing listing;
    ASSERT_TRUE(searchUntil(searcher, 2, &listing));
    // A second searcher remembers the old instance before the host closes. It is needed at the
    // end, when the first searcher has already forgotten that session.
    PeerTransport stale(searchListFor({leaving.port}));
    ASSERT_EQ(openProvider(stale, PEER_PROVIDER_LAN, ""), PEER_OK);
    SessionListing staleListing;
    ASSERT_TRUE(searchUntil(stale, 1, &staleListing));
    leaving.transport->close();
    ASSERT_TRUE(eventually([&] {
        listing = listSessions(searcher);
        return namesOf(listing) == "staying;";
    }));
    // Hosting again on the same port is a new session, listed after.
    Hosted back;
    // The old port is reused because the searcher asks only the ports in its search list.
    NetworkSettings again = loopbackSettings(leaving.port);
    back.transport = std::make_unique<PeerTransport>(again);
    ASSERT_EQ(openProvider(*back.transport, PEER_PROVIDER_LAN, ""), PEER_OK);
    ASSERT_EQ(back.transport->createSession(testSetup(4, "back")), PEER_OK);
    ASSERT_TRUE(eventually([&] {
        listing = listSessions(searcher);
        return listing.sessions.size() == 2;
    }));
    // The reopened port stands first in the search list, yet its session comes last, so the order
    // follows discovery and not the list.
    EXPECT_EQ(namesOf(listing), "staying;back;");
    // A join with the old instance reaches the new host, which refuses it.
    EXPECT_EQ(stale.joinSession(staleListing.sessions[0].instance), PEER_NO_SESSION);
}

TEST(PeerSearch, AJoinGoesToTheAddressThatAnswered)
{
    Hosted host = hostNamed("joinable", 2);
    PeerTransport client(searchListFor({host.port}));
    ASSERT_EQ(openProvider(client, PEER_PROVIDER_LAN, ""), PEER_OK);
    SessionListing listing;
    ASSERT_TRUE(searchUntil(client, 1, &listing));
    PeerUniqueId unknown = listing.sessions[0].instance;
    // Changes one bit of a real instance, giving an id that no host announced.
    unknown.bytes[5] ^= 0x10;
    EXPECT_EQ(client.joinSession(unknown), PEER_NO_SESSION);
    ASSERT_EQ(client.joinSession(listing.sessions[0].instance), PEER_OK);
    uint32_t id;
    ASSERT_EQ(client.createPlayer("lan player", &id), PEER_OK);
    // The one waiting message is the news of the client's player; the host gets none about its
    // own.
    EXPECT_TRUE(eventually([&] { return host.transport->queuedMessages() == 1; }));
    EXPECT_EQ(client.enumerateSessions(testApplication(), SessionListing::collect, &listing), PEER_INVALID_OBJECT)
        << "no search from inside a session";
    // A full session is refused from the list, before any connection.
    PeerTransport third(searchListFor({host.port}));
    ASSERT_EQ(openProvider(third, PEER_PROVIDER_LAN, ""), PEER_OK);
    // The session allows two players, so the test waits until the listing counts both the host and
    // the client before trying to join.
    ASSERT_TRUE(eventually([&] {
        third.pump(0);
        listing = listSessions(third);
        return listing.sessions.size() == 1 && listing.sessions[0].currentPlayers == 2;
    }));
    EXPECT_EQ(third.joinSession(listing.sessions[0].instance), PEER_SESSION_FULL);
}

TEST(PeerSearch, PingProbesAreAnsweredWhileHosting)
{
    Hosted host = hostNamed("pinged");
    int probe = openUdpSocket(anyAddress(0), false);
    ASSERT_GE(probe, 0);
    sockaddr_in to;
    ASSERT_TRUE(parsePeerAddress("127.0.0.1", host.port, &to));
    uint8_t bytes[PEER_PROBE_SIZE];
    encodePingProbe(0xABCDEF0123456789ull, bytes);
    uint64_t nonce = 0;
    // UDP may lose the probe or its answer, so the probe is sent anew in every round.
    bool answered = eventually([&] {
        sendto(probe, bytes, sizeof(bytes), 0, (const sockaddr*)&to, sizeof(to));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        uint8_t answer[64];
        ssize_t got = recv(probe, answer, sizeof(answer), 0);
        // The sign is tested before the cast, since a recv result of -1 would turn into a huge
        // size.
        return got > 0 && decodePingProbe(answer, (size_t)got, PEER_DGRAM_PROBE_ANSWER, &nonce);
    });
    EXPECT_TRUE(answered);
    // Getting the same nonce back ties the answer to this probe.
    EXPECT_EQ(nonce, 0xABCDEF0123456789ull);
    closeSocket(&probe);
}
