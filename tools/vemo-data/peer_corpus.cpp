/*
 * Encodes session packets, frame streams, datagrams and session messages with the transport's
 * encoders, then makes damaged copies by changing bytes at known offsets. Those offsets and the
 * hand-written bytes follow the wire layout, so a change of layout has to be carried over here. A
 * scratch buffer is reused between encodings, and each result is copied into its own vector before
 * the next one overwrites it. The functions that write seeds are registered by static FuzzCorpus
 * objects and stop at the first file that cannot be written.
 */
#include "tools/vemo-data/registry.h"

#include "foundation/platform/peer_transport.h"
#include "foundation/platform/peer_wire.h"
#include "network/peer_messages.h"
#include "tools/writers/peer_samples.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Seeds for the peer transport's decoders: each format well formed, and the
// damaged forms the decoders must refuse.

typedef std::vector<uint8_t> Bytes;

// Callers put the encoder call in the size argument. Arguments are evaluated before the body runs,
// so the buffer is already filled when it is copied here.
static Bytes encoded(size_t size, const uint8_t* bytes)
{
    return Bytes(bytes, bytes + size);
}

static bool writeDiscoverySeeds(const std::string& folder)
{
    uint8_t bytes[PEER_MAX_PACKET];
    PeerSessionInfo info = sampleSessionInfo();
    Bytes answer = encoded(encodeSessionAnswer(info, bytes), bytes);
    Bytes query = encoded(encodeSessionQuery(info.application, bytes), bytes);
    Bytes probe = encoded(encodePingProbe(0x1122334455667788ull, bytes), bytes);
    // The copies are taken before any byte is changed, so each damaged form differs from the good
    // answer in one respect only.
    Bytes overfull = answer, longName = answer, cut(answer.begin(), answer.end() - 4);
    // Two leading bytes and two ids come before the group of fields that holds this count at its
    // offset 5.
    overfull[2 + 2 * PEER_ID_SIZE + 5] = 17; // current players above the maximum
    // Counted from the same place as the player count, this byte lies 17 further on, at 6 + 16 =
    // 22.
    longName[2 + 2 * PEER_ID_SIZE + 6 + 16] = 200; // the name's length
    return writeSeedFile(folder, "answer", answer) && writeSeedFile(folder, "query", query) &&
           writeSeedFile(folder, "probe", probe) && writeSeedFile(folder, "overfull", overfull) &&
           writeSeedFile(folder, "long_name", longName) && writeSeedFile(folder, "cut_answer", cut);
}

static FuzzCorpus discoveryCorpus("peer_discovery", writeDiscoverySeeds);

// Frames are joined without any separator, so the order of the calls is the order in which the
// receiver meets them.
static void appendFrame(Bytes& stream, const PeerFrame& frame)
{
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeFrame(frame, bytes);
    stream.insert(stream.end(), bytes, bytes + size);
}

