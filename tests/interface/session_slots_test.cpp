/*
 * Checks which slot fields are cleared when the interface starts and when a game ends, and when
 * that end is announced to the other players. The tests work on program-wide globals, so each sets
 * its own state first, then reads the slots or the fake link's sent list.
 */
#include "network/connection_manager.h"
#include "network/peer_session.h"
#include "shell/game_start.h"
#include "shell/interface_resources.h"
#include "tests/support/fake_peer_link.h"

#include <gtest/gtest.h>

namespace {

// Nonzero values, so that a cleared field can be told from one left alone.
static void fillSlots()
{
    for (PlayerSlot& slot : peerSlots) {
        slot.active = 1;
        slot.playerId = 0x77;
        slot.hasPacket = 1;
        slot.size = PEER_PACKET_DATA_SIZE;
    }
}

// The interface's start marks every slot free; a return to the menus also
// forgets their players.
TEST(SessionSlots, TheInterfaceClearsTheSlotsItWasLeft)
{
    fillSlots();
    clearSessionSlots();
    for (const PlayerSlot& slot : peerSlots) {
        EXPECT_EQ(slot.active, 0);
        EXPECT_EQ(slot.playerId, 0x77);
    }
    fillSlots();
    // Kind 0 sends no message, so endGame needs no link here.
    gameKind = 0;
    endGame();
    for (const PlayerSlot& slot : peerSlots) {
        EXPECT_EQ(slot.active, 0);
        EXPECT_EQ(slot.playerId, 0);
        EXPECT_EQ(slot.hasPacket, 1);
    }
}

// Only the host of a network game tells the players that it is over.
TEST(SessionSlots, TheHostsGameEndClosesTheSessionForEveryone)
{
    struct Case {
        int kind;
        bool host;
        bool told;
    };
    const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, true}, {0, true, false}};
    for (const Case& c : cases) {
        FakePeerLink link;
        directPlay = &link;
        isHost = c.host;
        ownPlayerId = 0x10;
        gameKind = c.kind;
        endGame();
        // The link dies with this pass of the loop, so the global must let go of it before the
        // continue below.
        directPlay = nullptr;
        if (!c.told) {
            EXPECT_TRUE(link.sent.empty()) << c.kind << c.host;
            continue;
        }
        ASSERT_EQ(link.sent.size(), 1u) << c.kind;
        EXPECT_EQ(link.sent[0].bytes, shortBytes(PEER_MESSAGE_SESSION_CLOSED, 1));
        EXPECT_EQ(link.sent[0].to, (uint32_t)PEER_ALL_PLAYERS);
        EXPECT_TRUE(link.sent[0].guaranteed);
    }
    isHost = 0;
    ownPlayerId = 0;
}

} // namespace
