#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The application messages peers exchange, little-endian, int32 type first:
//   1 chat             {1, 0, sender's player id, text NUL, 3 zero bytes}
//   2 session closed   {2, value}; value 1: the host closed the session
//   6 slot assignment  {6, uint8 slot, 3 zero bytes}
//   7 game packet      {7, uint8 sender slot, int32 size 64 at the unaligned
//                       offset 5, the 64-byte game message at offset 9}
// One decoder checks every form before a field is used.

enum {
    PEER_MESSAGE_CHAT = 1,
    PEER_MESSAGE_SESSION_CLOSED = 2,
    PEER_MESSAGE_SLOT = 6,
    PEER_MESSAGE_PACKET = 7,
    PEER_SHORT_MESSAGE_SIZE = 8,     // types 2 and 6
    PEER_CHAT_HEADER_SIZE = 12,      // the text starts here
    PEER_CHAT_PADDING = 4,           // terminator and 3 zero bytes
    PEER_PACKET_MESSAGE_SIZE = 73,   // 4 + 1 + 4 + 64
    PEER_PACKET_PAYLOAD_OFFSET = 9,
    PEER_PACKET_DATA_SIZE = 64,
    PEER_SLOT_COUNT = 16,
};

struct PeerMessageView {
    int type = 0;
    int32_t value = 0;            // 2: the value
    int slot = 0;                 // 6: the assigned slot; 7: the sender's slot
    int32_t packetSize = 0;       // 7: the size field
    uint32_t chatSender = 0;      // 1: the id the sender wrote
    const char* text = nullptr;   // 1: terminated inside the message
    const uint8_t* data = nullptr; // 7: the 64 bytes of state
};

// False for a message whose form is broken: shorter than its type needs, a
// packet of any size but 73, a chat text without its terminator, a slot
// above 15. Other types decode with only their type.
bool decodePeerMessage(const uint8_t* bytes, size_t size, PeerMessageView* out);

// Writers of the same forms (also for tests and fuzz seeds). The packet is
// the transport's own game packet.
void encodeShortMessage(int type, uint32_t value, uint8_t* out); // types 2 and 6, 8 bytes
size_t encodePacketMessage(uint8_t slot, const uint8_t* state, uint8_t* out); // 73 bytes
std::vector<uint8_t> encodeChatMessage(uint32_t sender, const char* text);

void putPeerWord(uint8_t* at, uint32_t value);
uint32_t peerWordAt(const uint8_t* at);
