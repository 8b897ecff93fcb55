// Unguaranteed datagrams from outside: a client's sends at the host and the
// host's relays at a client, each entry expanded as the transport does.
#include "foundation/platform/peer_wire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PeerDatagram datagram;
    if (!decodeDatagram(data, size, &datagram))
        return 0;
    if (datagram.senderIndex >= PEER_MAX_PLAYERS || datagram.entryCount > PEER_MAX_ENTRIES)
        __builtin_trap();
    volatile uint8_t sum = 0;
    for (int i = 0; i < datagram.entryCount; i++) {
        const PeerDatagramEntry& entry = datagram.entries[i];
        if ((entry.peer >= PEER_MAX_PLAYERS && entry.peer != PEER_INDEX_ALL) || entry.size > PEER_MAX_MESSAGE ||
            entry.data < data || entry.data + entry.size > data + size)
            __builtin_trap();
        uint8_t whole[GAME_PACKET_SIZE];
        if (entry.compact) {
            expandGamePacket(entry.slot, entry.data, whole);
            sum = sum + whole[GAME_PACKET_SIZE - 1];
        } else {
            for (size_t k = 0; k < entry.size; k++)
                sum = sum + entry.data[k];
        }
    }
    return 0;
}
