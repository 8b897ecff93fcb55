/*
 * Connects the peer link with the game: polling drains the link's queue, system messages open and
 * close player slots, and game packets wait in their sender's slot until the game collects them.
 * The host hands out slots and tells each player its number; a client learns its own from the host
 * and binds the others when their first packet arrives. The shared globals here carry the state
 * between the calls and have no locking. Messages that close the session or assign a slot count
 * only when they come from hostPlayerId.
 */
#include "network/peer_session.h"

#include "foundation/platform/error_reporter.h"
#include "network/connection_manager.h"
#include "network/peer_link.h"
#include "network/trace_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

PlayerSlot peerSlots[PEER_SLOT_COUNT];
// Marks a slot as handed out, while PlayerSlot.active marks it as bound to a player. On the host a
// slot is used but not yet active between the welcome and that player's first packet.
int32_t peerSlotUsed[PEER_SLOT_COUNT];
int32_t slotAssigned;
uint8_t ownSlot;
int sessionEnded;
int32_t currentPlayers;
int32_t pollSlotIndex;
int32_t receiveBufferSize;
char* chatLine;
int32_t chatLineReady;
char* ownChatLine;
uint32_t hostPlayerId;
// The host's record of whom it gave each slot, so that a player who leaves
// before its first packet gives its slot back, and nobody else sends in it.
static uint32_t slotOwner[PEER_SLOT_COUNT];

uint8_t sessionClosedMessage[PEER_SHORT_MESSAGE_SIZE];
uint8_t slotMessage[PEER_SHORT_MESSAGE_SIZE];
uint8_t packetMessage[PEER_PACKET_MESSAGE_SIZE];

void (*reportPlayerCount)(int count);

// Prepares for a fresh session. With hostPlayerId back at 0, no close or slot message is accepted
// until the host's id is set again.
void pnResetMessageBuffers()
{
    memset(packetMessage, 0, sizeof(packetMessage));
    encodeShortMessage(PEER_MESSAGE_SESSION_CLOSED, 0, sessionClosedMessage);
    encodeShortMessage(PEER_MESSAGE_SLOT, 0, slotMessage);
    putPeerWord(packetMessage, PEER_MESSAGE_PACKET);
    sessionEnded = 0;
    hostPlayerId = 0;
}

void pnEndSession()
{
    sessionEnded = 1;
}

void pnResetPacketState(int isNetworkGame)
{
    pollSlotIndex = 0;
    // Only the exact value 1 marks the slot as assigned; with any other, pnSendPacketData sends
    // nothing until a slot arrives.
    slotAssigned = isNetworkGame == 1;
}

void pnPollMessages()
{
    if (sessionActive)
        pnReceiveLoop();
}

int pnIsSessionActive()
{
    return sessionActive;
}

int pnIsSlotAssigned()
{
    return slotAssigned;
}

int pnIsSessionEnded()
{
    return sessionEnded;
}

int pnGetOwnSlot()
{
    return ownSlot;
}

int pnIsSlotActive(int slot)
{
    if (slot < 0 || slot >= PEER_SLOT_COUNT)
        return 0;
    return peerSlots[slot].active;
}

// --- the transport's calls, with their failures in the trace log

struct ErrorName {
    int code;
    const char* name;
};

// Only codes in these tables are traced. PEER_BUFFER_TOO_SMALL is absent from the receive table
// because the receive loop meets it in normal running, when it learns a message's size.
static const ErrorName sendErrors[] = {
    {PEER_INVALID_PARAMS, "DPERR_INVALIDPARAMS"},   {PEER_INVALID_PLAYER, "DPERR_INVALIDPLAYER"},
    {PEER_SEND_TOO_BIG, "DPERR_SENDTOOBIG"},       {PEER_CONNECTION_LOST, "DPERR_CONNECTIONLOST"},
};

static const ErrorName receiveErrors[] = {
    {PEER_FAILED, "DPERR_GENERIC"},
    {PEER_INVALID_PARAMS, "DPERR_INVALIDPARAMS"},
    {PEER_INVALID_OBJECT, "DPERR_INVALIDOBJECT"},
    {PEER_INVALID_PLAYER, "DPERR_INVALIDPLAYER"},
};

// The array reference lets the compiler take each table's length, so a new entry needs no count.
template <size_t N>
static void traceError(const char* what, const ErrorName (&names)[N], int code)
{
    for (const ErrorName& entry : names)
        if (entry.code == code)
            traceLog("%s Error %s", what, entry.name);
}

