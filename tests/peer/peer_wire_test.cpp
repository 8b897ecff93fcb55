/*
 * Checks the byte formats peers exchange: session answers, queries, ping probes, datagrams and
 * stream frames. Valid values are encoded, decoded and compared, while hand-built or altered bytes
 * must be refused by the decoder. Datagrams carry a header and a list of entries, and stream
 * frames carry a length prefix that PeerFrameReader strips before decodeFrame sees the body. The
 * refusal tables spell out byte positions, so a change of layout has to be carried into them as
 * well.
 */
#include "foundation/platform/peer_wire.h"
#include "tools/writers/peer_samples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Trims the packet buffer to the encoded length, so tests can cut, extend or alter exactly the
// bytes that would be sent.
static std::vector<uint8_t> encodedAnswer(const PeerSessionInfo& info)
{
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeSessionAnswer(info, bytes);
    return std::vector<uint8_t>(bytes, bytes + size);
}

TEST(PeerWire, SessionAnswerRoundTripsEveryField)
{
    PeerSessionInfo info = sampleSessionInfo();
    // The longest name that fits with its terminator, so a limit that is one too small in the
    // encoder or decoder shows up here.
    snprintf(info.name, sizeof(info.name), "%s", std::string(PEER_SESSION_NAME_SIZE - 1, 'n').c_str());
    std::vector<uint8_t> bytes = encodedAnswer(info);
    PeerSessionInfo back;
    ASSERT_TRUE(decodeSessionAnswer(bytes.data(), bytes.size(), &back));
    EXPECT_TRUE(back.instance == info.instance);
    EXPECT_TRUE(back.application == info.application);
    EXPECT_EQ(back.flags, info.flags);
    EXPECT_EQ(back.maxPlayers, info.maxPlayers);
    EXPECT_EQ(back.currentPlayers, info.currentPlayers);
    EXPECT_EQ(memcmp(back.user, info.user, sizeof(info.user)), 0);
    EXPECT_EQ(std::string(back.name), std::string(PEER_SESSION_NAME_SIZE - 1, 'n'));
}

TEST(PeerWire, SessionAnswersOutOfRangeAreRefused)
{
    std::vector<uint8_t> good = encodedAnswer(sampleSessionInfo());
    // Two leading bytes, two ids and four more bytes come before the player maximum. The current
    // count follows, then 16 user bytes, then the name's length byte, with its characters from
    // nameAt + 1.
    const size_t maxAt = 2 + 2 * PEER_ID_SIZE + 4, currentAt = maxAt + 1, nameAt = currentAt + 1 + 16;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"no players allowed", maxAt, 0},      {"more than 16 players", maxAt, 17},
        {"more current than maximum", currentAt, 17}, {"name longer than its field", nameAt, PEER_SESSION_NAME_SIZE},
        {"name past the end", nameAt, 13},      {"terminator inside the name", nameAt + 3, 0},       {"another version", 1, 2},
    };
    // Each row changes one byte of an answer that is otherwise valid. The row that writes 13 over
    // the name length needs a sample name of another length, or it would change nothing.
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        PeerSessionInfo info;
        EXPECT_FALSE(decodeSessionAnswer(bad.data(), bad.size(), &info)) << c.what;
    }
    PeerSessionInfo info;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(decodeSessionAnswer(longer.data(), longer.size(), &info)) << "a byte after the name";
    // Tries each shorter length, from empty to one byte missing, so every field's bounds check
    // gets its turn.
    for (size_t size = 0; size < good.size(); size++)
        EXPECT_FALSE(decodeSessionAnswer(good.data(), size, &info)) << "cut at " << size;
    PeerSessionInfo zero = sampleSessionInfo();
    // The encoder writes a default instance id without complaint; refusing it is the decoder's
    // part.
    zero.instance = PeerUniqueId();
    std::vector<uint8_t> noInstance = encodedAnswer(zero);
    EXPECT_FALSE(decodeSessionAnswer(noInstance.data(), noInstance.size(), &info)) << "no instance";
}

