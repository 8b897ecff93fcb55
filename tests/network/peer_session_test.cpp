/*
 * Drives the packet, slot and chat handling of a session through a fake link, as a client or as
 * the host. joinGame or hostGame sets up the role, deliver only queues a message, and nothing
 * happens to it until pnPollMessages runs. A client also needs assignSlot before it can send game
 * packets. Packets then wait in their slots until pnReceivePacketData fetches them, while tests
 * also read globals such as peerSlots, currentPlayers and chatLine directly.
 */
#include "tests/support/fake_peer_link.h"
#include "foundation/platform/data_path.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// The spacing leaves room for tests that add a slot number to OTHER_ID to get more players.
enum : uint32_t { HOST_ID = 0x50, OTHER_ID = 0x60, THIRD_ID = 0x70 };

// A client joined to a session that HOST_ID hosts, its slot not yet known.
static void joinGame(FakeNetwork& network)
{
    // A failed ASSERT in a helper like this leaves only the helper; the calling test goes on.
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.1"), 1);
    network.link().sessions.push_back(sessionInfo(1, 1, 16));
    // The host's id and name must be in the link before the join, because the client learns from
    // it who the host is.
    network.link().host = HOST_ID;
    network.link().names[HOST_ID] = "boss";
    ASSERT_EQ(pnEnumSessions(), 1);
    ASSERT_EQ(pnJoinSessionBy(0, pnGetSessionBy(0)->instance, "pilot", 0), JOIN_DONE);
    pnResetPacketState(0);
}

static void hostGame(FakeNetwork& network)
{
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, ""), 1);
    ASSERT_EQ(pnHostSessionBy("room", "host", 3, 16, 0, 0, 0, 0), 1);
    // Hosting does not fill in the fake's host field, so it is set by hand to the player just
    // made. The reset that follows takes 1 for a host, 0 for a client.
    network.link().host = ownPlayerId;
    pnResetPacketState(1);
}

// A sender of 0 stands for the transport itself, as with the created and destroyed messages; other
// senders are players.
static void deliver(FakeNetwork& network, uint32_t from, const std::vector<uint8_t>& bytes)
{
    FakeMessage message;
    message.from = from;
    message.bytes = bytes;
    network.link().incoming.push_back(message);
}

// The client is given `slot` by the host and handles it.
static void assignSlot(FakeNetwork& network, int slot)
{
    deliver(network, HOST_ID, shortBytes(PEER_MESSAGE_SLOT, (uint32_t)slot));
    pnPollMessages();
    ASSERT_EQ(pnIsSlotAssigned(), 1);
    ASSERT_EQ(pnGetOwnSlot(), slot);
}

// The first data byte serves as a mark that tells which packet came out. Slot -1 means none.
struct Fetched {
    int slot = -1;
    uint8_t first = 0;
};

static std::vector<Fetched> fetchAll()
{
    std::vector<Fetched> all;
    int slot, size;
    uint8_t data[PEER_PACKET_DATA_SIZE];
    // One call hands over one waiting packet and returns 0 when none is left, so this empties the
    // slots.
    while (pnReceivePacketData(&slot, &size, data)) {
        EXPECT_EQ(size, PEER_PACKET_DATA_SIZE);
        all.push_back({slot, data[0]});
    }
    return all;
}

static void pollAll(FakeNetwork& network)
{
    // A poll handles at most one application message, so a queue can take several. The limit of 64
    // ends the loop if a poll stops taking messages.
    for (int i = 0; i < 64 && !network.link().incoming.empty(); i++)
        pnPollMessages();
}

// A slot has room for one waiting packet. Both are polled before the first fetch, so the second
// replaces the first and only mark 2 comes out.
TEST(PeerSlots, TheNewerOfTwoPacketsFromOneSlotIsDelivered)
{
    FakeNetwork network;
    joinGame(network);
    assignSlot(network, 3);
    deliver(network, OTHER_ID, packetBytes(5, 1));
    deliver(network, OTHER_ID, packetBytes(5, 2));
    pollAll(network);
    std::vector<Fetched> got = fetchAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].slot, 5);
    EXPECT_EQ(got[0].first, 2);
}

