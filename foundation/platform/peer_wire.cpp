/*
 * Packs and unpacks the transport's datagrams and stream frames byte by byte, with multi-byte
 * numbers least significant byte first. Encoders chain the put helpers, which write without a
 * bounds check and return the position after their bytes, so the size is the distance from the
 * start. Decoders read the same fields in the same order through a ByteReader and return false for
 * input out of range. Stream bytes pass through PeerFrameReader, which cuts off the length, and
 * then through decodeFrame. Decoded messages are not copied: they point into the caller's buffer
 * and last only as long as it does.
 */
#include "foundation/platform/peer_wire.h"

#include "foundation/platform/byte_io.h"

#include <cstring>

bool operator==(const PeerUniqueId& a, const PeerUniqueId& b)
{
    return memcmp(a.bytes, b.bytes, PEER_ID_SIZE) == 0;
}

bool isZeroId(const PeerUniqueId& id)
{
    // The member's own initializer fills this with zeros.
    static const PeerUniqueId zero;
    return id == zero;
}

static uint8_t* put8(uint8_t* out, unsigned value)
{
    *out = (uint8_t)value;
    return out + 1;
}

static uint8_t* put16(uint8_t* out, unsigned value)
{
    // The low byte goes first whatever the machine's own order: 1400 (0x0578) is written as 78 05.
    out[0] = (uint8_t)value;
    out[1] = (uint8_t)(value >> 8);
    return out + 2;
}

static uint8_t* put32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out[i] = (uint8_t)(value >> (8 * i));
    return out + 4;
}

static uint8_t* putBytes(uint8_t* out, const void* data, size_t size)
{
    // The data may be null when the size is 0, as in a PeerFrame without a message, and memcpy
    // must not be given null even for no bytes.
    if (size)
        memcpy(out, data, size);
    return out + size;
}

// A name goes as its length and bytes; `limit` counts the terminator.
static uint8_t* putName(uint8_t* out, const char* name, size_t limit)
{
    // A longer name is cut to limit - 1 bytes, and an array without a terminator is not read past
    // its end. Both limits in use, 70 and 32, keep the length within one byte.
    size_t length = strnlen(name, limit - 1);
    out = put8(out, (unsigned)length);
    return putBytes(out, name, length);
}

static bool readName(ByteReader& in, char* name, size_t limit)
{
    size_t length = in.u8();
    // The length is tested before the copy because `name` holds only `limit` bytes: with a limit
    // of 32, 31 passes and leaves room for the terminator.
    if (!in.ok() || length >= limit || !in.bytes(name, length))
        return false;
    name[length] = 0;
    return strlen(name) == length; // no terminator inside
}

size_t encodeSessionQuery(const PeerUniqueId& application, uint8_t* out)
{
    uint8_t* p = put8(out, PEER_DGRAM_QUERY);
    p = put8(p, PEER_WIRE_VERSION);
    p = putBytes(p, application.bytes, PEER_ID_SIZE);
    return (size_t)(p - out);
}

bool decodeSessionQuery(const uint8_t* data, size_t size, PeerUniqueId* application)
{
    // The size is compared first, so the two header bytes and the id are known to exist when they
    // are read.
    if (size != PEER_QUERY_SIZE || data[0] != PEER_DGRAM_QUERY || data[1] != PEER_WIRE_VERSION)
        return false;
    memcpy(application->bytes, data + 2, PEER_ID_SIZE);
    return true;
}

// The longest answer takes 126 bytes: 56 of fixed fields, the name's length byte and 69 name
// bytes. Both player counts are cut to one byte.
size_t encodeSessionAnswer(const PeerSessionInfo& info, uint8_t* out)
{
    uint8_t* p = put8(out, PEER_DGRAM_ANSWER);
    p = put8(p, PEER_WIRE_VERSION);
    p = putBytes(p, info.instance.bytes, PEER_ID_SIZE);
    p = putBytes(p, info.application.bytes, PEER_ID_SIZE);
    p = put32(p, info.flags);
    p = put8(p, (unsigned)info.maxPlayers);
    p = put8(p, (unsigned)info.currentPlayers);
    for (uint32_t word : info.user)
        p = put32(p, word);
    p = putName(p, info.name, PEER_SESSION_NAME_SIZE);
    return (size_t)(p - out);
}

