#pragma once

#include "foundation/platform/peer_wire.h"
#include "network/lobby_records.h"

#include <cstdint>

// The games the join panels list: the sessions of a LAN search, or the rooms
// of a room server with their ping.

enum { ROOM_LIST_SIZE = 256, ROOM_LIST_ROWS = 9, ROOM_ENTRY_NAME_SIZE = 32, ROOM_ENTRY_ADDRESS_SIZE = 16 };

struct RoomListEntry {
    PeerUniqueId sessionRef; // the session a join names: a LAN entry's own, a room's once found
    char name[ROOM_ENTRY_NAME_SIZE] = {};
    int8_t nextZone = 0;
    int8_t map = 0;
    int8_t maxPlayers = 0;
    int8_t playerCount = 0;
    int32_t ping = 0; // milliseconds; 0 for LAN entries
    int8_t playType = 0;
    int8_t fragLimit = 0;
    int8_t timeLimit = 0;
    char address[ROOM_ENTRY_ADDRESS_SIZE] = {}; // dotted IPv4 of the host (room-server lists)
};

extern RoomListEntry roomList[ROOM_LIST_SIZE];
extern int roomListCount, roomListTop, roomListCursorRow, selectedRoom;
extern int roomsShownCount, nextRoomRecord;

void clearRoomListEntries();
void fillLanSessionList();
void addRoomServerEntry();
// A received room's name (cut to 31), address and settings into an entry.
void fillRoomEntry(RoomListEntry& entry, const char* name, const char* address, const RoomSettings& settings);
// Moves received record `nextRoomRecord` of `count` into the list with its
// ping, through `fill`; true once the last record was looked at.
typedef void (*RoomRecordFill)(RoomListEntry& entry, int record);
bool moveNextRoomRecord(int count, RoomRecordFill fill);
// The entry's map and play type index the screen's tables.
bool roomEntryPlayable(const RoomListEntry& entry);
// Its host address is dotted IPv4: no other can be joined.
bool roomEntryAddressValid(const RoomListEntry& entry);