int pnSend(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed)
{
    if (!directPlay)
        return PEER_INVALID_OBJECT;
    int result = directPlay->send(from, to, data, size, guaranteed);
    traceError("Send", sendErrors, result);
    return result;
}

int pnReceive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size)
{
    if (!directPlay)
        return PEER_INVALID_OBJECT;
    int result = directPlay->receive(from, to, buffer, size);
    traceError("Receive", receiveErrors, result);
    return result;
}

// --- the receive loop

// Every waiting system message, and at most one application message.
void pnReceiveLoop()
{
    uint8_t* buffer = nullptr;
    // The loop starts with no buffer and grows it on demand: a first message of 16 bytes is
    // refused, 16 bytes are allocated and the receive is repeated. A later one of 73 bytes does
    // the same again, while smaller ones reuse the buffer.
    receiveBufferSize = 0;
    for (;;) {
        uint32_t from = 0, to = 0, size = (uint32_t)receiveBufferSize;
        int result = pnReceive(&from, &to, buffer, &size);
        if (result == PEER_BUFFER_TOO_SMALL) {
            // The old contents are already handled, so nothing is copied over. The retry counts on
            // the refused message still being in the queue.
            free(buffer);
            buffer = (uint8_t*)calloc(size, 1);
            if (!buffer)
                break;
            receiveBufferSize = (int32_t)size;
            continue;
        }
        // Any other result ends the loop. The size test protects the read of the type word in the
        // handlers.
        if (result != PEER_OK || size < 4)
            break;
        // Sender 0 marks a message of the transport itself; players' messages carry a nonzero id.
        if (from == 0) {
            pnHandleSystemMessage(buffer, size);
            continue;
        }
        pnHandleAppMessage(buffer, size, from);
        // Stops after one application message, so the rest wait for later polls.
        break;
    }
    free(buffer);
    receiveBufferSize = 0;
}

static void reportCount()
{
    if (isHost && connectionKind == CONNECTION_TCP && reportPlayerCount)
        reportPlayerCount(currentPlayers);
}

// A new player gets the first free slot; with none left the host sends it
// away rather than hand out a slot number no peer can hold.
static void welcomePlayer(uint32_t id)
{
    int slot = pnAllocSlot();
    if (slot == PEER_NO_SLOT) {
        if (directPlay)
            directPlay->dropPlayer(id);
        return;
    }
    // Recorded before the player has sent anything, so that pnFreeSlotBy can find the slot if it
    // leaves early.
    slotOwner[slot] = id;
    encodeShortMessage(PEER_MESSAGE_SLOT, (uint32_t)slot, slotMessage);
    pnSendMessage(slotMessage, id, PEER_SHORT_MESSAGE_SIZE);
}

void pnHandleSystemMessage(const uint8_t* message, uint32_t size)
{
    uint32_t type = peerWordAt(message);
    // The size is tested along with the type, because the fields at offsets 8 and 12 are read
    // without further checks.
    if (type == PEER_SYSTEM_PLAYER_CREATED && size >= PEER_CREATED_MESSAGE_SIZE) {
        if (!isHost)
            return;
        welcomePlayer(peerWordAt(message + 8));
        // The count is taken from the message here, while a departure below subtracts one.
        currentPlayers = (int32_t)peerWordAt(message + 12);
        reportCount();
    } else if (type == PEER_SYSTEM_PLAYER_DESTROYED && size >= PEER_DESTROYED_MESSAGE_SIZE) {
        uint32_t id = peerWordAt(message + 8);
        // Once the session has ended, departures leave the slots as they are.
        if (!sessionEnded)
            pnFreeSlotBy(id);
        // The host may leave before it ever sent a packet (its slot never bound).
        if (!isHost && id == hostPlayerId)
            pnEndSession();
        if (isHost) {
            currentPlayers--;
            reportCount();
        }
    }
}

// --- application messages

static void receiveChat(const PeerMessageView& view, uint32_t from)
{
    // Frees the previous line, so a pointer taken from chatLine is dead once the next chat
    // arrives.
    free(chatLine);
    chatLine = nullptr;
    chatLineReady = pnFormatChatLine(from, view.text, &chatLine);
}

static void receiveSessionClosed(const PeerMessageView& view)
{
    // Only a nonzero value ends the session; the session list and the slots are cleared either
    // way.
    if (view.value)
        pnEndSession();
    pnClearSessionList();
    pnClearSlots();
}