TEST(PeerWire, QueryAndProbeKeepTheirBytes)
{
    uint8_t bytes[PEER_MAX_PACKET];
    PeerUniqueId application = sampleSessionInfo().application, back;
    size_t size = encodeSessionQuery(application, bytes);
    ASSERT_TRUE(decodeSessionQuery(bytes, size, &back));
    EXPECT_TRUE(back == application);
    EXPECT_FALSE(decodeSessionQuery(bytes, size - 1, &back));
    // Eight different bytes, so a lost or misplaced one changes the nonce.
    size = encodePingProbe(0x0102030405060708ull, bytes);
    uint64_t nonce = 0;
    ASSERT_TRUE(decodePingProbe(bytes, size, PEER_DGRAM_PROBE, &nonce));
    EXPECT_EQ(nonce, 0x0102030405060708ull);
    // A probe and its answer are told apart by the kind the caller expects, so a probe must not
    // pass as an answer.
    EXPECT_FALSE(decodePingProbe(bytes, size, PEER_DGRAM_PROBE_ANSWER, &nonce));
    // The length must match exactly; the extra byte still lies inside the buffer.
    EXPECT_FALSE(decodePingProbe(bytes, size + 1, PEER_DGRAM_PROBE, &nonce));
}

TEST(PeerWire, GamePacketsTravelCompactAndComeBackWhole)
{
    std::vector<uint8_t> packet = sampleGamePacket(11, 0);
    // Fills everything after the first 9 bytes with a pattern cut to 8 bits, such as 37 * 7 = 259
    // stored as 3, so shifted or missing state shows in the comparison.
    for (size_t i = 9; i < packet.size(); i++)
        packet[i] = (uint8_t)(i * 7);
    const char chat[] = "\x01\0\0\0hello";
    uint8_t datagram[PEER_MAX_PACKET];
    size_t size = encodeSendHeader(5, 0xCAFEF00D, datagram);
    size += encodeDatagramEntry(PEER_INDEX_ALL, packet.data(), packet.size(), datagram + size);
    size += encodeDatagramEntry(3, (const uint8_t*)chat, sizeof(chat), datagram + size);
    // The compact entry costs 2 bytes, peer and slot, before its state. The plain one costs 3,
    // peer and a 16-bit length, before the 10 bytes of chat, whose closing zero is sent too.
    EXPECT_EQ(size, PEER_SEND_HEADER_SIZE + 2 + GAME_STATE_SIZE + 3 + sizeof(chat));
    PeerDatagram decoded;
    ASSERT_TRUE(decodeDatagram(datagram, size, &decoded));
    EXPECT_EQ(decoded.kind, PEER_DGRAM_SEND);
    EXPECT_EQ(decoded.senderIndex, 5);
    EXPECT_EQ(decoded.token, 0xCAFEF00Du);
    ASSERT_EQ(decoded.entryCount, 2);
    EXPECT_TRUE(decoded.entries[0].compact);
    EXPECT_EQ(decoded.entries[0].peer, PEER_INDEX_ALL);
    uint8_t whole[GAME_PACKET_SIZE];
    // The entry holds just the slot and the state, so the remaining packet bytes have to be
    // rebuilt here.
    expandGamePacket(decoded.entries[0].slot, decoded.entries[0].data, whole);
    EXPECT_EQ(std::vector<uint8_t>(whole, whole + GAME_PACKET_SIZE), packet);
    EXPECT_FALSE(decoded.entries[1].compact);
    EXPECT_EQ(decoded.entries[1].peer, 3);
    // Both strings are given a length because the chat has zero bytes inside, where a plain C
    // string comparison would stop.
    EXPECT_EQ(std::string((const char*)decoded.entries[1].data, decoded.entries[1].size), std::string(chat, sizeof(chat)));
    // A packet that only looks like a game packet keeps its own bytes.
    std::vector<uint8_t> other = packet;
    other[5] = 63;
    EXPECT_FALSE(isGamePacket(other.data(), other.size()));
    EXPECT_FALSE(isGamePacket(packet.data(), packet.size() - 1));
}