bool decodeSessionAnswer(const uint8_t* data, size_t size, PeerSessionInfo* info)
{
    ByteReader in(data, size);
    if (in.u8() != PEER_DGRAM_ANSWER || in.u8() != PEER_WIRE_VERSION)
        return false;
    // Fields gather in a local, so a refused answer leaves the caller's `info` as it was.
    PeerSessionInfo got;
    in.bytes(got.instance.bytes, PEER_ID_SIZE);
    in.bytes(got.application.bytes, PEER_ID_SIZE);
    got.flags = in.u32();
    got.maxPlayers = in.u8();
    got.currentPlayers = in.u8();
    for (uint32_t& word : got.user)
        word = in.u32();
    // The fixed fields above are read without a check of their own; the ok() test inside readName
    // comes after them. Bytes left over after the name also refuse the answer.
    if (!readName(in, got.name, PEER_SESSION_NAME_SIZE) || in.remaining() != 0)
        return false;
    // A session with no players yet passes, but one with room for none does not.
    if (got.maxPlayers < 1 || got.maxPlayers > PEER_MAX_PLAYERS || got.currentPlayers > got.maxPlayers ||
        isZeroId(got.instance))
        return false;
    *info = got;
    return true;
}

size_t encodePingProbe(uint64_t nonce, uint8_t* out)
{
    uint8_t* p = put8(out, PEER_DGRAM_PROBE);
    p = put32(p, (uint32_t)nonce);
    p = put32(p, (uint32_t)(nonce >> 32));
    return (size_t)(p - out);
}

bool decodePingProbe(const uint8_t* data, size_t size, int kind, uint64_t* nonce)
{
    // The caller names the kind it expects, so this one decoder serves both the probe and its
    // answer.
    if (size != PEER_PROBE_SIZE || data[0] != kind)
        return false;
    ByteReader in(data + 1, size - 1);
    // The low half is read in its own statement because C++ does not fix which operand of | is
    // evaluated first, and the halves would swap if the high one were read early.
    uint64_t low = in.u32();
    *nonce = low | (uint64_t)in.u32() << 32;
    return true;
}

static const uint8_t gamePacketHead[4] = {7, 0, 0, 0};
static const uint8_t gameStateSize[4] = {GAME_STATE_SIZE, 0, 0, 0};

bool isGamePacket(const uint8_t* data, size_t size)
{
    // The size test comes first and guards the reads at offsets 0 and 5. Byte 4, the slot, may
    // hold anything, since it is sent along with the state.
    return size == GAME_PACKET_SIZE && memcmp(data, gamePacketHead, 4) == 0 && memcmp(data + 5, gameStateSize, 4) == 0;
}

// Reverses the compact form: for a message that passed isGamePacket, its slot and state give back
// the same 73 bytes.
void expandGamePacket(uint8_t slot, const uint8_t* state, uint8_t* out)
{
    memcpy(out, gamePacketHead, 4);
    out[4] = slot;
    memcpy(out + 5, gameStateSize, 4);
    memcpy(out + 9, state, GAME_STATE_SIZE);
}

size_t encodeSendHeader(int senderIndex, uint32_t token, uint8_t* out)
{
    uint8_t* p = put8(out, PEER_DGRAM_SEND);
    p = put8(p, (unsigned)senderIndex);
    p = put32(p, token);
    return (size_t)(p - out);
}

size_t encodeRelayHeader(uint8_t* out)
{
    put8(out, PEER_DGRAM_RELAY);
    return PEER_RELAY_HEADER_SIZE;
}

// An entry is a byte of the peer's index (bit 7 marks a game packet), then
// the slot and the state, or a uint16 length and the message.
enum { ENTRY_COMPACT = 0x80, ENTRY_PEER_MASK = 0x1F };

// Must agree with encodeDatagramEntry, so that a caller can tell beforehand whether a message
// fits. A game packet takes 66 bytes here instead of 76.
size_t datagramEntrySize(const uint8_t* message, size_t size)
{
    return isGamePacket(message, size) ? 2 + GAME_STATE_SIZE : 3 + size;
}

size_t encodeDatagramEntry(int peer, const uint8_t* message, size_t size, uint8_t* out)
{
    uint8_t* p = out;
    if (isGamePacket(message, size)) {
        // The index shares its byte with the mark: peer 5 becomes 0x85 for a game packet and stays
        // 0x05 otherwise.
        p = put8(p, ENTRY_COMPACT | (unsigned)peer);
        p = put8(p, message[4]);
        p = putBytes(p, message + 9, GAME_STATE_SIZE);
    } else {
        p = put8(p, (unsigned)peer);
        p = put16(p, (unsigned)size);
        p = putBytes(p, message, size);
    }
    return (size_t)(p - out);
}

static bool validEntryPeer(int kind, int peer)
{
    // Five bits can carry 0 to 31, but 16 to 30 name no one, and 31 has a meaning only on the way
    // to the host.
    return peer < PEER_MAX_PLAYERS || (kind == PEER_DGRAM_SEND && peer == PEER_INDEX_ALL);
}