static void receiveSlot(const PeerMessageView& view)
{
    pnInitSlot(view.slot, ownPlayerId);
    slotAssigned = 1;
    // The cast loses nothing, as the decoder lets only slots 0 to 15 through.
    ownSlot = (uint8_t)view.slot;
}

// A slot belongs to the first player id seen with it, each id holds one
// slot, and slot 0 is the host's.
static bool mayUseSlot(int slot, uint32_t from)
{
    if (slot == 0 && from != hostPlayerId)
        return false;
    // slotOwner is filled on the host alone. If it gave slot 3 to id 7, a packet from id 9 in slot
    // 3 is refused even before id 7 has sent one.
    if (slotOwner[slot] && slotOwner[slot] != from)
        return false;
    if (peerSlots[slot].active)
        return (uint32_t)peerSlots[slot].playerId == from;
    // Reached for an unbound slot: a sender already active in slot 3 cannot claim slot 5 as well.
    for (const PlayerSlot& other : peerSlots)
        if (other.active && (uint32_t)other.playerId == from)
            return false;
    return true;
}

static void receivePacket(const PeerMessageView& view, uint32_t from)
{
    if (!mayUseSlot(view.slot, from))
        return;
    PlayerSlot& slot = peerSlots[view.slot];
    if (!slot.active)
        pnInitSlot(view.slot, from);
    // The decoder checked the message's length but not this field. The slot stays bound to the
    // sender even when the packet is dropped here.
    if (view.packetSize != PEER_PACKET_DATA_SIZE)
        return;
    // A slot holds one packet, so a newer one replaces one the game has not collected yet.
    slot.hasPacket = 1;
    slot.size = PEER_PACKET_DATA_SIZE;
    memcpy(slot.payload, view.data, PEER_PACKET_DATA_SIZE);
}

void pnHandleAppMessage(const uint8_t* message, uint32_t size, uint32_t from)
{
    PeerMessageView view;
    if (!decodePeerMessage(message, size, &view))
        return;
    // An unknown host, id 0, matches nobody.
    bool fromHost = from == hostPlayerId && hostPlayerId != 0;
    switch (view.type) {
    case PEER_MESSAGE_CHAT:
        receiveChat(view, from);
        break;
    case PEER_MESSAGE_SESSION_CLOSED:
        if (fromHost)
            receiveSessionClosed(view);
        break;
    case PEER_MESSAGE_SLOT:
        if (fromHost)
            receiveSlot(view);
        break;
    case PEER_MESSAGE_PACKET:
        receivePacket(view, from);
        break;
    default:
        break;
    }
}

// --- slots

int pnAllocSlot()
{
    for (int i = 0; i < PEER_SLOT_COUNT; i++)
        if (!peerSlotUsed[i]) {
            peerSlotUsed[i] = 1;
            return i;
        }
    return PEER_NO_SLOT;
}

// Does no range check; the callers pass numbers from pnAllocSlot or the decoder.
void pnInitSlot(int slot, uint32_t playerId)
{
    peerSlots[slot].active = 1;
    peerSlots[slot].playerId = (int32_t)playerId;
}

void pnFreeSlotBy(uint32_t playerId)
{
    // Free slots hold player id 0, so without this test id 0 would match them and could end the
    // session through slot 0.
    if (playerId == 0)
        return;
    for (int i = 0; i < PEER_SLOT_COUNT; i++) {
        PlayerSlot& slot = peerSlots[i];
        // Either match is enough: the bound id finds a player who has sent packets, the owner
        // record one who has not.
        if ((uint32_t)slot.playerId != playerId && slotOwner[i] != playerId)
            continue;
        slot.active = slot.playerId = slot.hasPacket = slot.size = 0;
        peerSlotUsed[i] = 0;
        slotOwner[i] = 0;
        // Slot 0 is the host's, and the session cannot outlive it.
        if (i == 0)
            pnEndSession();
    }
}

// Unlike pnFreeSlotBy this does not end the session, and slotAssigned and ownSlot keep their
// values.
void pnClearSlots()
{
    for (int i = 0; i < PEER_SLOT_COUNT; i++) {
        peerSlotUsed[i] = 0;
        slotOwner[i] = 0;
        PlayerSlot& slot = peerSlots[i];
        slot.active = slot.playerId = slot.hasPacket = slot.size = 0;
    }
}

// On an empty table this takes slot 0, the one mayUseSlot reserves for the host, so the host has
// to call it before it welcomes any player.
void pnAssignOwnSlot()
{
    int slot = pnAllocSlot();
    if (slot == PEER_NO_SLOT)
        return;
    ownSlot = (uint8_t)slot;
    pnInitSlot(ownSlot, ownPlayerId);
    slotAssigned = 1;
}

