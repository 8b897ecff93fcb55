// Peer messages and session descriptions from outside, through the session's
// own handlers. The first byte chooses: 0 an application message from the
// id in the next 4 bytes, 1 a session answer as the transport decodes it,
// 2 a description taken field by field without the transport's checks, 3 a
// system message at the host (3) or at a client (4).
#include "foundation/platform/byte_io.h"
#include "foundation/platform/peer_wire.h"
#include "network/connection_manager.h"
#include "network/peer_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

enum : uint32_t { HOST = 0x50, OWN = 0x60 };

static void handleMessage(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    hostPlayerId = HOST;
    ownPlayerId = OWN;
    uint32_t from = peerWordAt(data);
    if (from == 0)
        return; // system messages come from the transport itself
    pnHandleAppMessage(data + 4, (uint32_t)(size - 4), from);
    if (ownSlot >= PEER_SLOT_COUNT)
        __builtin_trap();
    int bound = 0;
    for (const PlayerSlot& slot : peerSlots) {
        if (slot.hasPacket && (!slot.active || slot.size != PEER_PACKET_DATA_SIZE))
            __builtin_trap();
        bound += slot.active && (uint32_t)slot.playerId == from;
    }
    if (bound > 1 || (peerSlots[0].active && (uint32_t)peerSlots[0].playerId != HOST &&
                      (uint32_t)peerSlots[0].playerId != OWN))
        __builtin_trap();
    free(chatLine);
    chatLine = nullptr;
}

static PeerSessionInfo rawSession(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    PeerSessionInfo info;
    in.bytes(info.instance.bytes, PEER_ID_SIZE);
    info.maxPlayers = in.i32();
    info.currentPlayers = in.i32();
    for (uint32_t& word : info.user)
        word = in.u32();
    in.bytes(info.name, sizeof(info.name));
    return info;
}

static void listSession(const PeerSessionInfo& info)
{
    pnEnumSessionCallback(&info, nullptr);
    for (int i = 0; i < pnGetSessionCount(); i++) {
        const SessionRecord* record = pnGetSessionBy(i);
        if (!record || !memchr(record->name, 0, sizeof(record->name)) || !memchr(record->hostAddress, 0, 16) ||
            record->maxPlayers < 1 || record->maxPlayers > 16 || record->currentPlayers > record->maxPlayers ||
            record->currentPlayers < 0)
            __builtin_trap();
    }
    sessionCount = 0;
    for (SessionEntry& entry : sessionList)
        entry = SessionEntry();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PeerSessionInfo info;
    switch (data[0]) {
    case 0:
        handleMessage(data + 1, size - 1);
        break;
    case 1:
        if (decodeSessionAnswer(data + 1, size - 1, &info))
            listSession(info);
        break;
    case 2:
        listSession(rawSession(data + 1, size - 1));
        break;
    case 3:
    case 4:
        isHost = data[0] == 3;
        if (size >= 5)
            pnHandleSystemMessage(data + 1, (uint32_t)(size - 1));
        isHost = 0;
        break;
    default:
        break;
    }
    return 0;
}