TEST(PeerSlots, OnePassHandlesSystemMessagesAndOneApplicationMessage)
{
    FakeNetwork network;
    hostGame(network);
    deliver(network, 0, createdBytes(OTHER_ID, 2));
    deliver(network, 0, createdBytes(THIRD_ID, 3));
    deliver(network, OTHER_ID, packetBytes(1, 7));
    deliver(network, THIRD_ID, packetBytes(2, 8));
    // The pass works through both created messages, takes the packet for slot 1 and stops there,
    // which leaves one message in the queue.
    pnPollMessages();
    // Both players got their slots, the first packet waits, the second is
    // still queued.
    std::vector<SentMessage>& sent = network.link().sent;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].to, (uint32_t)OTHER_ID);
    EXPECT_EQ(sent[0].bytes, shortBytes(PEER_MESSAGE_SLOT, 1));
    EXPECT_TRUE(sent[0].guaranteed);
    EXPECT_EQ(sent[1].bytes, shortBytes(PEER_MESSAGE_SLOT, 2));
    // The host itself counts as a player, so two arrivals make three.
    EXPECT_EQ(currentPlayers, 3);
    EXPECT_EQ(network.link().incoming.size(), 1u);
    EXPECT_TRUE(peerSlots[1].hasPacket);
    EXPECT_FALSE(peerSlots[2].hasPacket);
    EXPECT_EQ(receiveBufferSize, 0);
    pnPollMessages();
    EXPECT_TRUE(peerSlots[2].hasPacket);
}

// Where fetches start and in which order waiting packets come out.
TEST(PeerSlots, FetchesGoRoundFromTheLastSlotDelivered)
{
    struct Case {
        int start;
        std::vector<int> waiting;
        std::vector<int> order;
        int endIndex; // after a last fetch that finds nothing
    };
    // The search begins at the start slot itself, goes upward and wraps after 15. From 9 with 3, 8
    // and 12 waiting it gives 12, then 3, then 8. A fetch that finds nothing leaves the index at
    // the last slot delivered, here 8.
    const Case cases[] = {
        {0, {5}, {5}, 5},
        {5, {5, 2}, {5, 2}, 2},
        {15, {0, 15}, {15, 0}, 0},
        {9, {3, 8, 12}, {12, 3, 8}, 8},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        joinGame(network);
        // Slot 4 is in none of the waiting lists, since a packet in the client's own slot would be
        // dropped.
        assignSlot(network, 4);
        for (int slot : c.waiting) {
            // Slot 0 accepts packets only from the host, and a player is bound to one slot, so
            // every other slot needs a sender of its own.
            uint32_t from = slot == 0 ? HOST_ID : OTHER_ID + (uint32_t)slot;
            deliver(network, from, packetBytes(slot, (uint8_t)slot));
        }
        pollAll(network);
        // Set after polling and just before the fetches, so the start is the one the case names.
        pollSlotIndex = c.start;
        std::vector<int> order;
        for (const Fetched& got : fetchAll()) {
            order.push_back(got.slot);
            EXPECT_EQ(got.first, got.slot);
        }
        EXPECT_EQ(order, c.order) << "from " << c.start;
        EXPECT_EQ(pollSlotIndex, c.endIndex) << "from " << c.start;
    }
}

