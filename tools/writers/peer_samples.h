#pragma once

#include "foundation/platform/peer_wire.h"

#include <cstdint>
#include <vector>

// Sample peer traffic for tests, fuzz seeds and the benchmark: a session's
// description and the game's 73-byte packet.

PeerSessionInfo sampleSessionInfo();
// A player record frame (listed or added).
PeerFrame samplePlayerFrame(int kind, uint32_t id, int index, int count, int flags, const char* name);
// Type 7, the slot, size 64, then 64 bytes of `fill`.
std::vector<uint8_t> sampleGamePacket(uint8_t slot, uint8_t fill);
