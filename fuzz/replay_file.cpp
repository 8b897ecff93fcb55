// Replay files through the reader and every accepted record's message
// through the codec, as a replay reads them.
#include "control/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Zones 0 to 3 are accepted. The same count goes to the header reader and to the check on its
// result, so the two must stay equal.
enum { FUZZ_MAP_COUNT = 4 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = fmemopen((void*)data, size, "rb");
    if (!file)
        return 0;
    ReplayHeader header;
    if (readReplayHeader(file, FUZZ_MAP_COUNT, &header)) {
        // The last title byte must be zero, or code that prints the title as a string would run
        // past it.
        if (header.zone < 0 || header.zone >= FUZZ_MAP_COUNT || header.roomTitle[REPLAY_TITLE_SIZE - 1] != 0)
            __builtin_trap();
        ReplayRecord record;
        GameMessage message;
        while (readReplayRecord(file, &record) == REPLAY_RECORD) {
            // Checked before the decode because the cast to size_t would turn a size of -1 into a
            // huge length.
            if (record.sender < 0 || record.sender >= GAME_MESSAGE_SLOT_COUNT || record.size < 0 ||
                record.size > REPLAY_MAX_MESSAGE_SIZE)
                __builtin_trap();
            decodeGameMessage(record.message, (size_t)record.size, &message);
        }
    }
    fclose(file);
    return 0;
}
