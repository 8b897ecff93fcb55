// Datagrams from anybody on the network at a host's or a searcher's port:
// session queries, session answers and ping probes.
#include "foundation/platform/peer_wire.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PeerSessionInfo info;
    if (decodeSessionAnswer(data, size, &info)) {
        // What a search lists is bounded, terminated and in range.
        if (strnlen(info.name, sizeof(info.name)) == sizeof(info.name) || info.maxPlayers < 1 ||
            info.maxPlayers > PEER_MAX_PLAYERS || info.currentPlayers > info.maxPlayers)
            __builtin_trap();
        uint8_t again[PEER_MAX_PACKET];
        if (encodeSessionAnswer(info, again) != size)
            __builtin_trap();
    }
    PeerUniqueId application;
    decodeSessionQuery(data, size, &application);
    uint64_t nonce;
    decodePingProbe(data, size, PEER_DGRAM_PROBE, &nonce);
    decodePingProbe(data, size, PEER_DGRAM_PROBE_ANSWER, &nonce);
    return 0;
}
