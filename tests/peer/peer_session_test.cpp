/*
 * Exercises whole sessions between real transports on loopback, from hosting and joining to
 * messages, loss and refusal. Most tests build a Table with hostGame and then joinClients, in that
 * order because the clients need the host's port. The transports work in the background, so
 * results are polled with a time limit; those made with MANUAL_PUMP move only while the test calls
 * them, which is how silent peers are made. Some tests bypass the transport and write datagrams or
 * frames to a bare socket.
 */
#include "foundation/platform/peer_socket.h"
#include "tests/peer/peer_test_helpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <map>
#include <sys/socket.h>
#include <unistd.h>

// Together with the host this fills a session of PEER_MAX_PLAYERS.
enum { CLIENTS = 15 };

// Entry i of clients, ids and names describes the same player, so the three vectors must grow
// together. Members are destroyed in reverse order, so the clients go before the host.
struct Table {
    std::unique_ptr<PeerTransport> host;
    uint32_t hostId = 0;
    std::vector<std::unique_ptr<PeerTransport>> clients;
    std::vector<uint32_t> ids;
    std::vector<std::string> names;
};

// Two digits keep the names equally long: 3 gives pilot03.
static std::string pilotName(int i)
{
    char name[16];
    snprintf(name, sizeof(name), "pilot%02d", i);
    return name;
}

// A failing ASSERT leaves only this helper, not the calling test, so the caller goes on with a
// partly built table.
static void hostGame(Table& table, int maxPlayers, const NetworkSettings& settings)
{
    table.host = std::make_unique<PeerTransport>(settings);
    ASSERT_EQ(openProvider(*table.host, PEER_PROVIDER_TCP, ""), PEER_OK);
    ASSERT_EQ(table.host->createSession(testSetup(maxPlayers)), PEER_OK);
    ASSERT_EQ(table.host->createPlayer("host", &table.hostId), PEER_OK);
    EXPECT_NE(table.hostId, 0u);
}

// Needs a table whose host is already running. Clients join strictly one after another, so client
// i is told of the creation of later clients only; the sixteen-player test counts on this order.
// When a join fails the loop ends early and the vectors stay short.
static void joinClients(Table& table, int count, const NetworkSettings& base)
{
    NetworkSettings settings = base;
    settings.peerPort = table.host->sessionPort();
    for (int i = 0; i < count; i++) {
        table.clients.push_back(std::make_unique<PeerTransport>(settings));
        uint32_t id = 0;
        ASSERT_EQ(joinLoopbackHost(*table.clients.back(), pilotName(i).c_str(), &id), PEER_OK) << i;
        table.ids.push_back(id);
        table.names.push_back(pilotName(i));
    }
}

// Collects until at least count messages are there or the waiting time is over. The result may be
// shorter or longer than count, so callers check its size themselves.
static std::vector<ReceivedMessage> waitForMessages(PeerTransport& transport, size_t count)
{
    std::vector<ReceivedMessage> all;
    eventually([&] {
        for (ReceivedMessage& message : receiveAll(transport))
            all.push_back(message);
        return all.size() >= count;
    });
    return all;
}

// Asks for the size with a null buffer first, then fetches the name. An unknown player, or a name
// that would not fit, gives a question mark, which the tests use as the sign that an id is not
// known.
static std::string nameOf(PeerTransport& transport, uint32_t id)
{
    char name[PEER_PLAYER_NAME_SIZE];
    uint32_t size = 0;
    if (transport.getPlayerName(id, nullptr, &size) != PEER_BUFFER_TOO_SMALL || size > sizeof(name))
        return "?";
    if (transport.getPlayerName(id, name, &size) != PEER_OK)
        return "?";
    return name;
}