// Messages a client must drop: no packet waits, no slot changes, nothing
// ends, no chat line.
TEST(PeerSlots, BrokenOrForeignMessagesAreDropped)
{
    std::vector<uint8_t> chatNoEnd = chatBytes(OTHER_ID, "hi");
    chatNoEnd.resize(14);
    // A whole packet message is 73 bytes; one byte more or less must be refused.
    std::vector<uint8_t> packetLong = packetBytes(6, 1);
    packetLong.push_back(0);
    std::vector<uint8_t> packetShort = packetBytes(6, 1);
    packetShort.pop_back();
    std::vector<uint8_t> chatHeader = chatBytes(OTHER_ID, "");
    chatHeader.resize(PEER_CHAT_HEADER_SIZE);
    struct Case {
        const char* what;
        uint32_t from;
        std::vector<uint8_t> bytes;
    };
    // The cases rely on the state set up below: the client owns slot 3, and slot 7 is bound to
    // OTHER_ID. That is why THIRD_ID may not send in 7 and OTHER_ID may not send in 8. The last
    // case uses OTHER_ID + 1, which has no slot yet, so the client's own slot is the reason for
    // the drop.
    const Case cases[] = {
        {"three bytes", OTHER_ID, {7, 0, 0}},
        {"chat header only", OTHER_ID, chatHeader},
        {"chat without terminator", OTHER_ID, chatNoEnd},
        {"short session closed", HOST_ID, std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0}},
        {"short slot", HOST_ID, std::vector<uint8_t>{6, 0, 0, 0, 9, 0, 0}},
        {"slot above 15", HOST_ID, shortBytes(PEER_MESSAGE_SLOT, 16)},
        {"session closed from a player", OTHER_ID, shortBytes(PEER_MESSAGE_SESSION_CLOSED, 1)},
        {"slot from a player", OTHER_ID, shortBytes(PEER_MESSAGE_SLOT, 9)},
        {"packet of 74 bytes", OTHER_ID, packetLong},
        {"packet of 72 bytes", OTHER_ID, packetShort},
        {"packet slot above 15", OTHER_ID, packetBytes(16, 1)},
        {"packet in the host's slot", OTHER_ID, packetBytes(0, 1)},
        {"packet in another player's slot", THIRD_ID, packetBytes(7, 1)},
        {"packet in a second slot", OTHER_ID, packetBytes(8, 1)},
        {"packet in the own slot", OTHER_ID + 1, packetBytes(3, 1)},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        joinGame(network);
        assignSlot(network, 3);
        deliver(network, OTHER_ID, packetBytes(7, 0x11)); // binds slot 7 to OTHER_ID
        pollAll(network);
        // Takes out the packet that bound slot 7, so whatever is fetched later comes from the
        // case's message.
        fetchAll();
        deliver(network, c.from, c.bytes);
        pollAll(network);
        EXPECT_TRUE(fetchAll().empty()) << c.what;
        EXPECT_EQ(pnGetOwnSlot(), 3) << c.what;
        EXPECT_EQ(pnIsSessionEnded(), 0) << c.what;
        EXPECT_EQ(chatLineReady, 0) << c.what;
        // These are free slots that the messages name or try to claim; none may become active.
        for (int slot : {0, 6, 8, 9})
            EXPECT_FALSE(pnIsSlotActive(slot)) << c.what << " slot " << slot;
        EXPECT_EQ((uint32_t)peerSlots[7].playerId, (uint32_t)OTHER_ID) << c.what;
    }
}

TEST(PeerSlots, APacketWithAnotherSizeFieldMarksTheSlotWithoutAPacket)
{
    FakeNetwork network;
    joinGame(network);
    assignSlot(network, 3);
    // The size field says 63 while the data should be 64. The sender still gets slot 6, but its
    // data is not kept for fetching.
    deliver(network, OTHER_ID, packetBytes(6, 1, 63));
    pollAll(network);
    EXPECT_TRUE(pnIsSlotActive(6));
    EXPECT_TRUE(fetchAll().empty());
}

// However the host goes, every client's session ends, and nothing brings
// it back.
TEST(PeerSlots, TheHostLeavingEndsTheClientsSession)
{
    struct Case {
        const char* what;
        bool hostSentPacket;
        std::vector<uint8_t> leaving;
        uint32_t from;
    };
    // A destroyed message comes from the transport, so its sender is 0. The close message counts
    // only when it comes from the host itself.
    const Case cases[] = {
        {"destroyed after its first packet", true, destroyedBytes(HOST_ID), 0},
        {"destroyed before its first packet", false, destroyedBytes(HOST_ID), 0},
        {"session closed", false, shortBytes(PEER_MESSAGE_SESSION_CLOSED, 1), HOST_ID},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        joinGame(network);
        assignSlot(network, 2);
        if (c.hostSentPacket) {
            deliver(network, HOST_ID, packetBytes(0, 1));
            pollAll(network);
            // Makes sure the first case really starts with the host bound to slot 0, which sets it
            // apart from the second.
            ASSERT_TRUE(pnIsSlotActive(0)) << c.what;
        }
        deliver(network, c.from, c.leaving);
        // A later close message with value 0 must not set the ended flag back to 0.
        deliver(network, HOST_ID, shortBytes(PEER_MESSAGE_SESSION_CLOSED, 0));
        pollAll(network);
        EXPECT_EQ(pnIsSessionEnded(), 1) << c.what;
        EXPECT_FALSE(pnIsSlotActive(0)) << c.what;
    }
}

