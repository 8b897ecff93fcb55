/*
 * Runs one host and two joined players over loopback and has the host remove one of them. The
 * calls that must be refused come first, while all three players still exist, so they also show
 * that a refusal changes nothing. After the one valid drop, the removed side is checked for its
 * lost session and the other two for a single system message naming the removed id.
 */
#include "tests/peer/peer_test_helpers.h"

#include <gtest/gtest.h>

// The host sends a player away: the player loses its session, the others
// hear of its destruction; nobody else may send anybody away.
TEST(PeerDrop, TheHostEndsAnotherPlayersPlace)
{
    NetworkSettings settings = loopbackSettings();
    PeerTransport host(settings);
    ASSERT_EQ(openProvider(host, PEER_PROVIDER_TCP, ""), PEER_OK);
    ASSERT_EQ(host.createSession(testSetup(4)), PEER_OK);
    EXPECT_EQ(host.hostPlayerId(), 0u) << "no player yet";
    uint32_t hostId = 0;
    ASSERT_EQ(host.createPlayer("host", &hostId), PEER_OK);
    EXPECT_EQ(host.hostPlayerId(), hostId);
    // Joiners need the port the host really uses, which is read once its session exists.
    settings.peerPort = host.sessionPort();
    PeerTransport leaving(settings), staying(settings);
    uint32_t leavingId = 0, stayingId = 0;
    ASSERT_EQ(joinLoopbackHost(leaving, "leaving", &leavingId), PEER_OK);
    ASSERT_EQ(joinLoopbackHost(staying, "staying", &stayingId), PEER_OK);
    EXPECT_EQ(leaving.hostPlayerId(), hostId);
    EXPECT_EQ(staying.hostPlayerId(), hostId);
    // Empties the queues of earlier join messages, so that the destruction is the only thing found
    // below.
    receiveAll(host);
    receiveAll(staying);

    EXPECT_EQ(host.dropPlayer(hostId), PEER_INVALID_PLAYER) << "not its own";
    EXPECT_EQ(host.dropPlayer(0x12345), PEER_INVALID_PLAYER) << "nobody of that id";
    EXPECT_EQ(staying.dropPlayer(leavingId), PEER_INVALID_PLAYER) << "only the host";
    ASSERT_EQ(host.dropPlayer(leavingId), PEER_OK);

    EXPECT_TRUE(eventually([&] { return leaving.isSessionLost(); }));
    for (PeerTransport* peer : {&host, &staying}) {
        std::vector<ReceivedMessage> got;
        eventually([&] {
            for (ReceivedMessage& message : receiveAll(*peer))
                got.push_back(message);
            return !got.empty();
        });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].from, 0u);
        EXPECT_EQ(got[0].word(0), (uint32_t)PEER_SYSTEM_PLAYER_DESTROYED);
        EXPECT_EQ(got[0].word(8), leavingId);
    }
    uint32_t size = 0;
    // The size query with a null buffer would ask for a larger buffer if the id were still known.
    EXPECT_EQ(host.getPlayerName(leavingId, nullptr, &size), PEER_INVALID_PLAYER);
}
