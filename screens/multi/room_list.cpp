/*
 * Fills roomList from one of two sources. A LAN search replaces the whole list in one call, while
 * rooms from a server are added one record per call, each with its ping, until moveNextRoomRecord
 * reports the end. Both sources reset an entry before filling it, so nothing of an earlier game
 * stays in it. The two checks on map, play type and address tell the join code which entries it
 * may use.
 */
#include "screens/multi/room_list.h"

#include "foundation/platform/bounded_text.h"
#include "network/connection_manager.h"
#include "network/lobby_client.h"
#include "network/net_address.h"
#include "network/ping_service.h"
#include "screens/multi/join_panel.h"
#include "shell/data_tables.h"
#include "shell/main_window.h"

#include <netinet/in.h>
#include <cstring>

RoomListEntry roomList[ROOM_LIST_SIZE];
int roomListCount, roomListTop, roomListCursorRow, selectedRoom;
// roomsShownCount counts the server records looked at, including skipped ones, while roomListCount
// counts only the entries in the list.
int roomsShownCount, nextRoomRecord;

void clearRoomListEntries()
{
    for (RoomListEntry& entry : roomList) {
        entry.name[0] = 0;
        entry.map = entry.playType = entry.maxPlayers = entry.playerCount = 0;
        entry.fragLimit = entry.timeLimit = 0;
        entry.ping = 0;
    }
}

bool roomEntryPlayable(const RoomListEntry& entry)
{
    return entry.map >= 0 && entry.map < mapCount && entry.playType >= 0 && entry.playType < PLAY_TYPE_COUNT;
}

bool roomEntryAddressValid(const RoomListEntry& entry)
{
    // The search for a zero byte comes first: without a terminator inside the array, the
    // conversion could read past its end.
    return memchr(entry.address, 0, sizeof(entry.address)) && toInetAddress(entry.address) != INADDR_NONE;
}

// A session's map value is map | next zone << 8.
static void fillFromSession(RoomListEntry& entry, const SessionRecord& session)
{
    entry = RoomListEntry();
    copyBoundedText(entry.name, sizeof(entry.name), session.name);
    entry.sessionRef = session.instance;
    // The unsigned cast keeps the sign out of the shift. A value of 0x105 gives next zone 1 here
    // and map 5 below, the reverse of the host's lanMapValue.
    entry.nextZone = (int8_t)((uint16_t)session.user1 >> 8);
    entry.map = (int8_t)(session.user1 & 0xFF);
    entry.maxPlayers = (int8_t)session.maxPlayers;
    entry.playerCount = (int8_t)session.currentPlayers;
    entry.playType = (int8_t)session.user2;
    entry.fragLimit = (int8_t)session.user3High;
    entry.timeLimit = (int8_t)session.user3Low;
}

void fillLanSessionList()
{
    int n = pnGetSessionCount();
    if (n > ROOM_LIST_SIZE)
        n = ROOM_LIST_SIZE;
    roomListCount = roomsShownCount = n;
    for (int i = 0; i < n; i++) {
        const SessionRecord* session = pnGetSessionBy(i);
        // A missing session leaves a blank row instead of closing the gap, so that row numbers
        // stay equal to session indices.
        if (session)
            fillFromSession(roomList[i], *session);
        else
            roomList[i] = RoomListEntry();
    }
    lanListShown = 1;
    selectedRoom = 0;
    serverListShown = 0;
}

void fillRoomEntry(RoomListEntry& entry, const char* name, const char* address, const RoomSettings& s)
{
    entry = RoomListEntry();
    copyBoundedText(entry.name, sizeof(entry.name), name);
    entry.nextZone = (int8_t)s.nextZone;
    entry.map = (int8_t)s.map;
    entry.maxPlayers = (int8_t)s.maxPlayers;
    entry.playerCount = (int8_t)s.currentPlayers;
    entry.playType = (int8_t)s.playType;
    entry.fragLimit = (int8_t)s.fragLimit;
    entry.timeLimit = (int8_t)s.timeLimit;
    copyBoundedText(entry.address, sizeof(entry.address), address);
}

// A room whose host gave no echo is counted and skipped. The newest room
// stays selected on the last row.
bool moveNextRoomRecord(int count, RoomRecordFill fill)
{
    // With no records the work is done at once and the counters stay as they are.
    if (count == 0)
        return true;
    int k = nextRoomRecord;
    roomsShownCount++;
    // A record without a place in pingResults counts as one with no echo. The value is loaded
    // once, so the ping tested is also the ping stored.
    int ping = k >= 0 && k < PING_RESULT_COUNT ? (int)pingResults[k].load() : 0;
    nextRoomRecord = k + 1;
    if (ping != 0 && k < count && roomListCount < ROOM_LIST_SIZE) {
        RoomListEntry& entry = roomList[roomListCount];
        fill(entry, k);
        // Set after the fill, because fillRoomEntry resets the whole entry, ping included.
        entry.ping = ping;
        roomListCount++;
        // The tenth room is the first to scroll a list of nine rows: the cursor goes to row 8, the
        // top from 0 to 1, and the selection to 1 + 9 - 1 = 9, the new entry.
        if (roomListCount > ROOM_LIST_ROWS) {
            roomListCursorRow = ROOM_LIST_ROWS - 1;
            roomListTop++;
            selectedRoom = roomListTop + ROOM_LIST_ROWS - 1;
        }
    }
    return nextRoomRecord >= count;
}

static void fillFromRoomTable(RoomListEntry& entry, int k)
{
    fillRoomEntry(entry, roomTable[k].name, roomTable[k].address, roomTable[k].settings);
}

void addRoomServerEntry()
{
    // One record is handled per call. After the last one the three flags are cleared, which ends
    // the filling.
    if (moveNextRoomRecord(roomCount, fillFromRoomTable)) {
        serverListRequested = 0;
        roomListArrived = 0;
        serverListFilling = 0;
    }
}