// --- packets

int pnReceivePacketData(int* slot, int* size, void* buffer)
{
    if (!sessionActive)
        return 0;
    for (int turn = 0; turn < PEER_SLOT_COUNT; turn++) {
        PlayerSlot& waiting = peerSlots[pollSlotIndex];
        if (waiting.active && waiting.hasPacket) {
            *slot = pollSlotIndex;
            *size = PEER_PACKET_DATA_SIZE;
            memcpy(buffer, waiting.payload, PEER_PACKET_DATA_SIZE);
            waiting.hasPacket = 0;
            return 1;
        }
        pollSlotIndex = (pollSlotIndex + 1) % PEER_SLOT_COUNT;
    }
    return 0;
}

int pnSendPacketData(int size, const void* data)
{
    if (!slotAssigned)
        return 0;
    if (size != PEER_PACKET_DATA_SIZE)
        reportErrorTerminationBy("incorrect packet data size(%d/%d) - pnSendPacketData()", size,
                                 (int)PEER_PACKET_DATA_SIZE);
    encodePacketMessage(ownSlot, (const uint8_t*)data, packetMessage);
    pnSendMessage(packetMessage, PEER_ALL_PLAYERS, PEER_PACKET_MESSAGE_SIZE);
    // Says that a packet was handed on for sending, not that it went out.
    return 1;
}

int pnSendMessage(const uint8_t* message, uint32_t toId, uint32_t size)
{
    int32_t type = (int32_t)peerWordAt(message);
    int result;
    // These two go guaranteed, since a lost one would leave a player without its slot or unaware
    // of the close. Game packets are sent without a guarantee.
    if (type == PEER_MESSAGE_SESSION_CLOSED || type == PEER_MESSAGE_SLOT)
        result = pnSend(ownPlayerId, toId, message, PEER_SHORT_MESSAGE_SIZE, true);
    else if (type == PEER_MESSAGE_PACKET)
        result = pnSend(ownPlayerId, toId, message, size, false);
    else
        result = pnSend(ownPlayerId, toId, message, 0, false);
    return result == PEER_OK;
}

void pnSendSessionClosed()
{
    if (!isHost)
        return;
    encodeShortMessage(PEER_MESSAGE_SESSION_CLOSED, 1, sessionClosedMessage);
    pnSendMessage(sessionClosedMessage, PEER_ALL_PLAYERS, PEER_SHORT_MESSAGE_SIZE);
    // Puts the prepared buffer back to the value 0 that pnResetMessageBuffers gave it.
    encodeShortMessage(PEER_MESSAGE_SESSION_CLOSED, 0, sessionClosedMessage);
}

// --- names and chat

int pnGetPlayerName(uint32_t playerId, char** name)
{
    *name = nullptr;
    if (!directPlay)
        return 0;
    uint32_t size = 0;
    // Asking with no buffer yields the needed size, so a too-small answer is the expected one
    // here.
    if (directPlay->getPlayerName(playerId, nullptr, &size) != PEER_BUFFER_TOO_SMALL || size == 0)
        return 0;
    char* buffer = (char*)calloc(size, 1);
    if (!buffer)
        return 0;
    if (directPlay->getPlayerName(playerId, buffer, &size) != PEER_OK) {
        free(buffer);
        return 0;
    }
    buffer[size - 1] = 0;
    *name = buffer;
    return 1;
}

int pnFormatChatLine(uint32_t playerId, const char* text, char** line)
{
    char* name = nullptr;
    pnGetPlayerName(playerId, &name);
    const char* shown = name && *name ? name : "unknown";
    // The 4 covers " > " and the terminator: "Ann" and "hi" need 3 + 2 + 4 = 9 bytes.
    size_t size = strlen(shown) + strlen(text) + 4;
    *line = (char*)malloc(size);
    if (*line)
        snprintf(*line, size, "%s > %s", shown, text);
    free(name);
    return *line != nullptr;
}

int pnSendChatText(const char* text)
{
    free(ownChatLine);
    ownChatLine = nullptr;
    // The own line is formatted before sending, so it is there to show even if the send fails.
    if (!pnFormatChatLine(ownPlayerId, text, &ownChatLine))
        return 0;
    std::vector<uint8_t> message = encodeChatMessage(ownPlayerId, text);
    return pnSend(ownPlayerId, PEER_ALL_PLAYERS, message.data(), (uint32_t)message.size(), false) == PEER_OK;
}
