/*
 * Swaps the scripted link in for the real one and builds the raw messages that tests queue on it.
 * The builders use the session code's own encoders or word writer, so the bytes have the layout
 * its receiver expects.
 */
#include "tests/support/fake_peer_link.h"

#include "foundation/platform/peer_transport.h"

FakePeerLink* FakePeerLink::current;
int FakePeerLink::made;
std::vector<SentMessage> FakePeerLink::everSent;

// The real hooks are saved before the body replaces them.
FakeNetwork::FakeNetwork() : savedMaker(makePeerLink), savedProviders(listLinkProviders)
{
    makePeerLink = make;
    listLinkProviders = listPeerProviders;
}

FakeNetwork::~FakeNetwork()
{
    // The connection is closed and the slots cleared while the fake hooks are still installed; the
    // real ones return last.
    pnCloseConnection();
    pnClearSlots();
    makePeerLink = savedMaker;
    listLinkProviders = savedProviders;
}

static void put(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    putPeerWord(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> packetBytes(int slot, uint8_t fill, uint32_t sizeField)
{
    uint8_t state[PEER_PACKET_DATA_SIZE];
    memset(state, fill, sizeof(state));
    std::vector<uint8_t> out(PEER_PACKET_MESSAGE_SIZE);
    encodePacketMessage((uint8_t)slot, state, out.data());
    // Overwrites the size word the encoder wrote at byte 5, so a test can announce a size that
    // differs from the data really sent.
    putPeerWord(out.data() + 5, sizeField);
    return out;
}

std::vector<uint8_t> shortBytes(int type, uint32_t value)
{
    std::vector<uint8_t> out(PEER_SHORT_MESSAGE_SIZE);
    encodeShortMessage(type, value, out.data());
    return out;
}

std::vector<uint8_t> chatBytes(uint32_t sender, const char* text)
{
    return encodeChatMessage(sender, text);
}

std::vector<uint8_t> createdBytes(uint32_t id, int count)
{
    std::vector<uint8_t> out;
    put(out, PEER_SYSTEM_PLAYER_CREATED);
    put(out, PEER_PLAYER_TYPE);
    put(out, id);
    put(out, (uint32_t)count);
    return out;
}

std::vector<uint8_t> destroyedBytes(uint32_t id)
{
    std::vector<uint8_t> out;
    put(out, PEER_SYSTEM_PLAYER_DESTROYED);
    put(out, PEER_PLAYER_TYPE);
    put(out, id);
    return out;
}

PeerSessionInfo sessionInfo(uint8_t tag, int current, int maximum, const char* name)
{
    PeerSessionInfo info;
    // Tag 0 is the all-zero instance.
    info.instance.bytes[0] = tag;
    // A nonzero tag also marks the last byte, so a comparison has to cover the whole id to match.
    info.instance.bytes[15] = tag ? 0x5A : 0;
    info.application = gameApplication;
    info.currentPlayers = current;
    info.maxPlayers = maximum;
    snprintf(info.name, sizeof(info.name), "%s", name);
    return info;
}