// A host's side of a join: accepted, the table, a player, messages.
static Bytes hostStream()
{
    PeerSessionInfo info = sampleSessionInfo();
    // The frames start at offset 1 because of this byte, and writeFrameSeeds counts on that when
    // it changes bytes 0 to 2.
    Bytes stream(1, 13); // the piece size the fuzz target splits by
    PeerFrame frame;
    frame.kind = PEER_FRAME_JOIN_ACCEPTED;
    appendFrame(stream, frame);
    frame = samplePlayerFrame(PEER_FRAME_PLAYER_LISTED, 0x51C0FFEE, 0, 1, PEER_PLAYER_OF_HOST, "host");
    appendFrame(stream, frame);
    // The listed player's frame is reused: the fields not set here, its name among them, carry
    // over into the accepted frame.
    frame.kind = PEER_FRAME_PLAYER_ACCEPTED;
    frame.index = 1;
    frame.id = 0x2222;
    frame.token = 0x9999;
    appendFrame(stream, frame);
    const uint8_t closing[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    // A new frame drops the player's fields, so that only the kind, the id and the message are set
    // for the delivery.
    frame = PeerFrame();
    frame.kind = PEER_FRAME_DELIVER;
    frame.id = 0x51C0FFEE;
    // The frame only points at the array, so closing has to stay alive until appendFrame has
    // encoded it.
    frame.message = closing;
    frame.messageSize = sizeof(closing);
    appendFrame(stream, frame);
    // The reset also clears the pointer and size of the message just sent.
    frame = PeerFrame();
    frame.kind = PEER_FRAME_PLAYER_REMOVED;
    frame.id = 0x51C0FFEE;
    appendFrame(stream, frame);
    // Not reset this time, so the join still holds the id of the removed player.
    frame.kind = PEER_FRAME_JOIN;
    frame.application = info.application;
    frame.instance = info.instance;
    frame.udpPort = 40001;
    appendFrame(stream, frame);
    return stream;
}

static bool writeFrameSeeds(const std::string& folder)
{
    Bytes stream = hostStream();
    Bytes broken = stream;
    // Bytes 1 and 2 are the first frame's length, behind the split byte, and now read 65535.
    broken[1] = 0xFF, broken[2] = 0xFF; // a length past the maximum
    Bytes wrongIndex = stream;
    // Written by hand, since the index 40 is the point of this seed. The length 9 stands low byte
    // first and covers the nine bytes after it, from the frame kind to the last 1. The good frames
    // come first, so the bad one arrives after a complete join.
    wrongIndex.insert(wrongIndex.end(), {9, 0, PEER_FRAME_PLAYER_ADDED, 1, 0, 0, 0, 40, 1, 0, 1});
    Bytes oneByOne = stream;
    // Only the split byte differs from host_stream, and the frames are the same.
    oneByOne[0] = 0;
    return writeSeedFile(folder, "host_stream", stream) && writeSeedFile(folder, "broken_length", broken) &&
           writeSeedFile(folder, "index_40", wrongIndex) && writeSeedFile(folder, "byte_by_byte", oneByOne);
}

static FuzzCorpus frameCorpus("peer_frames", writeFrameSeeds);

static bool writeDatagramSeeds(const std::string& folder)
{
    Bytes packet = sampleGamePacket(3, 0x5A);
    // Twelve bytes come before "hi", and sizeof adds the literal's closing zero, so the entry is
    // 15 bytes long and its text is terminated.
    const uint8_t chat[] = "\x01\0\0\0\0\0\0\0\x22\x22\0\0hi";
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeSendHeader(3, 0x9999, bytes);
    size += encodeDatagramEntry(PEER_INDEX_ALL, packet.data(), packet.size(), bytes + size);
    Bytes send = encoded(size, bytes);
    // Writing starts again at the front of the buffer. The send datagram was copied out above, so
    // it is not lost.
    size = encodeRelayHeader(bytes);
    // Senders 0 to 14 get one entry each, and byte 4 of the packet is set to match the entry's
    // index. The header, these 15 entries and the chat must together fit in PEER_MAX_PACKET.
    for (int from = 0; from < 15; from++) {
        packet[4] = (uint8_t)from;
        size += encodeDatagramEntry(from, packet.data(), packet.size(), bytes + size);
    }
    size += encodeDatagramEntry(1, chat, sizeof(chat), bytes + size);
    Bytes relay = encoded(size, bytes);
    Bytes longEntry = relay;
    // The chat is the last entry, so its 15 bytes start at size - 15 and its length stands in the
    // two bytes before them. With 0xFF in the first of these, the entry claims at least 255 bytes
    // where 15 are left.
    longEntry[longEntry.size() - sizeof(chat) - 2] = 0xFF; // the chat's length
    Bytes badIndex = send;
    // Byte 1 of the send header is the sender's index, 3 until now.
    badIndex[1] = 16;
    return writeSeedFile(folder, "send", send) && writeSeedFile(folder, "relay", relay) &&
           writeSeedFile(folder, "long_entry", longEntry) && writeSeedFile(folder, "sender_16", badIndex);
}

static FuzzCorpus datagramCorpus("peer_datagrams", writeDatagramSeeds);

// The session's messages behind a selector byte and the sender's id, and
// session descriptions, each well formed and in the damaged forms the
// session drops.
static Bytes fromSender(uint32_t sender, const Bytes& message)
{
    // The seed is the selector 0, then four bytes of sender id, then the message from offset 5.
    Bytes seed = {0};
    uint8_t id[4];
    putPeerWord(id, sender);
    seed.insert(seed.end(), id, id + 4);
    seed.insert(seed.end(), message.begin(), message.end());
    return seed;
}

// {type, player type, id, count}, cut to `size` bytes.
static Bytes systemSeed(uint8_t selector, uint32_t type, size_t size)
{
    const uint32_t words[4] = {type, PEER_PLAYER_TYPE, 0x70, 2};
    Bytes seed = {selector};
    for (uint32_t word : words) {
        uint8_t bytes[4];
        putPeerWord(bytes, word);
        seed.insert(seed.end(), bytes, bytes + 4);
    }
    // The 1 keeps the selector outside the count. A size of 16 keeps all four words, 12 drops the
    // count and 8 drops the id as well. The creation message is whole at 16 and short at 12, the
    // destruction message whole at 12 and short at 8.
    seed.resize(1 + size);
    return seed;
}

static bool writePeerMessageSeeds(const std::string& folder)
{
    uint8_t state[PEER_PACKET_DATA_SIZE];
    memset(state, 0x3C, sizeof(state));
    uint8_t bytes[PEER_MAX_PACKET];
    encodePacketMessage(4, state, bytes);
    Bytes packet = encoded(PEER_PACKET_MESSAGE_SIZE, bytes);
    Bytes hostPacket = packet, longPacket = packet;
    // Byte 4 holds the slot, encoded as 4 above. This copy names slot 0 and is sent from 0x50
    // below, while the other packets come from 0x70.
    hostPacket[4] = 0;
    // One byte more than the fixed message size, with everything before it still valid.
    longPacket.push_back(0);
    encodeShortMessage(PEER_MESSAGE_SLOT, 5, bytes);
    Bytes slot = encoded(PEER_SHORT_MESSAGE_SIZE, bytes);
    encodeShortMessage(PEER_MESSAGE_SESSION_CLOSED, 1, bytes);
    Bytes closed = encoded(PEER_SHORT_MESSAGE_SIZE, bytes);
    Bytes chat = encodeChatMessage(0x60, "hello"), unterminated = chat;
    // "hello" has five letters, so the cut falls right after the last one and takes the terminator
    // away.
    unterminated.resize(PEER_CHAT_HEADER_SIZE + 5);
    Bytes answer = {1};
    Bytes described = encoded(encodeSessionAnswer(sampleSessionInfo(), bytes), bytes);
    answer.insert(answer.end(), described.begin(), described.end());
    // The description is put together by hand: the selector, an id, the two counts, then a filler.
    // The filler is all 'n' without a zero, so the name in it has no terminator either.
    Bytes overfull = {2};
    overfull.insert(overfull.end(), PEER_ID_SIZE, 0x11);
    const uint8_t counts[8] = {4, 0, 0, 0, 9, 0, 0, 0}; // four at most, nine in
    overfull.insert(overfull.end(), counts, counts + 8);
    overfull.insert(overfull.end(), 16 + PEER_SESSION_NAME_SIZE, 'n');
    // The slot message is written twice with the same bytes, once from 0x50 and once from 0x70, so
    // the two seeds differ only in who sent it.
    return writeSeedFile(folder, "packet", fromSender(0x70, packet)) &&
           writeSeedFile(folder, "host_packet", fromSender(0x50, hostPacket)) &&
           writeSeedFile(folder, "long_packet", fromSender(0x70, longPacket)) &&
           writeSeedFile(folder, "slot", fromSender(0x50, slot)) &&
           writeSeedFile(folder, "foreign_slot", fromSender(0x70, slot)) &&
           writeSeedFile(folder, "closed", fromSender(0x50, closed)) &&
           writeSeedFile(folder, "chat", fromSender(0x70, chat)) &&
           writeSeedFile(folder, "unterminated_chat", fromSender(0x70, unterminated)) &&
           writeSeedFile(folder, "answer", answer) && writeSeedFile(folder, "overfull", overfull) &&
           writeSeedFile(folder, "created_at_host", systemSeed(3, PEER_SYSTEM_PLAYER_CREATED, 16)) &&
           writeSeedFile(folder, "short_created", systemSeed(3, PEER_SYSTEM_PLAYER_CREATED, 12)) &&
           writeSeedFile(folder, "destroyed_at_client", systemSeed(4, PEER_SYSTEM_PLAYER_DESTROYED, 12)) &&
           writeSeedFile(folder, "short_destroyed", systemSeed(4, PEER_SYSTEM_PLAYER_DESTROYED, 8));
}

static FuzzCorpus messageCorpus("peer_messages", writePeerMessageSeeds);