// The host keeps a slot for a player from the moment it is created, before any packet. OTHER_ID
// gets slot 1 and leaves, so THIRD_ID must get 1 again and not 2.
TEST(PeerSlots, APlayerLeavingBeforeItsFirstPacketGivesItsSlotBack)
{
    FakeNetwork network;
    hostGame(network);
    deliver(network, 0, createdBytes(OTHER_ID, 2));
    deliver(network, 0, destroyedBytes(OTHER_ID));
    deliver(network, 0, createdBytes(THIRD_ID, 2));
    // One poll is enough for the three messages, since system messages do not end a pass.
    pnPollMessages();
    ASSERT_EQ(network.link().sent.size(), 2u);
    EXPECT_EQ(network.link().sent[1].to, (uint32_t)THIRD_ID);
    EXPECT_EQ(network.link().sent[1].bytes, shortBytes(PEER_MESSAGE_SLOT, 1));
    EXPECT_EQ(currentPlayers, 2);
    EXPECT_EQ(pnIsSessionEnded(), 0);
    // THIRD_ID's slot is its own: OTHER_ID's old claim on it is gone, but
    // nobody else may send in it.
    deliver(network, OTHER_ID + 5, packetBytes(1, 4));
    pnPollMessages();
    EXPECT_FALSE(pnIsSlotActive(1));
}

TEST(PeerSlots, TheHostSendsAwayAPlayerWhenEverySlotIsTaken)
{
    FakeNetwork network;
    hostGame(network);
    // Fifteen players take slots 1 to 15 beside the host's slot 0, so the next one finds nothing
    // free.
    for (uint32_t i = 1; i < PEER_SLOT_COUNT; i++)
        deliver(network, 0, createdBytes(OTHER_ID + i, (int)i + 1));
    deliver(network, 0, createdBytes(0x999, 17));
    pnPollMessages();
    ASSERT_EQ(network.link().sent.size(), (size_t)PEER_SLOT_COUNT - 1);
    // Byte 4 is where the slot number starts, after the four bytes of the message type. No number
    // of 16 or more may go out.
    for (const SentMessage& message : network.link().sent)
        EXPECT_LT(message.bytes[4], PEER_SLOT_COUNT);
    EXPECT_EQ(network.link().dropped, std::vector<uint32_t>{0x999});
}

TEST(PeerSlots, GamePacketsGoOutOnlyWithASlot)
{
    FakeNetwork network;
    joinGame(network);
    uint8_t state[PEER_PACKET_DATA_SIZE];
    memset(state, 0x3C, sizeof(state));
    // Before the host has given a slot there is no number to put in the packet, so the call
    // returns 0 and sends nothing.
    EXPECT_EQ(pnSendPacketData(PEER_PACKET_DATA_SIZE, state), 0);
    EXPECT_TRUE(network.link().sent.empty());
    assignSlot(network, 11);
    EXPECT_EQ(pnSendPacketData(PEER_PACKET_DATA_SIZE, state), 1);
    ASSERT_EQ(network.link().sent.size(), 1u);
    const SentMessage& sent = network.link().sent[0];
    // The message carries the sender's slot 11 in front of the 64 data bytes. It goes to all
    // players without a guarantee of delivery.
    EXPECT_EQ(sent.bytes, packetBytes(11, 0x3C));
    EXPECT_EQ(sent.to, (uint32_t)PEER_ALL_PLAYERS);
    EXPECT_EQ(sent.from, ownPlayerId);
    EXPECT_FALSE(sent.guaranteed);
}

TEST(PeerSlots, APacketOfAnotherSizeIsFatal)
{
    FakeNetwork network;
    hostGame(network);
    // One byte larger than a packet, so the 65 bytes claimed below really exist.
    uint8_t state[PEER_PACKET_DATA_SIZE + 1] = {};
    CapturedReports reports;
    // Turns the end of the program into an exception the test can catch. It and the report capture
    // must be in place before the call.
    TerminationTrap trap;
    EXPECT_THROW(pnSendPacketData(65, state), ProgramTerminated);
    ASSERT_NE(reports.last(), nullptr);
    EXPECT_EQ(reports.last()->text, "incorrect packet data size(65/64) - pnSendPacketData()");
    EXPECT_TRUE(network.link().sent.empty());
}