// One session of sixteen: the host and fifteen clients, a sixteenth refused;
// then create messages, guaranteed bursts, unguaranteed packets, forgery
// and the host's close, in turn on the same table.
TEST(PeerSession, SixteenPlayersOnLoopback)
{
    Table table;
    NetworkSettings settings = loopbackSettings();
    hostGame(table, PEER_MAX_PLAYERS, settings);
    NetworkSettings clientSettings = settings;
    clientSettings.peerPort = table.host->sessionPort();
    // A latecomer finds the session while there is room and joins too late.
    PeerTransport latecomer(clientSettings);
    ASSERT_EQ(openProvider(latecomer, PEER_PROVIDER_TCP, "127.0.0.1"), PEER_OK);
    // The listing is taken before the clients fill the session, because it supplies the instance
    // needed for the late join.
    SessionListing early;
    ASSERT_TRUE(searchUntil(latecomer, 1, &early));
    joinClients(table, CLIENTS, settings);
    ASSERT_EQ((int)table.clients.size(), CLIENTS);
    EXPECT_EQ(latecomer.joinSession(early.sessions[0].instance), PEER_SESSION_FULL);

    // Every player's id is unique and every name is known everywhere.
    std::map<uint32_t, std::string> everybody = {{table.hostId, "host"}};
    for (int i = 0; i < CLIENTS; i++)
        everybody[table.ids[i]] = table.names[i];
    // Two equal ids would share one map entry, so a full-sized map proves that all ids differ.
    ASSERT_EQ(everybody.size(), (size_t)PEER_MAX_PLAYERS);
    // The last player's news is on its way to the others.
    ASSERT_TRUE(eventually([&] {
        // Only the newest id is polled, since the joins happened one after another and its news is
        // the last to arrive.
        for (auto& client : table.clients)
            if (nameOf(*client, table.ids.back()) == "?")
                return false;
        return true;
    }));
    for (auto& [id, name] : everybody) {
        EXPECT_EQ(nameOf(*table.host, id), name);
        for (auto& client : table.clients)
            EXPECT_EQ(nameOf(*client, id), name);
    }

    // Create messages: the host hears of all fifteen, client i of those
    // after it, each with the count of that moment.
    for (int receiver = -1; receiver < CLIENTS; receiver++) {
        // Receiver -1 stands for the host and 0 to 14 for the clients, here and in the loops
        // below.
        PeerTransport& transport = receiver < 0 ? *table.host : *table.clients[receiver];
        std::vector<ReceivedMessage> created = receiveAll(transport);
        // The host (-1) expects 15 messages, client 0 expects 14 and client 14, the last to join,
        // expects none.
        ASSERT_EQ((int)created.size(), CLIENTS - 1 - receiver) << "receiver " << receiver;
        for (size_t k = 0; k < created.size(); k++) {
            // For client 3 the first message is about client 4, the second about client 5, and so
            // on.
            int joiner = receiver + 1 + (int)k;
            EXPECT_EQ(created[k].from, 0u);
            EXPECT_EQ(created[k].bytes.size(), (size_t)PEER_CREATED_MESSAGE_SIZE);
            EXPECT_EQ(created[k].word(0), (uint32_t)PEER_SYSTEM_PLAYER_CREATED);
            EXPECT_EQ(created[k].word(4), (uint32_t)PEER_PLAYER_TYPE);
            EXPECT_EQ(created[k].word(8), table.ids[joiner]);
            // The count includes the host and the new player: client 0 makes it 2, client 14 makes
            // it 16.
            EXPECT_EQ(created[k].word(12), (uint32_t)joiner + 2);
        }
    }

    // A burst of guaranteed messages from one client reaches all others
    // whole and in order, never its sender.
    enum { BURST = 300 };
    for (uint32_t n = 0; n < BURST; n++) {
        // Lengths run from 8 to 307 bytes, so lost or shifted message borders would show. The
        // first four bytes carry n and the rest its low byte; message 299 is 307 bytes long and
        // filled with 43.
        std::vector<uint8_t> message(8 + n % 700, (uint8_t)n);
        memcpy(message.data(), &n, 4);
        ASSERT_EQ(table.clients[3]->send(table.ids[3], PEER_ALL_PLAYERS, message.data(), (uint32_t)message.size(), true),
                  PEER_OK);
    }
    for (int receiver = -1; receiver < CLIENTS; receiver++) {
        if (receiver == 3)
            continue;
        PeerTransport& transport = receiver < 0 ? *table.host : *table.clients[receiver];
        std::vector<ReceivedMessage> got = waitForMessages(transport, BURST);
        ASSERT_EQ(got.size(), (size_t)BURST) << "receiver " << receiver;
        for (uint32_t n = 0; n < BURST; n++) {
            EXPECT_EQ(got[n].from, table.ids[3]);
            EXPECT_EQ(got[n].word(0), n);
            EXPECT_EQ(got[n].bytes.size(), 8 + n % 700);
            // With at least 8 bytes the last one lies behind the number, so it still holds the
            // fill value and proves that the tail arrived.
            EXPECT_EQ(got[n].bytes.back(), (uint8_t)n);
        }
    }
    // The sender's own queue stays empty even though the message was addressed to all players.
    EXPECT_EQ(table.clients[3]->queuedMessages(), 0u);

    // Guaranteed to one player: only that one receives it.
    const uint8_t note[8] = {6, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_EQ(table.host->send(table.hostId, table.ids[9], note, sizeof(note), true), PEER_OK);
    std::vector<ReceivedMessage> direct = waitForMessages(*table.clients[9], 1);
    // More than one message here would mean a leftover from the burst or a duplicate.
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].from, table.hostId);
    EXPECT_EQ(direct[0].to, table.ids[9]);

    // Game packets arrive with their true sender; the slot byte tells the
    // receiver who sent them.
    auto sendPackets = [&] {
        // Client i uses slot i + 1 and the host slot 0. The same value is passed as fill, so a
        // receiver can compare the slot in byte 4 with the content in byte 40.
        for (int i = 0; i < CLIENTS; i++) {
            std::vector<uint8_t> packet = sampleGamePacket((uint8_t)(i + 1), (uint8_t)(i + 1));
            table.clients[i]->send(table.ids[i], PEER_ALL_PLAYERS, packet.data(), (uint32_t)packet.size(), false);
        }
        std::vector<uint8_t> own = sampleGamePacket(0, 0);
        table.host->send(table.hostId, PEER_ALL_PLAYERS, own.data(), (uint32_t)own.size(), false);
    };
    // Index 0 belongs to the host and i + 1 to client i. Each map counts packets by sender id, so
    // its size is the number of different senders heard.
    std::vector<std::map<uint32_t, int>> heard(CLIENTS + 1);
    // Unguaranteed packets may be lost, so everybody sends again in each round until every
    // receiver has heard all others at least once.
    bool allHeard = eventually([&] {
        sendPackets();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bool done = true;
        for (int receiver = -1; receiver < CLIENTS; receiver++) {
            PeerTransport& transport = receiver < 0 ? *table.host : *table.clients[receiver];
            for (ReceivedMessage& message : receiveAll(transport)) {
                EXPECT_EQ(message.bytes.size(), (size_t)GAME_PACKET_SIZE);
                int slot = message.bytes[4];
                // Slot 0 maps to the host and slot 5, for example, to ids[4].
                uint32_t expected = slot == 0 ? table.hostId : table.ids[slot - 1];
                EXPECT_EQ(message.from, expected) << "slot " << slot;
                EXPECT_EQ(message.bytes[40], (uint8_t)slot);
                heard[receiver + 1][message.from]++;
            }
            // The loop goes on after an incomplete receiver, so every queue is drained in every
            // round. Fifteen senders are complete, because nobody hears itself.
            done = done && heard[receiver + 1].size() == (size_t)CLIENTS;
        }
        return done;
    });
    EXPECT_TRUE(allHeard);
    // A player must not find its own id among the senders it heard.
    for (int receiver = -1; receiver < CLIENTS; receiver++)
        EXPECT_EQ(heard[receiver + 1].count(receiver < 0 ? table.hostId : table.ids[receiver]), 0u) << "echoed";

    // A datagram that claims a player from another address or without its
    // secret is dropped.
    int forger = openUdpSocket(anyAddress(0), false);
    ASSERT_GE(forger, 0);
    sockaddr_in hostAddress;
    ASSERT_TRUE(parsePeerAddress("127.0.0.1", table.host->sessionPort(), &hostAddress));
    // Tries each player index once, with a made-up secret and from a socket that belongs to no
    // player.
    for (int index = 0; index < PEER_MAX_PLAYERS; index++) {
        uint8_t datagram[PEER_MAX_PACKET];
        size_t size = encodeSendHeader(index, 0x1234567u + (uint32_t)index, datagram);
        // Genuine packets carry fill values 0 to 15, so 0xEE in byte 40 can come only from the
        // forger.
        std::vector<uint8_t> packet = sampleGamePacket(1, 0xEE);
        // The entry is written directly behind the header, and size grows to cover both.
        size += encodeDatagramEntry(PEER_INDEX_ALL, packet.data(), packet.size(), datagram + size);
        sendto(forger, datagram, size, 0, (const sockaddr*)&hostAddress, sizeof(hostAddress));
    }
    // Nothing can be polled when no message is expected, so the forged packets simply get time to
    // arrive. Genuine packets left over from the rounds above may still turn up and are allowed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int receiver = -1; receiver < CLIENTS; receiver++) {
        PeerTransport& transport = receiver < 0 ? *table.host : *table.clients[receiver];
        for (ReceivedMessage& message : receiveAll(transport))
            EXPECT_NE(message.bytes[40], 0xEE) << "a forged packet reached " << receiver;
    }
    closeSocket(&forger);

    // The host's last guaranteed message reaches everybody before the end.
    const uint8_t closing[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(table.host->send(table.hostId, PEER_ALL_PLAYERS, closing, sizeof(closing), true), PEER_OK);
    // Closing directly after the send checks that a guaranteed message still on its way is not cut
    // off.
    table.host->close();
    for (int i = 0; i < CLIENTS; i++) {
        PeerTransport& client = *table.clients[i];
        ASSERT_TRUE(eventually([&] { return client.isSessionLost(); })) << i;
        std::vector<ReceivedMessage> last;
        // Late game packets may still be queued. Leaving them out by their size makes the
        // remaining two messages exact: the closing one, then the host's destruction.
        for (ReceivedMessage& message : receiveAll(client))
            if (message.bytes.size() != GAME_PACKET_SIZE)
                last.push_back(message);
        ASSERT_EQ(last.size(), 2u) << i;
        EXPECT_EQ(last[0].from, table.hostId);
        EXPECT_EQ(last[0].bytes, std::vector<uint8_t>(closing, closing + 8));
        EXPECT_EQ(last[1].from, 0u);
        EXPECT_EQ(last[1].word(0), (uint32_t)PEER_SYSTEM_PLAYER_DESTROYED);
        EXPECT_EQ(last[1].word(8), table.hostId);
        // The queue could still be read after the loss, but sending now reports the lost
        // connection.
        EXPECT_EQ(client.send(table.ids[i], PEER_ALL_PLAYERS, closing, sizeof(closing), true), PEER_CONNECTION_LOST);
    }
}