bool decodeDatagram(const uint8_t* data, size_t size, PeerDatagram* datagram)
{
    if (size < 1 || size > PEER_MAX_PACKET)
        return false;
    ByteReader in(data, size);
    // Fields are written straight into the caller's datagram, so after a false result it may be
    // partly filled and must not be used.
    datagram->kind = in.u8();
    datagram->entryCount = 0;
    if (datagram->kind == PEER_DGRAM_SEND) {
        datagram->senderIndex = in.u8();
        datagram->token = in.u32();
        // Only the form is tested here; the token is handed on without being compared with
        // anything.
        if (!in.ok() || datagram->senderIndex >= PEER_MAX_PLAYERS)
            return false;
    } else if (datagram->kind != PEER_DGRAM_RELAY) {
        return false;
    }
    while (in.remaining() > 0) {
        // Tested before the entry is touched, since a 65th would lie outside the array.
        if (datagram->entryCount == PEER_MAX_ENTRIES)
            return false;
        PeerDatagramEntry& entry = datagram->entries[datagram->entryCount];
        int head = in.u8();
        entry.peer = head & ENTRY_PEER_MASK;
        entry.compact = (head & ENTRY_COMPACT) != 0;
        // Bits 5 and 6 belong to neither the mark nor the index and must be clear: 0x85 is read as
        // a compact entry for peer 5, 0x25 is refused.
        if ((head & 0x60) || !validEntryPeer(datagram->kind, entry.peer))
            return false;
        if (entry.compact) {
            entry.slot = in.u8();
            entry.size = GAME_STATE_SIZE;
        } else {
            entry.size = in.u16();
            if (entry.size == 0 || entry.size > PEER_MAX_MESSAGE)
                return false;
        }
        // The position is taken before skip moves past the bytes, and the entry counts only once
        // skip has found them all present.
        entry.data = data + in.position();
        if (!in.skip(entry.size))
            return false;
        datagram->entryCount++;
    }
    // A header with no messages behind it is refused.
    return in.ok() && datagram->entryCount > 0;
}

// Gives the bytes encodeFrame will write after the kind, so a change to a body there needs the
// same change here. Names are measured with the same cut as in putName.
static size_t frameBodySize(const PeerFrame& frame)
{
    switch (frame.kind) {
    case PEER_FRAME_JOIN:
        return 2 * PEER_ID_SIZE + 2;
    case PEER_FRAME_JOIN_REFUSED:
        return 1;
    case PEER_FRAME_CREATE_PLAYER:
        return 1 + strnlen(frame.name, PEER_PLAYER_NAME_SIZE - 1);
    case PEER_FRAME_PLAYER_ACCEPTED:
        return 9;
    case PEER_FRAME_PLAYER_LISTED:
    case PEER_FRAME_PLAYER_ADDED:
        return 8 + strnlen(frame.name, PEER_PLAYER_NAME_SIZE - 1);
    case PEER_FRAME_PLAYER_REMOVED:
        return 4;
    case PEER_FRAME_SEND:
    case PEER_FRAME_DELIVER:
        return 4 + frame.messageSize;
    default:
        // Kinds without a body come here, and so would a kind not listed.
        return 0;
    }
}

size_t encodeFrame(const PeerFrame& frame, uint8_t* out)
{
    size_t body = frameBodySize(frame);
    // The room is checked before the first byte is written, because the put helpers would run past
    // `out`.
    if (PEER_FRAME_HEADER_SIZE + body > PEER_MAX_PACKET || frame.messageSize > PEER_MAX_MESSAGE)
        return 0;
    // The length counts the kind but not itself: a keep-alive frame is 01 00 0C.
    uint8_t* p = put16(out, (unsigned)(1 + body));
    p = put8(p, (unsigned)frame.kind);
    switch (frame.kind) {
    case PEER_FRAME_JOIN:
        p = putBytes(p, frame.application.bytes, PEER_ID_SIZE);
        p = putBytes(p, frame.instance.bytes, PEER_ID_SIZE);
        p = put16(p, frame.udpPort);
        break;
    case PEER_FRAME_JOIN_REFUSED:
        p = put8(p, (unsigned)frame.reason);
        break;
    case PEER_FRAME_CREATE_PLAYER:
        p = putName(p, frame.name, PEER_PLAYER_NAME_SIZE);
        break;
    case PEER_FRAME_PLAYER_ACCEPTED:
        p = put32(p, frame.id);
        p = put8(p, (unsigned)frame.index);
        p = put32(p, frame.token);
        break;
    case PEER_FRAME_PLAYER_LISTED:
    case PEER_FRAME_PLAYER_ADDED:
        p = put32(p, frame.id);
        p = put8(p, (unsigned)frame.index);
        p = put8(p, (unsigned)frame.count);
        p = put8(p, (unsigned)frame.flags);
        p = putName(p, frame.name, PEER_PLAYER_NAME_SIZE);
        break;
    case PEER_FRAME_PLAYER_REMOVED:
        p = put32(p, frame.id);
        break;
    case PEER_FRAME_SEND:
    case PEER_FRAME_DELIVER:
        p = put32(p, frame.id);
        p = putBytes(p, frame.message, frame.messageSize);
        break;
    }
    return (size_t)(p - out);
}

