/*
 * Writes and reads the peers' messages as plain bytes, independent of the machine's byte order and
 * alignment. The decoder reads the type word, checks the form for that type and hands back a view
 * whose pointers lead into the caller's bytes, so the view is valid only as long as that buffer.
 */
#include "network/peer_messages.h"

#include "foundation/platform/peer_wire.h"

#include <cstring>

// Works byte by byte, so the address needs no alignment.
void putPeerWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = (uint8_t)(value >> (8 * i));
}

uint32_t peerWordAt(const uint8_t* at)
{
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

// Slot 3 gives 6, 0, 0, 0, 3, 0, 0, 0: the low byte of the value lands at offset 4, where the
// decoder reads the slot.
void encodeShortMessage(int type, uint32_t value, uint8_t* out)
{
    putPeerWord(out, (uint32_t)type);
    putPeerWord(out + 4, value);
}

size_t encodePacketMessage(uint8_t slot, const uint8_t* state, uint8_t* out)
{
    expandGamePacket(slot, state, out);
    return PEER_PACKET_MESSAGE_SIZE;
}

// The text and its terminator, then 3 zero bytes.
std::vector<uint8_t> encodeChatMessage(uint32_t sender, const char* text)
{
    size_t length = strlen(text);
    // "hi" takes 12 + 2 + 4 = 18 bytes. The zero fill supplies the word at offset 4, the
    // terminator and the padding.
    std::vector<uint8_t> message(PEER_CHAT_HEADER_SIZE + length + PEER_CHAT_PADDING, 0);
    putPeerWord(message.data(), PEER_MESSAGE_CHAT);
    putPeerWord(message.data() + 8, sender);
    memcpy(message.data() + PEER_CHAT_HEADER_SIZE, text, length);
    return message;
}

static bool decodeChat(const uint8_t* bytes, size_t size, PeerMessageView* out)
{
    // Equal is refused too, since the terminator needs a byte; this also keeps the subtraction
    // below from wrapping.
    if (size <= PEER_CHAT_HEADER_SIZE)
        return false;
    const void* end = memchr(bytes + PEER_CHAT_HEADER_SIZE, 0, size - PEER_CHAT_HEADER_SIZE);
    if (!end)
        return false;
    out->chatSender = peerWordAt(bytes + 8);
    out->text = (const char*)bytes + PEER_CHAT_HEADER_SIZE;
    return true;
}

static bool decodePacket(const uint8_t* bytes, size_t size, PeerMessageView* out)
{
    // The length is tested first, so that byte 4 exists when it is read.
    if (size != PEER_PACKET_MESSAGE_SIZE || bytes[4] >= PEER_SLOT_COUNT)
        return false;
    out->slot = bytes[4];
    // Passed on unchecked; the receiver compares it with the payload size.
    out->packetSize = (int32_t)peerWordAt(bytes + 5);
    out->data = bytes + PEER_PACKET_PAYLOAD_OFFSET;
    return true;
}

bool decodePeerMessage(const uint8_t* bytes, size_t size, PeerMessageView* out)
{
    if (size < 4)
        return false;
    // Filled locally, so a broken message leaves the caller's view untouched.
    PeerMessageView view;
    view.type = (int32_t)peerWordAt(bytes);
    bool whole = true;
    switch (view.type) {
    case PEER_MESSAGE_CHAT:
        whole = decodeChat(bytes, size, &view);
        break;
    case PEER_MESSAGE_SESSION_CLOSED:
        whole = size >= PEER_SHORT_MESSAGE_SIZE;
        if (whole)
            view.value = (int32_t)peerWordAt(bytes + 4);
        break;
    case PEER_MESSAGE_SLOT:
        whole = size >= PEER_SHORT_MESSAGE_SIZE && bytes[4] < PEER_SLOT_COUNT;
        // Reached for short messages as well, hence the guard on byte 4.
        view.slot = size > 4 ? bytes[4] : 0;
        break;
    case PEER_MESSAGE_PACKET:
        whole = decodePacket(bytes, size, &view);
        break;
    default:
        break;
    }
    if (!whole)
        return false;
    *out = view;
    return true;
}