TEST(PeerWire, BrokenDatagramsAreRefused)
{
    // Kind, peer index, 16-bit length with the low byte first, then the data. It must decode,
    // which shows that the table below starts from a sound layout.
    uint8_t relay[] = {PEER_DGRAM_RELAY, 2, 3, 0, 'a', 'b', 'c'};
    PeerDatagram decoded;
    ASSERT_TRUE(decodeDatagram(relay, sizeof(relay), &decoded));
    // In the first byte of an entry, 0x81 marks a compact entry for peer 1, and 0x42 sets a bit
    // that must be clear. The length bytes 0xB1, 0x04 read as 0x04B1, or 1201.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no entries", {PEER_DGRAM_RELAY}},
        {"unknown kind", {'X', 2, 1, 0, 'a'}},
        {"entry longer than the datagram", {PEER_DGRAM_RELAY, 2, 4, 0, 'a', 'b', 'c'}},
        {"empty entry", {PEER_DGRAM_RELAY, 2, 0, 0}},
        {"entry above the message maximum", {PEER_DGRAM_RELAY, 2, 0xB1, 0x04, 'a'}},
        {"relay from index 16", {PEER_DGRAM_RELAY, 16, 1, 0, 'a'}},
        {"relay to everybody", {PEER_DGRAM_RELAY, PEER_INDEX_ALL, 1, 0, 'a'}},
        {"sender index 16", {PEER_DGRAM_SEND, 16, 1, 2, 3, 4, 0, 1, 0, 'a'}},
        {"send header cut", {PEER_DGRAM_SEND, 1, 1, 2}},
        {"compact entry cut", {PEER_DGRAM_RELAY, 0x81, 4, 1, 2, 3}},
        {"reserved bits set", {PEER_DGRAM_RELAY, 0x42, 1, 0, 'a'}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeDatagram(c.bytes.data(), c.bytes.size(), &decoded)) << c.what;
    std::vector<uint8_t> many(1, PEER_DGRAM_RELAY);
    // The loop runs once more than PEER_MAX_ENTRIES. Each entry is valid by itself, so the count
    // is what must be refused.
    for (int i = 0; i <= PEER_MAX_ENTRIES; i++)
        many.insert(many.end(), {0, 1, 0, 'x'});
    EXPECT_FALSE(decodeDatagram(many.data(), many.size(), &decoded)) << "more entries than a datagram holds";
}

static std::vector<uint8_t> frameBytes(const PeerFrame& frame)
{
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeFrame(frame, bytes);
    return std::vector<uint8_t>(bytes, bytes + size);
}