// Waits for the destruction of exactly this player; news of another player's destruction fails the
// test. Everything else taken from the queue on the way is thrown away, so messages a test still
// needs must be fetched before the call.
static void expectDestroyed(PeerTransport& transport, uint32_t id, const char* who)
{
    bool seen = false;
    eventually([&] {
        for (ReceivedMessage& message : receiveAll(transport))
            if (message.from == 0 && message.word(0) == PEER_SYSTEM_PLAYER_DESTROYED) {
                EXPECT_EQ(message.word(8), id) << who;
                EXPECT_EQ(message.bytes.size(), (size_t)PEER_DESTROYED_MESSAGE_SIZE);
                seen = true;
            }
        return seen;
    });
    EXPECT_TRUE(seen) << who;
}

// A client that goes silent (its sockets open, never pumped again) is
// destroyed everywhere once the keep-alive runs out; one that leaves or
// whose connection closes is destroyed at once.
TEST(PeerSession, SilentClosedAndLeavingPlayersAreDestroyedEverywhere)
{
    NetworkSettings settings = loopbackSettings();
    settings.keepAliveTimeoutMs = 400;
    Table table;
    hostGame(table, 8, settings);
    joinClients(table, 2, settings);
    NetworkSettings frozenSettings = settings;
    frozenSettings.peerPort = table.host->sessionPort();
    // Joining pumps it as far as needed. After that nobody does, so it falls silent with its
    // connection still open.
    PeerTransport frozen(frozenSettings, PeerTransport::MANUAL_PUMP);
    uint32_t frozenId = 0;
    ASSERT_EQ(joinLoopbackHost(frozen, "frozen", &frozenId), PEER_OK);
    // Removes the news of the joins before the waiting starts.
    receiveAll(*table.host);
    receiveAll(*table.clients[0]);
    receiveAll(*table.clients[1]);

    auto started = std::chrono::steady_clock::now();
    // The three waits run one after another, but messages stay queued, so a transport checked
    // later has lost nothing.
    expectDestroyed(*table.host, frozenId, "host");
    expectDestroyed(*table.clients[0], frozenId, "client 0");
    expectDestroyed(*table.clients[1], frozenId, "client 1");
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // The clock starts only after the join has returned and the queues were read, when part of the
    // 400 ms may already be gone. The lower limit of 300 leaves room for that.
    EXPECT_GE(waited.count(), 300) << "lost before its keep-alive ran out";
    // Losing another player must not end the session for those who remain.
    EXPECT_FALSE(table.clients[0]->isSessionLost());

    // Leaving: the player's destroy; closing: the same for the next.
    ASSERT_EQ(table.clients[1]->destroyPlayer(table.ids[1]), PEER_OK);
    expectDestroyed(*table.host, table.ids[1], "host after a destroy");
    expectDestroyed(*table.clients[0], table.ids[1], "client 0 after a destroy");
    // Destroying the transport closes its connection without a destroyPlayer call. Client 1 has
    // already left, so the host alone is asked.
    table.clients[0].reset();
    expectDestroyed(*table.host, table.ids[0], "host after a close");
    EXPECT_EQ(nameOf(*table.host, table.ids[0]), "?");
}