TEST(PeerChat, LinesNameTheSenderOrUnknown)
{
    FakeNetwork network;
    joinGame(network);
    network.link().names[OTHER_ID] = "ace";
    struct Case {
        uint32_t from;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {OTHER_ID, "hello", "ace > hello"},
        {HOST_ID, "", "boss > "},
        {THIRD_ID, "who?", "unknown > who?"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a 1 afterwards can only come from this message.
        chatLineReady = 0;
        // The id inside the message is OTHER_ID in every case, but the line must name the sender
        // the transport gives. The second case therefore reads "boss" and not "ace", and THIRD_ID,
        // which has no name, becomes "unknown".
        deliver(network, c.from, chatBytes(OTHER_ID, c.text));
        pnPollMessages();
        EXPECT_EQ(chatLineReady, 1) << c.text;
        ASSERT_NE(chatLine, nullptr);
        EXPECT_STREQ(chatLine, c.line);
    }
    ASSERT_EQ(pnSendChatText("gg"), 1);
    // The sender's own line is built locally under the name given at the join; it does not come
    // back through the transport.
    EXPECT_STREQ(ownChatLine, "pilot > gg");
    ASSERT_EQ(network.link().sent.size(), 1u);
    EXPECT_EQ(network.link().sent[0].bytes, chatBytes(ownPlayerId, "gg"));
    EXPECT_EQ(network.link().sent[0].bytes.size(), 2u + 16u);
    EXPECT_FALSE(network.link().sent[0].guaranteed);
}

// A file that does not exist reads as "", so a case that logs nothing needs no file.
static std::string readTrace()
{
    std::ifstream file("Trace.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PeerTrace, TransportFailuresAreNamedInTheTraceLog)
{
    TempDataDir folder;
    FakeNetwork network;
    joinGame(network);
    struct Case {
        int code;
        const char* line; // "" when the code is not logged
    };
    const Case cases[] = {
        {PEER_INVALID_OBJECT, "Receive Error DPERR_INVALIDOBJECT\n"},
        {PEER_INVALID_PARAMS, "Receive Error DPERR_INVALIDPARAMS\n"},
        {PEER_INVALID_PLAYER, "Receive Error DPERR_INVALIDPLAYER\n"},
        {PEER_NO_MESSAGES, ""},
        {PEER_TIMED_OUT, ""},
    };
    for (const Case& c : cases) {
        // Removes the earlier case's line, so the comparison covers exactly one poll.
        removeDataFile("Trace.txt");
        network.link().receiveResult = c.code;
        pnPollMessages();
        EXPECT_EQ(readTrace(), c.line) << c.code;
    }
    // The fake keeps returning the last code until it is changed, and assignSlot needs a poll that
    // works.
    network.link().receiveResult = PEER_OK;
    removeDataFile("Trace.txt");
    assignSlot(network, 1);
    // A message of an unknown type is sent without bytes, which the transport
    // refuses.
    uint8_t unknown[8] = {9};
    EXPECT_EQ(pnSendMessage(unknown, 0, 8), 0);
    EXPECT_EQ(readTrace(), "Send Error DPERR_INVALIDPARAMS\n");
}

// Kept outside the test so that the reporting function needs no capture; cleared before each case.
static std::vector<int> reportedCounts;

// The host of a TCP/IP session reports each change of its player count; a
// client or a local-network host reports nothing.
TEST(PeerSlots, TheTcpHostReportsItsPlayerCount)
{
    reportPlayerCount = [](int count) { reportedCounts.push_back(count); };
    struct Case {
        int kind;
        bool host;
        std::vector<int> counts;
    };
    // With the host as the first player, OTHER_ID's arrival makes 2, THIRD_ID's makes 3, and
    // OTHER_ID leaving makes 2 again. The other two cases get the same messages and must report
    // nothing.
    const Case cases[] = {
        {CONNECTION_TCP, true, {2, 3, 2}},
        {CONNECTION_IPX, true, {}},
        {CONNECTION_TCP, false, {}},
    };
    for (const Case& c : cases) {
        reportedCounts.clear();
        FakeNetwork network;
        ASSERT_EQ(pnOpenConnectionBy(c.kind, ""), 1);
        network.link().sessions.push_back(sessionInfo(1, 1, 16));
        // Needed for the client case, whose join takes the host from the link.
        network.link().host = HOST_ID;
        pnEnumSessions();
        if (c.host)
            ASSERT_EQ(pnHostSessionBy("room", "host", 0, 16, 0, 0, 0, 0), 1);
        else
            ASSERT_EQ(pnJoinSessionBy(0, pnGetSessionBy(0)->instance, "pilot", 0), JOIN_DONE);
        deliver(network, 0, createdBytes(OTHER_ID, 2));
        deliver(network, 0, createdBytes(THIRD_ID, 3));
        deliver(network, 0, destroyedBytes(OTHER_ID));
        pnPollMessages();
        EXPECT_EQ(reportedCounts, c.counts) << c.kind << " " << c.host;
    }
    // The hook is global and would otherwise go on recording in tests that run later.
    reportPlayerCount = nullptr;
}
