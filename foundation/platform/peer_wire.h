#pragma once

#include <cstddef>
#include <cstdint>

// The byte formats of the peer transport: discovery and ping datagrams, the
// control frames on each client's TCP stream, and the unguaranteed datagrams
// relayed by the host. One decoder per format, used by the transport and the
// fuzz targets alike; every decoder checks each field before it is used.

enum {
    PEER_ID_SIZE = 16,
    PEER_MAX_PLAYERS = 16,
    PEER_SESSION_NAME_SIZE = 70, // with its terminator
    PEER_PLAYER_NAME_SIZE = 32,  // with its terminator
    PEER_MAX_PACKET = 1400,      // the largest frame or datagram
    PEER_MAX_MESSAGE = 1200,     // the largest application message
    PEER_MAX_ENTRIES = 64,       // messages in one datagram
    PEER_ALL_PLAYERS = 0,
};

// A 128-bit identifier (applications, session instances), from the system's
// random source.
struct PeerUniqueId {
    uint8_t bytes[PEER_ID_SIZE] = {};
};
bool operator==(const PeerUniqueId& a, const PeerUniqueId& b);
bool isZeroId(const PeerUniqueId& id);

struct PeerSessionInfo {
    PeerUniqueId instance;
    PeerUniqueId application;
    uint32_t flags = 0;
    int maxPlayers = 0;
    int currentPlayers = 0;
    uint32_t user[4] = {};
    char name[PEER_SESSION_NAME_SIZE] = {};
};

// Datagram kinds (first byte).
enum {
    PEER_DGRAM_QUERY = 'Q',        // who hosts this application?
    PEER_DGRAM_ANSWER = 'A',       // a session's description
    PEER_DGRAM_PROBE = 'P',        // a ping probe, answered while hosting
    PEER_DGRAM_PROBE_ANSWER = 'p', // the probe's bytes sent back
    PEER_DGRAM_SEND = 'S',         // client to host: messages to relay
    PEER_DGRAM_RELAY = 'R',        // host to client: relayed messages
};

enum { PEER_WIRE_VERSION = 1, PEER_PROBE_SIZE = 9, PEER_QUERY_SIZE = 2 + PEER_ID_SIZE };

size_t encodeSessionQuery(const PeerUniqueId& application, uint8_t* out);
bool decodeSessionQuery(const uint8_t* data, size_t size, PeerUniqueId* application);
size_t encodeSessionAnswer(const PeerSessionInfo& info, uint8_t* out); // out holds PEER_MAX_PACKET
bool decodeSessionAnswer(const uint8_t* data, size_t size, PeerSessionInfo* info);

// A probe is its kind and 8 bytes the asker chooses; the answer repeats them.
size_t encodePingProbe(uint64_t nonce, uint8_t* out);
bool decodePingProbe(const uint8_t* data, size_t size, int kind, uint64_t* nonce);

// The game packet (type 7, the sender's slot, size 64, 64 bytes of state)
// travels as its slot and state alone; every other message as its bytes.
enum { GAME_PACKET_SIZE = 73, GAME_STATE_SIZE = 64 };
bool isGamePacket(const uint8_t* data, size_t size);
void expandGamePacket(uint8_t slot, const uint8_t* state, uint8_t* out); // out holds GAME_PACKET_SIZE

// One message of an unguaranteed datagram: `peer` is the target's index
// (PEER_INDEX_ALL for every other player) on the way to the host and the
// sender's index on the way back.
enum { PEER_INDEX_ALL = 31 };
struct PeerDatagramEntry {
    int peer = 0;
    bool compact = false;
    uint8_t slot = 0;        // compact: the game packet's slot
    const uint8_t* data = 0; // compact: the 64-byte state; else the message
    size_t size = 0;
};

struct PeerDatagram {
    int kind = 0;           // PEER_DGRAM_SEND or PEER_DGRAM_RELAY
    int senderIndex = 0;    // SEND: the index the client claims
    uint32_t token = 0;     // SEND: the secret the host gave that index
    int entryCount = 0;
    PeerDatagramEntry entries[PEER_MAX_ENTRIES];
};

enum { PEER_SEND_HEADER_SIZE = 6, PEER_RELAY_HEADER_SIZE = 1 };
size_t encodeSendHeader(int senderIndex, uint32_t token, uint8_t* out);
size_t encodeRelayHeader(uint8_t* out);
size_t datagramEntrySize(const uint8_t* message, size_t size);
// Appends one message at `out`; returns its size.
size_t encodeDatagramEntry(int peer, const uint8_t* message, size_t size, uint8_t* out);
bool decodeDatagram(const uint8_t* data, size_t size, PeerDatagram* datagram);

// Control frames: a uint16 length of what follows, the kind, the body.
enum {
    PEER_FRAME_JOIN = 1,            // app, instance, the client's UDP port
    PEER_FRAME_JOIN_ACCEPTED = 2,   // -
    PEER_FRAME_JOIN_REFUSED = 3,    // reason
    PEER_FRAME_CREATE_PLAYER = 4,   // name
    PEER_FRAME_PLAYER_ACCEPTED = 5, // id, index, token
    PEER_FRAME_PLAYER_LISTED = 6,   // id, index, count, flags, name: a player already there
    PEER_FRAME_PLAYER_ADDED = 7,    // id, index, count, flags, name: a new player
    PEER_FRAME_PLAYER_REMOVED = 8,  // id
    PEER_FRAME_DESTROY_PLAYER = 9,  // -
    PEER_FRAME_SEND = 10,           // to, message
    PEER_FRAME_DELIVER = 11,        // from, message
    PEER_FRAME_KEEP_ALIVE = 12,     // -
};

enum { PEER_REFUSED_UNKNOWN = 1, PEER_REFUSED_FULL = 2 };
enum { PEER_PLAYER_OF_HOST = 1 };
enum { PEER_FRAME_HEADER_SIZE = 3 };

struct PeerFrame {
    int kind = 0;
    PeerUniqueId application;
    PeerUniqueId instance;
    uint16_t udpPort = 0;
    int reason = 0;
    uint32_t id = 0;   // player id; DELIVER: the sender; SEND: the target
    int index = 0;
    int count = 0;
    int flags = 0;
    uint32_t token = 0;
    char name[PEER_PLAYER_NAME_SIZE] = {};
    const uint8_t* message = 0;
    size_t messageSize = 0;
};

// Encodes a whole frame (length included) at `out` (PEER_MAX_PACKET bytes);
// returns its size, 0 when the message does not fit.
size_t encodeFrame(const PeerFrame& frame, uint8_t* out);
// Decodes one frame's kind and body (the bytes after the length).
bool decodeFrame(const uint8_t* data, size_t size, PeerFrame* frame);

// Splits a TCP stream into frames.
class PeerFrameReader {
public:
    // Adds received bytes; false when they would overflow the buffer.
    bool append(const uint8_t* data, size_t size);
    // 1 with the next frame's body, 0 when it is not whole yet, -1 when the
    // length breaks the framing.
    int next(const uint8_t** body, size_t* size);
    size_t freeSpace() const { return sizeof(buffer) - (used - consumed); }

private:
    uint8_t buffer[PEER_MAX_PACKET * 2];
    size_t used = 0;
    size_t consumed = 0;
};
