/*
 * Checks how connections open and close, how sessions are hosted and joined, and what the list of
 * found sessions holds, with a fake link in place of a network. A test builds a FakeNetwork, opens
 * a connection, usually places sessions in the link, and compares globals such as isHost and
 * connectionKind with what the link recorded. Sessions are set after the open, because an open
 * makes a new link, and pnEnumSessions has to run before a session can be joined by its index.
 */
#include "network/net_address.h"
#include "tests/support/fake_peer_link.h"

#include <gtest/gtest.h>

#include <string>

// namedProviders hands out pointers into these strings, so the list must stay unchanged while its
// providers are in use.
static std::vector<std::string> providerNames;

// Providers of the given names, each with well-formed connection data.
static int namedProviders(PeerProvider* out, int capacity)
{
    int count = 0;
    for (const std::string& name : providerNames) {
        // Stops at the caller's capacity, and the result counts only the entries written.
        if (count == capacity)
            break;
        out[count].name = name.c_str();
        out[count].connectionSize = PEER_CONNECTION_DATA_SIZE;
        // Gives the providers different ids, 1 for the first, 2 for the second and so on.
        out[count].id.bytes[0] = (uint8_t)(count + 1);
        count++;
    }
    return count;
}

TEST(Connections, ProvidersAreSortedByWhatTheirNamesContain)
{
    struct Case {
        const char* name;
        int kind; // -1: no kind
    };
    // The deciding word may stand anywhere in the name and in any letter case, as in "internet
    // tcp/ip". "Bluetooth" contains none, so with kind -1 no open may succeed.
    const Case cases[] = {
        {"TCP/IP network (IPv4)", CONNECTION_TCP},
        {"Local network search (IPX games)", CONNECTION_IPX},
        {"internet tcp/ip", CONNECTION_TCP},
        {"Modem Connection For DirectPlay", CONNECTION_MODEM},
        {"\xB8\xF0\xB5\xA9 \xBF\xAC\xB0\xE1", CONNECTION_MODEM},
        {"Serial Connection", CONNECTION_SERIAL},
        {"\xC1\xF7\xB7\xC4 \xBF\xAC\xB0\xE1", CONNECTION_SERIAL},
        {"Bluetooth", -1},
    };
    FakeNetwork network;
    listLinkProviders = namedProviders;
    for (const Case& c : cases) {
        providerNames = {c.name};
        // Tries each kind on the one name, so a name that opens a second kind as well fails the
        // test.
        for (int kind = CONNECTION_TCP; kind < CONNECTION_KINDS; kind++) {
            EXPECT_EQ(pnOpenConnectionBy(kind, ""), kind == c.kind) << c.name << " as " << kind;
            // Closes after failed opens too, so the next kind starts with nothing open.
            pnCloseConnection();
        }
    }
}

TEST(Connections, OpeningFailsForUnknownKindsAndMissingProviders)
{
    FakeNetwork network; // the transport's own providers: TCP/IP and the local search
    // The first three are no kinds at all; modem and serial are known kinds for which no provider
    // is listed. The result must be the same 0, with no connection left half open.
    for (int kind : {-1, 4, 5, (int)CONNECTION_MODEM, (int)CONNECTION_SERIAL}) {
        EXPECT_EQ(pnOpenConnectionBy(kind, ""), 0) << kind;
        EXPECT_EQ(connectionOpen, 0);
        EXPECT_EQ(pnIsSessionActive(), 0);
    }
    EXPECT_EQ(pnOpenConnectionBy(CONNECTION_IPX, "10.0.0.9"), 1);
    EXPECT_EQ(network.link().openedAddress, "") << "only TCP/IP takes an address";
    EXPECT_EQ(pnIsSessionActive(), 1);
}

TEST(Connections, OpeningTcpTwiceClosesAndReopens)
{
    FakeNetwork network;
    int before = FakePeerLink::made;
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.1"), 1);
    // Used only up to the second open, after which link() gives another link.
    FakePeerLink* first = &network.link();
    EXPECT_EQ(first->openedAddress, "127.0.0.1");
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.2"), 1);
    EXPECT_EQ(FakePeerLink::made, before + 2);
    EXPECT_EQ(network.link().openedAddress, "127.0.0.2");
    EXPECT_EQ(tcpOpen, 1);
    EXPECT_EQ(connectionKind, CONNECTION_TCP);
}

