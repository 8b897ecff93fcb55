#pragma once

#include "foundation/platform/peer_wire.h"

#include <cstdint>

// The peer-session connection: one connection of a kind (TCP/IP, the local
// network search in place of IPX, modem, serial), the session hosted or
// joined on it, and the list of sessions found there.

class PeerLink;
struct PeerSessionInfo;

enum ConnectionKind {
    CONNECTION_TCP = 0,
    CONNECTION_IPX = 1,
    CONNECTION_MODEM = 2,
    CONNECTION_SERIAL = 3,
    CONNECTION_CLOSED = 4,
    CONNECTION_KINDS = 4,
};

enum { SESSION_LIST_SIZE = 200, SESSION_NAME_SIZE = 70, SESSION_ADDRESS_SIZE = 16, SESSION_MAX_PLAYERS = 16 };

// One session found; a join names it by its list index and instance id.
struct SessionRecord {
    PeerUniqueId instance;
    PeerUniqueId application;
    int16_t user1 = 0;
    uint8_t maxPlayers = 0;
    uint8_t user2 = 0;
    uint8_t user3High = 0;
    uint8_t user3Low = 0;
    int32_t currentPlayers = 0;
    char name[SESSION_NAME_SIZE] = {};
    char hostAddress[SESSION_ADDRESS_SIZE] = {}; // TCP/IP only
};

struct SessionEntry {
    int32_t used = 0;
    SessionRecord record;
};

enum JoinResult { JOIN_NO_ENTRY = 3, JOIN_FULL = 1, JOIN_DONE = 4, JOIN_FAILED = 2 };

extern int32_t connectionKind;
extern int32_t connectionOpen;
extern int32_t sessionActive;
extern int32_t tcpOpen, ipxOpen, modemOpen, serialOpen;
extern int32_t isHost;
extern uint32_t ownPlayerId;
extern SessionEntry sessionList[SESSION_LIST_SIZE];
extern int32_t sessionCount;
extern PeerLink* directPlay;
extern const PeerUniqueId gameApplication;

int pnOpenConnectionBy(int kind, const char* hostAddress);
int pnCloseConnection();
// `extra` is the colour the screens pass along; the session does not carry it.
int pnHostSessionBy(const char* sessionName, const char* playerName, int user1, int maxPlayers, int user2,
                    int user3High, int user3Low, int extra);
int pnJoinSessionBy(int index, const PeerUniqueId& instance, const char* playerName, int extra);
int pnEnumSessions();
bool pnEnumSessionCallback(const PeerSessionInfo* session, void* context);
int pnGetSessionCount();
SessionRecord* pnGetSessionBy(int index);
const char* pnGetLocalAddress();
int pnClearSessionList();

// A session description is sound: its name ends inside its 70 bytes, its
// maximum is 1..16 and its current count within that maximum.
bool isValidSessionAnswer(const PeerSessionInfo& session);

