#pragma once

#include "network/peer_messages.h"

#include <cstdint>

// The game-facing side of the peer session: 16 player slots with one-packet
// mailboxes, the receive loop over the session's queue, the players' creation
// and destruction, chat lines, and the 64-byte game packets. Everything runs
// on the program's one thread and only when the playing frame polls.

enum { PEER_SLOT_PAYLOAD_SIZE = 1024, PEER_NO_SLOT = 255 };

struct PlayerSlot {
    int32_t active = 0;
    int32_t playerId = 0;
    int32_t hasPacket = 0;
    int32_t size = 0;
    uint8_t payload[PEER_SLOT_PAYLOAD_SIZE] = {};
};

extern PlayerSlot peerSlots[PEER_SLOT_COUNT];
extern int32_t peerSlotUsed[PEER_SLOT_COUNT];
extern int32_t slotAssigned;
extern uint8_t ownSlot;
extern int sessionEnded; // also set by the lobby client when its server closes
extern int32_t currentPlayers;
extern int32_t pollSlotIndex;
extern int32_t receiveBufferSize;
extern char* chatLine;
extern int32_t chatLineReady;
extern char* ownChatLine;
// The id of the host's player as this peer knows it (0 when unknown).
extern uint32_t hostPlayerId;

// The prepared send buffers.
extern uint8_t sessionClosedMessage[PEER_SHORT_MESSAGE_SIZE];
extern uint8_t slotMessage[PEER_SHORT_MESSAGE_SIZE];
extern uint8_t packetMessage[PEER_PACKET_MESSAGE_SIZE];

// The host's player-count report to a connected lobby server; none until a
// lobby client provides it.
extern void (*reportPlayerCount)(int count);

void pnResetMessageBuffers();

// Game-facing.
void pnResetPacketState(int isNetworkGame);
void pnPollMessages();
int pnReceivePacketData(int* slot, int* size, void* buffer);
int pnSendPacketData(int size, const void* data);
int pnIsSessionActive();
int pnIsSlotAssigned();
int pnIsSessionEnded();
int pnGetOwnSlot();
int pnIsSlotActive(int slot);

// Front-end and shell.
int pnSendMessage(const uint8_t* message, uint32_t toId, uint32_t size);
int pnSendChatText(const char* text);
int pnFormatChatLine(uint32_t playerId, const char* text, char** line);
int pnGetPlayerName(uint32_t playerId, char** name);
// The host's message 2 with the value 1 to every player; nothing on a client.
void pnSendSessionClosed();
// Marks the session ended; nothing clears it but a fresh session.
void pnEndSession();

// The receive loop and the handlers.
void pnReceiveLoop();
int pnReceive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size);
int pnSend(uint32_t from, uint32_t to, const void* data, uint32_t size, bool guaranteed);
void pnHandleSystemMessage(const uint8_t* message, uint32_t size);
void pnHandleAppMessage(const uint8_t* message, uint32_t size, uint32_t from);

// Slots.
void pnAssignOwnSlot();
int pnAllocSlot();
void pnInitSlot(int slot, uint32_t playerId);
void pnFreeSlotBy(uint32_t playerId);
void pnClearSlots();