TEST(Connections, TheHostsCloseTellsEveryPlayerFirst)
{
    for (bool host : {true, false}) {
        FakeNetwork network;
        ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, ""), 1);
        // Two sessions put two records in the list, which is the number the close must return; a
        // second close returns 0.
        network.link().sessions = {sessionInfo(1, 1, 8), sessionInfo(2, 1, 8)};
        pnEnumSessions();
        if (host) {
            ASSERT_EQ(pnHostSessionBy("room", "host", 0, 8, 0, 0, 0, 0), 1);
        } else {
            // Set before the join, since a joining client takes the host's id from the link.
            network.link().host = 0x77;
            ASSERT_EQ(pnJoinSessionBy(1, pnGetSessionBy(1)->instance, "pilot", 0), JOIN_DONE);
        }
        // everSent belongs to the class and not to one link, so it can be read after the close.
        // Clearing it here leaves only what the close itself sends.
        FakePeerLink::everSent.clear();
        EXPECT_EQ(pnCloseConnection(), 2) << "both records released";
        EXPECT_EQ(connectionKind, CONNECTION_CLOSED);
        EXPECT_EQ(pnIsSessionActive(), 0);
        EXPECT_EQ(pnGetSessionCount(), 0);
        EXPECT_EQ(pnCloseConnection(), 0) << "nothing is open";
        if (!host) {
            EXPECT_TRUE(FakePeerLink::everSent.empty());
            continue;
        }
        // The host sends one guaranteed message to all players, while a client's close sends
        // nothing.
        ASSERT_EQ(FakePeerLink::everSent.size(), 1u);
        const SentMessage& closed = FakePeerLink::everSent[0];
        EXPECT_EQ(closed.bytes, shortBytes(PEER_MESSAGE_SESSION_CLOSED, 1));
        EXPECT_EQ(closed.to, (uint32_t)PEER_ALL_PLAYERS);
        EXPECT_TRUE(closed.guaranteed);
        EXPECT_EQ(peerWordAt(sessionClosedMessage + 4), 0u) << "the prepared value goes back to 0";
    }
}

TEST(Connections, HostingPutsTheScreensWordsIntoTheSession)
{
    FakeNetwork network;
    EXPECT_EQ(pnHostSessionBy("room", "host", 0, 8, 0, 0, 0, 0), 0) << "nothing open";
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, ""), 1);
    // The numbers after the name are spread over the session's four words. The limits -1 and -128
    // become the bytes 0xFF and 0x80 and share one word as 0xFF80; without the mask the sign bits
    // of -128 would overwrite the upper byte.
    ASSERT_EQ(pnHostSessionBy("Saturday", "ace", 0x0203, 12, 4, -1, -128, 7), 1);
    const PeerSessionSetup& setup = network.link().created;
    EXPECT_EQ(network.link().createdName, "Saturday");
    EXPECT_EQ(setup.maxPlayers, 12);
    EXPECT_EQ(setup.flags, 0x44u);
    EXPECT_TRUE(setup.application == gameApplication);
    EXPECT_EQ(setup.user[0], 0x0203u);
    EXPECT_EQ(setup.user[1], 4u);
    EXPECT_EQ(setup.user[2], 0xFF80u) << "both limits masked to a byte";
    // parseDottedAddress reads the text that getLocalAddress leaves in localAddress, so this call
    // must come first.
    getLocalAddress();
    EXPECT_EQ(setup.user[3], parseDottedAddress());
    EXPECT_EQ(isHost, 1);
    // The host has slot 0 as soon as it hosts, with no slot message, unlike a client, which waits
    // for one.
    EXPECT_EQ(pnIsSlotAssigned(), 1);
    EXPECT_EQ(pnGetOwnSlot(), 0);
    EXPECT_EQ((uint32_t)peerSlots[0].playerId, ownPlayerId);
}

// The parameters count the words from 1, the array from 0: user1 goes to user[0].
static PeerSessionInfo withWords(PeerSessionInfo info, uint32_t user1, uint32_t user2, uint32_t user3, uint32_t user4)
{
    info.user[0] = user1;
    info.user[1] = user2;
    info.user[2] = user3;
    info.user[3] = user4;
    return info;
}

TEST(SessionList, RecordsCarryTheSessionsWords)
{
    for (int kind : {CONNECTION_TCP, CONNECTION_IPX}) {
        FakeNetwork network;
        ASSERT_EQ(pnOpenConnectionBy(kind, ""), 1);
        network.link().sessions = {withWords(sessionInfo(9, 3, 6, "Hall"), 0x12345, 0x1FE, 0xABCD, 0x0A010203)};
        ASSERT_EQ(pnEnumSessions(), 1);
        ASSERT_EQ(pnGetSessionCount(), 1);
        const SessionRecord* record = pnGetSessionBy(0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->user1, 0x2345);
        EXPECT_EQ(record->user2, 0xFE);
        EXPECT_EQ(record->user3High, 0xAB);
        EXPECT_EQ(record->user3Low, 0xCD);
        EXPECT_EQ(record->maxPlayers, 6);
        EXPECT_EQ(record->currentPlayers, 3);
        EXPECT_STREQ(record->name, "Hall");
        EXPECT_STREQ(record->hostAddress, kind == CONNECTION_TCP ? "10.1.2.3" : "");
        EXPECT_EQ(pnGetSessionBy(1), nullptr) << "the index equal to the count";
        EXPECT_EQ(pnGetSessionBy(-1), nullptr);
    }
}

