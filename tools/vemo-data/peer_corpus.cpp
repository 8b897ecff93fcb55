#include "tools/vemo-data/registry.h"

#include "foundation/platform/peer_wire.h"
#include "tools/writers/peer_samples.h"

#include <cstdio>
#include <vector>

// Seeds for the peer transport's decoders: each format well formed, and the
// damaged forms the decoders must refuse.

typedef std::vector<uint8_t> Bytes;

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
    Bytes overfull = answer, longName = answer, cut(answer.begin(), answer.end() - 4);
    overfull[2 + 2 * PEER_ID_SIZE + 5] = 17; // current players above the maximum
    longName[2 + 2 * PEER_ID_SIZE + 6 + 16] = 200; // the name's length
    return writeSeedFile(folder, "answer", answer) && writeSeedFile(folder, "query", query) &&
           writeSeedFile(folder, "probe", probe) && writeSeedFile(folder, "overfull", overfull) &&
           writeSeedFile(folder, "long_name", longName) && writeSeedFile(folder, "cut_answer", cut);
}

static FuzzCorpus discoveryCorpus("peer_discovery", writeDiscoverySeeds);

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
    Bytes stream(1, 13); // the piece size the fuzz target splits by
    PeerFrame frame;
    frame.kind = PEER_FRAME_JOIN_ACCEPTED;
    appendFrame(stream, frame);
    frame = samplePlayerFrame(PEER_FRAME_PLAYER_LISTED, 0x51C0FFEE, 0, 1, PEER_PLAYER_OF_HOST, "host");
    appendFrame(stream, frame);
    frame.kind = PEER_FRAME_PLAYER_ACCEPTED;
    frame.index = 1;
    frame.id = 0x2222;
    frame.token = 0x9999;
    appendFrame(stream, frame);
    const uint8_t closing[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    frame = PeerFrame();
    frame.kind = PEER_FRAME_DELIVER;
    frame.id = 0x51C0FFEE;
    frame.message = closing;
    frame.messageSize = sizeof(closing);
    appendFrame(stream, frame);
    frame = PeerFrame();
    frame.kind = PEER_FRAME_PLAYER_REMOVED;
    frame.id = 0x51C0FFEE;
    appendFrame(stream, frame);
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
    broken[1] = 0xFF, broken[2] = 0xFF; // a length past the maximum
    Bytes wrongIndex = stream;
    wrongIndex.insert(wrongIndex.end(), {9, 0, PEER_FRAME_PLAYER_ADDED, 1, 0, 0, 0, 40, 1, 0, 1});
    Bytes oneByOne = stream;
    oneByOne[0] = 0;
    return writeSeedFile(folder, "host_stream", stream) && writeSeedFile(folder, "broken_length", broken) &&
           writeSeedFile(folder, "index_40", wrongIndex) && writeSeedFile(folder, "byte_by_byte", oneByOne);
}

static FuzzCorpus frameCorpus("peer_frames", writeFrameSeeds);

static bool writeDatagramSeeds(const std::string& folder)
{
    Bytes packet = sampleGamePacket(3, 0x5A);
    const uint8_t chat[] = "\x01\0\0\0\0\0\0\0\x22\x22\0\0hi";
    uint8_t bytes[PEER_MAX_PACKET];
    size_t size = encodeSendHeader(3, 0x9999, bytes);
    size += encodeDatagramEntry(PEER_INDEX_ALL, packet.data(), packet.size(), bytes + size);
    Bytes send = encoded(size, bytes);
    size = encodeRelayHeader(bytes);
    for (int from = 0; from < 15; from++) {
        packet[4] = (uint8_t)from;
        size += encodeDatagramEntry(from, packet.data(), packet.size(), bytes + size);
    }
    size += encodeDatagramEntry(1, chat, sizeof(chat), bytes + size);
    Bytes relay = encoded(size, bytes);
    Bytes longEntry = relay;
    longEntry[longEntry.size() - sizeof(chat) - 2] = 0xFF; // the chat's length
    Bytes badIndex = send;
    badIndex[1] = 16;
    return writeSeedFile(folder, "send", send) && writeSeedFile(folder, "relay", relay) &&
           writeSeedFile(folder, "long_entry", longEntry) && writeSeedFile(folder, "sender_16", badIndex);
}

static FuzzCorpus datagramCorpus("peer_datagrams", writeDatagramSeeds);