// A client whose host goes silent loses the session and the host's player.
TEST(PeerSession, ASilentHostEndsTheSession)
{
    NetworkSettings settings = loopbackSettings();
    settings.keepAliveTimeoutMs = 400;
    // The host works only while the test pumps it, so it can be made silent by no longer doing so.
    PeerTransport host(settings, PeerTransport::MANUAL_PUMP);
    ASSERT_EQ(openProvider(host, PEER_PROVIDER_TCP, ""), PEER_OK);
    ASSERT_EQ(host.createSession(testSetup(4)), PEER_OK);
    uint32_t hostId;
    ASSERT_EQ(host.createPlayer("host", &hostId), PEER_OK);
    NetworkSettings clientSettings = settings;
    clientSettings.peerPort = host.sessionPort();
    PeerTransport client(clientSettings);
    // Written by the joining thread and read by the pumping loop, hence atomic.
    std::atomic<bool> joined{false};
    uint32_t clientId = 0;
    // The join waits for answers that the host gives only while being pumped, so the two have to
    // run on different threads.
    std::thread joiner([&] {
        EXPECT_EQ(joinLoopbackHost(client, "client", &clientId), PEER_OK);
        joined = true;
    });
    // The number of rounds is limited, so a join that never succeeds cannot keep the test here.
    // Once the loop ends the host is silent and the client's keep-alive starts to run out.
    for (int i = 0; i < 500 && !joined; i++)
        host.pump(10);
    // Comes before the assertion, because a failing ASSERT would leave the test with the thread
    // still joinable, and its destructor would end the whole program.
    joiner.join();
    ASSERT_TRUE(joined);
    ASSERT_TRUE(eventually([&] { return client.isSessionLost(); }));
    std::vector<ReceivedMessage> got = receiveAll(client);
    // The host's player existed before the client joined, so no creation message precedes its
    // destruction.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word(0), (uint32_t)PEER_SYSTEM_PLAYER_DESTROYED);
    EXPECT_EQ(got[0].word(8), hostId);
}