// What a series of searches leaves in the list: every session once, in the
// order first found, with its latest count; broken answers never listed.
TEST(SessionList, EverySessionFoundIsListedOnceWithItsLatestCount)
{
    PeerSessionInfo unterminated = sessionInfo(7, 1, 4);
    // Fills the whole array, so the name has no terminating zero and the answer must be refused.
    memset(unterminated.name, 'x', sizeof(unterminated.name));
    struct Case {
        const char* what;
        // An inner list is what one search finds; tags and counts are the expected list in order.
        std::vector<std::vector<PeerSessionInfo>> searches;
        std::vector<int> tags;
        std::vector<int> counts;
    };
    // In the first case session 1 goes from 1 to 3 players, session 2 stays listed though the
    // second search misses it, and 3 is added at the end. In the last, a maximum of 0 or 17, 5
    // players of 4 and an unended name are refused, while session 6, full with 4 of 4, is listed.
    const Case cases[] = {
        {"a later search adds and refreshes",
         {{sessionInfo(1, 1, 4), sessionInfo(2, 2, 4)}, {sessionInfo(1, 3, 4), sessionInfo(3, 1, 4)}},
         {1, 2, 3},
         {3, 2, 1}},
        {"one search sees a session twice",
         {{sessionInfo(1, 1, 4), sessionInfo(2, 1, 4), sessionInfo(1, 2, 4), sessionInfo(4, 1, 4)}},
         {1, 2, 4},
         {2, 1, 1}},
        {"broken answers",
         {{sessionInfo(0, 1, 4), sessionInfo(5, 1, 0), sessionInfo(5, 1, 17), sessionInfo(5, 5, 4), unterminated,
           sessionInfo(6, 4, 4)}},
         {6},
         {4}},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, ""), 1);
        for (const std::vector<PeerSessionInfo>& search : c.searches) {
            // Replaces the earlier answers, so a session left out here is really absent from this
            // search.
            network.link().sessions = search;
            ASSERT_EQ(pnEnumSessions(), 1);
        }
        ASSERT_EQ(pnGetSessionCount(), (int)c.tags.size()) << c.what;
        for (size_t i = 0; i < c.tags.size(); i++) {
            EXPECT_EQ(pnGetSessionBy((int)i)->instance.bytes[0], c.tags[i]) << c.what;
            EXPECT_EQ(pnGetSessionBy((int)i)->currentPlayers, c.counts[i]) << c.what;
        }
    }
}

TEST(SessionList, HoldsTwoHundredSessions)
{
    FakeNetwork network;
    ASSERT_EQ(pnOpenConnectionBy(CONNECTION_IPX, ""), 1);
    // Offers five sessions more than fit; the count must stop at SESSION_LIST_SIZE.
    for (int i = 0; i < SESSION_LIST_SIZE + 5; i++) {
        PeerSessionInfo info = sessionInfo((uint8_t)i, 1, 4);
        // The second byte keeps ids different past 255, where the first alone would start over.
        // Equal ids would be merged into one entry.
        info.instance.bytes[1] = (uint8_t)(i >> 8);
        network.link().sessions.push_back(info);
    }
    pnEnumSessions();
    EXPECT_EQ(pnGetSessionCount(), SESSION_LIST_SIZE);
    EXPECT_EQ(pnClearSessionList(), SESSION_LIST_SIZE);
    EXPECT_EQ(pnGetSessionCount(), 0);
}

TEST(SessionList, JoinsAnswerByTheListEntry)
{
    struct Case {
        const char* what;
        int current, maximum;
        int index;
        int result;
    };
    // Whether a session is full is judged by its listed counts: 8 of 8 is refused, 15 of 16 still
    // lets one in. With one session listed, index 1 is already past the end.
    const Case cases[] = {
        {"joined", 3, 8, 0, JOIN_DONE},
        {"full", 8, 8, 0, JOIN_FULL},
        {"one short of full", 15, 16, 0, JOIN_DONE},
        {"no such entry", 1, 8, 1, JOIN_NO_ENTRY},
        {"a negative index", 1, 8, -1, JOIN_NO_ENTRY},
    };
    for (const Case& c : cases) {
        FakeNetwork network;
        ASSERT_EQ(pnOpenConnectionBy(CONNECTION_TCP, "127.0.0.1"), 1);
        network.link().sessions = {sessionInfo(3, c.current, c.maximum)};
        network.link().host = 0x42;
        pnEnumSessions();
        // Only the instance of this second sessionInfo is used. It has the same tag 3 as the
        // listed session, so the ids match although the counts differ.
        EXPECT_EQ(pnJoinSessionBy(c.index, sessionInfo(3, 0, 1).instance, "pilot", 0), c.result) << c.what;
        if (c.result != JOIN_DONE)
            continue;
        EXPECT_TRUE(network.link().joined == sessionInfo(3, 0, 1).instance) << c.what;
        EXPECT_EQ(isHost, 0);
        EXPECT_EQ(hostPlayerId, 0x42u);
    }
}