static bool validPlayerRecord(const PeerFrame& frame)
{
    // Index runs from 0 to 15, while count may reach 16.
    return frame.id != 0 && frame.index < PEER_MAX_PLAYERS && frame.count <= PEER_MAX_PLAYERS;
}

// The body of one kind; false when a field is out of range.
static bool readFrameBody(ByteReader& in, PeerFrame* frame)
{
    switch (frame->kind) {
    case PEER_FRAME_JOIN:
        in.bytes(frame->application.bytes, PEER_ID_SIZE);
        in.bytes(frame->instance.bytes, PEER_ID_SIZE);
        frame->udpPort = in.u16();
        return in.ok() && frame->udpPort != 0;
    case PEER_FRAME_JOIN_ACCEPTED:
    case PEER_FRAME_DESTROY_PLAYER:
    case PEER_FRAME_KEEP_ALIVE:
        // Nothing is read, so decodeFrame refuses such a frame if any byte follows the kind.
        return true;
    case PEER_FRAME_JOIN_REFUSED:
        frame->reason = in.u8();
        return in.ok();
    case PEER_FRAME_CREATE_PLAYER:
        return readName(in, frame->name, PEER_PLAYER_NAME_SIZE);
    case PEER_FRAME_PLAYER_ACCEPTED:
        frame->id = in.u32();
        frame->index = in.u8();
        frame->token = in.u32();
        return in.ok() && frame->id != 0 && frame->index < PEER_MAX_PLAYERS;
    case PEER_FRAME_PLAYER_LISTED:
    case PEER_FRAME_PLAYER_ADDED:
        frame->id = in.u32();
        frame->index = in.u8();
        frame->count = in.u8();
        frame->flags = in.u8();
        // The name is read first, since readName's ok() test also comes after the four numbers
        // that validPlayerRecord judges.
        return readName(in, frame->name, PEER_PLAYER_NAME_SIZE) && validPlayerRecord(*frame);
    case PEER_FRAME_PLAYER_REMOVED:
        frame->id = in.u32();
        return in.ok() && frame->id != 0;
    case PEER_FRAME_SEND:
    case PEER_FRAME_DELIVER:
        frame->id = in.u32();
        // The message has no length of its own and takes whatever the frame has left.
        frame->messageSize = in.remaining();
        // An id of 0 passes here, unlike in the player frames: for SEND it is PEER_ALL_PLAYERS.
        return in.ok() && frame->messageSize > 0 && frame->messageSize <= PEER_MAX_MESSAGE;
    default:
        return false;
    }
}

bool decodeFrame(const uint8_t* data, size_t size, PeerFrame* frame)
{
    // The two length bytes are already gone, which leaves at most 1398.
    if (size < 1 || size > PEER_MAX_PACKET - 2)
        return false;
    *frame = PeerFrame();
    ByteReader in(data, size);
    frame->kind = in.u8();
    if (!readFrameBody(in, frame))
        return false;
    // readFrameBody measures the message but leaves it unread, so these kinds must return before
    // the test for leftover bytes.
    if (frame->kind == PEER_FRAME_SEND || frame->kind == PEER_FRAME_DELIVER) {
        frame->message = data + in.position();
        return true;
    }
    return in.remaining() == 0;
}

bool PeerFrameReader::append(const uint8_t* data, size_t size)
{
    // Used bytes are dropped here and not in next(), so a body returned by next() stays in place
    // until the following append. The ranges may overlap, hence memmove.
    if (consumed > 0) {
        memmove(buffer, buffer + consumed, used - consumed);
        used -= consumed;
        consumed = 0;
    }
    // Comparing with the free space avoids the wrap that used + size could suffer. On false none
    // of the new bytes are stored.
    if (size > sizeof(buffer) - used)
        return false;
    memcpy(buffer + used, data, size);
    used += size;
    return true;
}

int PeerFrameReader::next(const uint8_t** body, size_t* size)
{
    size_t available = used - consumed;
    if (available < 2)
        return 0;
    size_t length = buffer[consumed] | (size_t)buffer[consumed + 1] << 8;
    // A bad length is reported without waiting for its bytes. Nothing is consumed, so later calls
    // report it again.
    if (length < 1 || length > PEER_MAX_PACKET - 2)
        return -1;
    if (available < 2 + length)
        return 0;
    *body = buffer + consumed + 2;
    *size = length;
    // With 01 00 0C waiting, the body is the single byte 0C and three bytes are consumed.
    consumed += 2 + length;
    return 1;
}