TEST(PeerWire, FramesRoundTripThroughTheStreamReader)
{
    PeerFrame join, deliver;
    // Index 15 and count 16 are the highest values accepted; FramesOutOfRangeAreRefused tries 16
    // and 17.
    PeerFrame added = samplePlayerFrame(PEER_FRAME_PLAYER_ADDED, 0xDEADBEEF, 15, 16, PEER_PLAYER_OF_HOST, "Kestrel");
    join.kind = PEER_FRAME_JOIN;
    join.application = sampleSessionInfo().application;
    join.instance = sampleSessionInfo().instance;
    join.udpPort = 40000;
    const uint8_t message[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    deliver.kind = PEER_FRAME_DELIVER;
    deliver.id = 77;
    deliver.message = message;
    deliver.messageSize = sizeof(message);
    std::vector<uint8_t> stream;
    for (const PeerFrame* frame : {&join, &added, &deliver}) {
        std::vector<uint8_t> bytes = frameBytes(*frame);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // Fed one byte at a time, as a slow stream delivers it.
    PeerFrameReader reader;
    std::vector<PeerFrame> frames;
    // A frame's message is a pointer, so the body it was decoded from has to outlive the loop.
    // Growing the outer vector moves the inner ones without moving their bytes.
    std::vector<std::vector<uint8_t>> bodies;
    for (uint8_t byte : stream) {
        ASSERT_TRUE(reader.append(&byte, 1));
        const uint8_t* body;
        size_t size;
        // A result of 1 means a whole frame was taken out; anything else ends the loop until the
        // next byte arrives.
        while (reader.next(&body, &size) == 1) {
            bodies.emplace_back(body, body + size);
            PeerFrame frame;
            ASSERT_TRUE(decodeFrame(bodies.back().data(), size, &frame));
            frames.push_back(frame);
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0].instance == join.instance);
    EXPECT_EQ(frames[0].udpPort, 40000);
    EXPECT_EQ(frames[1].id, 0xDEADBEEFu);
    EXPECT_EQ(frames[1].index, 15);
    EXPECT_EQ(frames[1].count, 16);
    EXPECT_EQ(std::string(frames[1].name), "Kestrel");
    EXPECT_EQ(frames[2].id, 77u);
    ASSERT_EQ(frames[2].messageSize, sizeof(message));
    EXPECT_EQ(memcmp(frames[2].message, message, sizeof(message)), 0);
}

TEST(PeerWire, FramesOutOfRangeAreRefused)
{
    // These are bodies without the length prefix. A player frame holds its kind, a 4-byte id with
    // the low byte first, index, count, one more byte, the name length and the name.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {
        {"unknown kind", {99}},
        {"player index 16", {PEER_FRAME_PLAYER_ADDED, 1, 0, 0, 0, 16, 1, 0, 1, 'a'}},
        {"player count 17", {PEER_FRAME_PLAYER_ADDED, 1, 0, 0, 0, 1, 17, 0, 1, 'a'}},
        {"player id 0", {PEER_FRAME_PLAYER_LISTED, 0, 0, 0, 0, 1, 1, 0, 1, 'a'}},
        {"name past the body", {PEER_FRAME_PLAYER_ADDED, 1, 0, 0, 0, 1, 1, 0, 5, 'a'}},
        {"name longer than its field", {PEER_FRAME_CREATE_PLAYER, PEER_PLAYER_NAME_SIZE}},
        {"accepted index 16", {PEER_FRAME_PLAYER_ACCEPTED, 1, 0, 0, 0, 16, 1, 2, 3, 4}},
        {"empty message", {PEER_FRAME_DELIVER, 1, 0, 0, 0}},
        {"join cut short", {PEER_FRAME_JOIN, 1, 2, 3}},
        {"trailing bytes", {PEER_FRAME_KEEP_ALIVE, 0}},
        {"removed id 0", {PEER_FRAME_PLAYER_REMOVED, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PeerFrame frame;
        EXPECT_FALSE(decodeFrame(c.body.data(), c.body.size(), &frame)) << c.what;
    }
    // Kind, 4-byte id and a message one byte over the maximum. Filling with 1 keeps the id
    // nonzero, so the size is the reason for refusal.
    std::vector<uint8_t> huge(1 + 4 + PEER_MAX_MESSAGE + 1, 1);
    huge[0] = PEER_FRAME_SEND;
    PeerFrame frame;
    EXPECT_FALSE(decodeFrame(huge.data(), huge.size(), &frame)) << "message above the maximum";
}

TEST(PeerWire, LengthsOutsideTheMaximumBreakTheStream)
{
    // The prefix takes 2 bytes itself, so a length of PEER_MAX_PACKET - 1 makes a frame of
    // PEER_MAX_PACKET + 1, the first that is too large.
    const uint16_t lengths[] = {0, PEER_MAX_PACKET - 1, 0xFFFF};
    for (uint16_t length : lengths) {
        PeerFrameReader reader;
        uint8_t head[3] = {(uint8_t)length, (uint8_t)(length >> 8), PEER_FRAME_KEEP_ALIVE};
        ASSERT_TRUE(reader.append(head, sizeof(head)));
        const uint8_t* body;
        size_t size;
        // The reader must report the break from the length alone, with one body byte received,
        // instead of waiting for the rest.
        EXPECT_EQ(reader.next(&body, &size), -1) << length;
    }
    PeerFrame tooBig;
    tooBig.kind = PEER_FRAME_SEND;
    std::vector<uint8_t> message(PEER_MAX_MESSAGE + 1, 1);
    tooBig.message = message.data();
    tooBig.messageSize = message.size();
    uint8_t out[PEER_MAX_PACKET];
    // An oversized message encodes to nothing; it is not shortened.
    EXPECT_EQ(encodeFrame(tooBig, out), 0u);
}
