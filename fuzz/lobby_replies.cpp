// A lobby server's replies in arbitrary pieces: the reply reader by the
// awaited request, every list and text field bounded.
#include "fuzz/support/work_folder.h"
#include "network/lobby_client.h"
#include "network/ping_service.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Types up to 13 are fed to the room channel below, the later ones to the online channel.
static const int awaitedTypes[] = {10, 13, 14, 15, 18, 19, 21};

// strnlen returns size when the field holds no zero byte, so a 16-byte field passes with at most
// 15 characters.
static void checkText(const char* text, size_t size)
{
    if (strnlen(text, size) >= size)
        __builtin_trap();
}

static void checkTables()
{
    // The counts are tested before the loops use them as bounds; otherwise a bad count would send
    // the checks themselves past the tables.
    if (roomCount > LOBBY_TABLE_SIZE || onlineRoomCount > LOBBY_TABLE_SIZE || rankingCount > RANKING_TABLE_SIZE)
        __builtin_trap();
    for (int i = 0; i < roomCount; i++) {
        const RoomRecord& r = roomTable[i];
        checkText(r.name, sizeof(r.name));
        checkText(r.address, sizeof(r.address));
        if (!roomSettingsValid(r.settings))
            __builtin_trap();
    }
    for (int i = 0; i < onlineRoomCount; i++) {
        checkText(onlineRoomTable[i].creator, sizeof(onlineRoomTable[i].creator));
        if (onlineRoomTable[i].settings.playType >= LOBBY_PLAY_TYPE_LIMIT)
            __builtin_trap();
    }
    for (int i = 0; i < rankingCount; i++) {
        checkText(rankingTable[i].name, sizeof(rankingTable[i].name));
        if (rankingTable[i].rankClass < RANK_CLASS_MIN || rankingTable[i].rankClass > RANK_CLASS_MAX)
            __builtin_trap();
    }
    checkText(accountReply.account, sizeof(accountReply.account));
    checkText(accountReply.text, sizeof(accountReply.text));
}

// The first byte chooses the piece size, the second the awaited request,
// which is asked again whenever its reply ended the wait.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    enterFuzzWorkFolder();
    pingsOff = true;
    // Pieces are 1 to 61 bytes long: a first byte of 60 gives 61, and 61 gives 1 again.
    size_t piece = 1 + data[0] % 61;
    int type = awaitedTypes[data[1] % (sizeof(awaitedTypes) / sizeof(awaitedTypes[0]))];
    int channel = type <= 13 ? LOBBY_ROOM_CHANNEL : LOBBY_ONLINE_CHANNEL;
    // The tables and reply buffers are globals that outlive a call, so they are cleared before
    // this input's first piece.
    clearRoomList();
    clearOnlineRoomList();
    clearRankingList();
    clearLobbyReplyBuffers();
    for (size_t at = 2; at < size;) {
        if (pendingReplyType == 0)
            pendingReplyType = type;
        size_t count = size - at < piece ? size - at : piece;
        // A piece is cut to what the channel still wants, and the rest stays for the next round.
        // With 40 bytes left, a piece of 25 and 8 wanted, 8 go in and at moves by 8. The loop
        // advances only while the channel wants at least one byte.
        size_t wanted = lobbyReplyWanted(channel);
        if (count > wanted)
            count = wanted;
        addLobbyReplyBytes(channel, data + at, count);
        at += count;
        checkTables();
    }
    // A type left pending would be kept by the next input in place of its own, since the loop sets
    // one only when this is 0.
    pendingReplyType = 0;
    clearFuzzWorkFolder();
    return 0;
}