// While nobody fetches, game packets make room for each other; guaranteed
// messages are all kept.
TEST(PeerSession, AnUnreadQueueDropsOnlyUnguaranteedMessages)
{
    Table table;
    NetworkSettings settings = loopbackSettings();
    hostGame(table, 4, settings);
    joinClients(table, 1, settings);
    receiveAll(*table.host);
    PeerTransport& client = *table.clients[0];
    // As many guaranteed messages as the queue's limit, so they alone fill it and every game
    // packet competes for room.
    enum { ROUNDS = PEER_QUEUE_LIMIT };
    for (uint32_t n = 0; n < ROUNDS; n++) {
        std::vector<uint8_t> packet = sampleGamePacket(1, (uint8_t)n);
        client.send(table.ids[0], PEER_ALL_PLAYERS, packet.data(), (uint32_t)packet.size(), false);
        uint8_t message[8] = {9, 0, 0, 0};
        // The round number goes into the second word, where the reading loop checks the order.
        memcpy(message + 4, &n, 4);
        client.send(table.ids[0], PEER_ALL_PLAYERS, message, sizeof(message), true);
        if (n % 64 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(eventually([&] {
        // Every guaranteed message is in (the queue then holds the bound).
        return table.host->queuedMessages() >= (size_t)ROUNDS;
    }));
    // Gives whatever is still on its way time to arrive and to press on the full queue before it
    // is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<ReceivedMessage> got = receiveAll(*table.host);
    EXPECT_LE(got.size(), (size_t)PEER_QUEUE_LIMIT + 1);
    // Counts the guaranteed messages and is also the number the next one must carry, so a gap or a
    // swap fails at once.
    uint32_t next = 0;
    int packets = 0;
    for (ReceivedMessage& message : got) {
        if (message.bytes.size() == GAME_PACKET_SIZE) {
            packets++;
            continue;
        }
        EXPECT_EQ(message.word(4), next++);
    }
    EXPECT_EQ(next, (uint32_t)ROUNDS) << "a guaranteed message was dropped";
    // Since all ROUNDS guaranteed messages were kept and the total is at most one above the limit,
    // no more than a single packet can be left.
    EXPECT_LT(packets, ROUNDS);
}

TEST(PeerSession, CallsOutsideTheirStateAreRefused)
{
    Table table;
    NetworkSettings settings = loopbackSettings();
    // Stays unopened for the first calls, which must be refused for lack of a connection.
    PeerTransport idle(settings);
    const uint8_t message[4] = {1, 2, 3, 4};
    uint32_t id;
    EXPECT_EQ(idle.createSession(testSetup(4)), PEER_INVALID_OBJECT) << "no connection";
    EXPECT_EQ(idle.send(1, 0, message, 4, true), PEER_INVALID_OBJECT);
    EXPECT_EQ(idle.createPlayer("x", &id), PEER_INVALID_OBJECT);
    const uint8_t wrongData[PEER_CONNECTION_DATA_SIZE] = {'V', 'P', PEER_WIRE_VERSION, 9};
    EXPECT_EQ(idle.open(wrongData, sizeof(wrongData), ""), PEER_INVALID_PARAMS);
    PeerProvider tcp = testProvider(PEER_PROVIDER_TCP);
    EXPECT_EQ(idle.open(tcp.connectionData, tcp.connectionSize, "not.an.address"), PEER_INVALID_PARAMS);
    // The same object opens after two refused attempts, so a failed open leaves it usable.
    ASSERT_EQ(idle.open(tcp.connectionData, tcp.connectionSize, ""), PEER_OK);
    // 0 and 17 lie just outside the permitted 1 to 16 players.
    EXPECT_EQ(idle.createSession(testSetup(0)), PEER_INVALID_PARAMS);
    EXPECT_EQ(idle.createSession(testSetup(17)), PEER_INVALID_PARAMS);
    // Any id that never came up in a search will do, and the application's own is at hand.
    EXPECT_EQ(idle.joinSession(testApplication()), PEER_NO_SESSION) << "an instance never found";

    hostGame(table, 2, settings);
    // Set to the port the table's host already uses. Opening still succeeds, and the clash appears
    // only when the session is created.
    PeerTransport second(loopbackSettings(table.host->sessionPort()));
    ASSERT_EQ(openProvider(second, PEER_PROVIDER_TCP, ""), PEER_OK);
    EXPECT_EQ(second.createSession(testSetup(4)), PEER_FAILED) << "the port is taken";
    EXPECT_FALSE(second.isHosting());
    joinClients(table, 1, settings);
    PeerTransport& client = *table.clients[0];
    // One byte more than the largest message allowed.
    std::vector<uint8_t> big(PEER_MAX_MESSAGE + 1, 1);
    EXPECT_EQ(client.send(table.ids[0], 0, big.data(), (uint32_t)big.size(), true), PEER_SEND_TOO_BIG);
    EXPECT_EQ(client.send(table.hostId, 0, message, 4, true), PEER_INVALID_PLAYER) << "another's id as sender";
    EXPECT_EQ(client.send(table.ids[0], table.ids[0], message, 4, true), PEER_INVALID_PLAYER) << "to itself";
    EXPECT_EQ(client.send(table.ids[0], 12345, message, 4, false), PEER_INVALID_PLAYER) << "an unknown target";
    // The client already has a player, and a transport takes only one.
    EXPECT_EQ(client.createPlayer("second", &id), PEER_INVALID_OBJECT);
    EXPECT_EQ(client.destroyPlayer(table.hostId), PEER_INVALID_PLAYER) << "not its own";
    // The name host needs 5 bytes with its terminating zero, so a buffer of 4 is refused and size
    // is changed to the 5 required.
    uint32_t size = 4;
    char small[4];
    EXPECT_EQ(client.getPlayerName(table.hostId, small, &size), PEER_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 5u);
    uint32_t from, to;
    size = 1;
    // None of the refused calls, nor the client's own creation, left a message in its queue.
    EXPECT_EQ(client.receive(&from, &to, small, &size), PEER_NO_MESSAGES);
}

// MSG_NOSIGNAL turns a write to a closed connection into an error result; otherwise SIGPIPE could
// end the test program. A partial write counts as failure too.
static bool writeAll(int socket, const std::vector<uint8_t>& bytes)
{
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t)bytes.size();
}

// encodeFrame fills the buffer and returns the length used, and the vector copies just that part.
static std::vector<uint8_t> frameBytes(const PeerFrame& frame)
{
    uint8_t bytes[PEER_MAX_PACKET];
    return std::vector<uint8_t>(bytes, bytes + encodeFrame(frame, bytes));
}

// A result of 0 is an orderly close, and errors such as a reset count as closed too. EAGAIN and
// EWOULDBLOCK only mean that nothing has arrived yet, and received data is discarded while waiting
// goes on.
static bool closedByPeer(int socket)
{
    return eventually([&] {
        uint8_t discard[256];
        ssize_t got = recv(socket, discard, sizeof(discard), 0);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
}

// A peer speaking the protocol by hand: its player is made, and a length
// past the maximum disconnects it and destroys its player everywhere.
TEST(PeerSession, APeerThatBreaksTheFramingIsDisconnected)
{
    Table table;
    NetworkSettings settings = loopbackSettings();
    hostGame(table, 8, settings);
    NetworkSettings witnessSettings = loopbackSettings(table.host->sessionPort());
    // An ordinary player whose queue shows what the others are told about the handmade peer.
    PeerTransport witness(witnessSettings);
    ASSERT_EQ(openProvider(witness, PEER_PROVIDER_TCP, "127.0.0.1"), PEER_OK);
    SessionListing listing;
    ASSERT_TRUE(searchUntil(witness, 1, &listing));
    ASSERT_EQ(witness.joinSession(listing.sessions[0].instance), PEER_OK);
    uint32_t witnessId;
    // A name of 100 characters must be cut to what the name field holds beside its terminating
    // zero.
    ASSERT_EQ(witness.createPlayer(std::string(100, 'w').c_str(), &witnessId), PEER_OK);
    EXPECT_EQ(nameOf(*table.host, witnessId), std::string(PEER_PLAYER_NAME_SIZE - 1, 'w')) << "names stay bounded";

    sockaddr_in hostAddress;
    ASSERT_TRUE(parsePeerAddress("127.0.0.1", table.host->sessionPort(), &hostAddress));
    int raw = connectSocket(hostAddress, 2000);
    ASSERT_GE(raw, 0);
    PeerFrame join;
    join.kind = PEER_FRAME_JOIN;
    join.application = testApplication();
    join.instance = listing.sessions[0].instance;
    join.udpPort = 9;
    PeerFrame create;
    create.kind = PEER_FRAME_CREATE_PLAYER;
    snprintf(create.name, sizeof(create.name), "%s", "by hand");
    // The join has to come first, since a player can be created only inside a session.
    ASSERT_TRUE(writeAll(raw, frameBytes(join)));
    ASSERT_TRUE(writeAll(raw, frameBytes(create)));
    uint32_t rawId = 0;
    // The handmade peer does not read its answers, so its id is taken from the creation message
    // the witness gets.
    ASSERT_TRUE(eventually([&] {
        for (ReceivedMessage& message : receiveAll(witness))
            if (message.word(0) == PEER_SYSTEM_PLAYER_CREATED)
                rawId = message.word(8);
        return rawId != 0;
    }));
    EXPECT_EQ(nameOf(witness, rawId), "by hand");
    // The first two bytes are the length. Both are 0xFF, which gives 65535 in either byte order.
    ASSERT_TRUE(writeAll(raw, {0xFF, 0xFF, PEER_FRAME_KEEP_ALIVE}));
    expectDestroyed(witness, rawId, "witness");
    EXPECT_TRUE(closedByPeer(raw));
    closeSocket(&raw);

    // A connection that never joins and sends a broken frame goes too.
    int stranger = connectSocket(hostAddress, 2000);
    ASSERT_GE(stranger, 0);
    // Two zero bytes announce an empty frame, which is not valid even before a join.
    ASSERT_TRUE(writeAll(stranger, {0, 0}));
    EXPECT_TRUE(closedByPeer(stranger));
    closeSocket(&stranger);
}

// A client that stops reading while the host keeps sending is dropped once
// its backlog passes the bound, long before its keep-alive would run out.
TEST(PeerSession, AClientThatStopsReadingIsDropped)
{
    Table table;
    NetworkSettings settings = loopbackSettings();
    // One minute on both sides, so a drop within the few seconds of this test cannot come from the
    // keep-alive.
    settings.keepAliveTimeoutMs = 60000;
    hostGame(table, 4, settings);
    NetworkSettings frozenSettings = loopbackSettings(table.host->sessionPort());
    frozenSettings.keepAliveTimeoutMs = 60000;
    // After its join nobody pumps it, so it no longer reads and the host's data piles up.
    PeerTransport frozen(frozenSettings, PeerTransport::MANUAL_PUMP);
    uint32_t frozenId = 0;
    ASSERT_EQ(joinLoopbackHost(frozen, "frozen", &frozenId), PEER_OK);
    std::vector<uint8_t> message(PEER_MAX_MESSAGE, 0x33);
    bool dropped = false;
    // Up to 40 rounds of 1000 messages of the largest size. The loop stops as soon as the player
    // is gone, so the socket buffers of the platform need not be known.
    for (int round = 0; round < 40 && !dropped; round++) {
        // Results are ignored, because sends start to fail in the middle of a round once the
        // player has been dropped.
        for (int n = 0; n < 1000; n++)
            table.host->send(table.hostId, frozenId, message.data(), (uint32_t)message.size(), true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        uint32_t size = 0;
        // The host no longer knowing the id is the sign that it removed the player.
        dropped = table.host->getPlayerName(frozenId, nullptr, &size) == PEER_INVALID_PLAYER;
    }
    EXPECT_TRUE(dropped);
}
