/*
 * Fills a peer session description, a player frame and a game packet with constants or the
 * caller's arguments.
 */
#include "tools/writers/peer_samples.h"

#include <cstdio>
#include <cstring>

PeerSessionInfo sampleSessionInfo()
{
    PeerSessionInfo info;
    // The instance bytes run 0x11, 0x22, 0x33 and the application bytes 0xA0, 0xA1, 0xA2, which
    // makes a swapped id or byte order visible.
    for (int i = 0; i < PEER_ID_SIZE; i++) {
        info.instance.bytes[i] = (uint8_t)(0x11 * (i + 1));
        info.application.bytes[i] = (uint8_t)(0xA0 + i);
    }
    info.flags = 0x44;
    info.maxPlayers = 16;
    info.currentPlayers = 3;
    info.user[0] = 0x12345678;
    info.user[2] = 0x0103;
    info.user[3] = 0x7F000001;
    snprintf(info.name, sizeof(info.name), "%s", "Desert arena");
    return info;
}

std::vector<uint8_t> sampleGamePacket(uint8_t slot, uint8_t fill)
{
    // The fill covers the whole packet first, then 9 bytes go over its start: the type in 4 bytes,
    // low byte first, the slot in one and the size in 4.
    std::vector<uint8_t> packet(GAME_PACKET_SIZE, fill);
    const uint8_t head[9] = {7, 0, 0, 0, slot, GAME_STATE_SIZE, 0, 0, 0};
    memcpy(packet.data(), head, sizeof(head));
    return packet;
}

PeerFrame samplePlayerFrame(int kind, uint32_t id, int index, int count, int flags, const char* name)
{
    PeerFrame frame;
    frame.kind = kind;
    frame.id = id;
    frame.index = index;
    frame.count = count;
    frame.flags = flags;
    snprintf(frame.name, sizeof(frame.name), "%s", name);
    return frame;
}
